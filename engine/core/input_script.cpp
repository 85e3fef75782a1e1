/*
 * Turns lines of JSON into input events and hands them out by frame. Parse collects the events in
 * a local list and stores them only when the whole text is good, so a failed parse leaves the
 * script as it was. Add keeps the stored list sorted by frame, which EventsAt and lastFrame rely
 * on. A second Parse adds to the events of the first.
 */
#include "engine/core/input_script.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace eng {

bool InputScript::Parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::vector<InputEvent> parsed;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so an error names the line as an editor
    // shows it.
    ++lineNo;
    // getline drops only the newline, so text with Windows line ends still carries a carriage
    // return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    // The last two arguments turn exceptions off, giving a discarded value on bad input, and allow
    // comments after the object.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false, true);
    if (j.is_discarded()) {
      // A line of only a comment is allowed.
      auto first = line.find_first_not_of(" \t");
      if (line.compare(first, 2, "//") == 0) continue;
      return fail("not valid JSON");
    }
    if (!j.is_object()) return fail("expected an object");
    // A whole number written as a float, such as 3.0, is refused too.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0)
      return fail("\"frame\" must be a whole number from 0");
    InputEvent e;
    e.frame = j["frame"].get<long long>();
    // A missing key passes and leaves the default; only a present value that is not a number
    // fails. Axis therefore checks for "value" itself, while a pointer event without x and y sits
    // at 0, 0.
    auto num = [&](const char* k, float& out) {
      if (!j.contains(k)) return true;
      if (!j[k].is_number()) return false;
      out = j[k].get<float>();
      return true;
    };
    auto str = [&](const char* k) { return j[k].is_string() ? j[k].get<std::string>() : std::string(); };
    // The first kind that matches wins: a line with both "button" and "axis" is read as a button.
    if (j.contains("button") || j.contains("key")) {
      const char* k = j.contains("button") ? "button" : "key";
      e.kind = j.contains("button") ? InputEvent::Kind::Button : InputEvent::Kind::Key;
      e.name = str(k);
      if (e.name.empty()) return fail(std::string("\"") + k + "\" must name it");
      if (!j.contains("down") || !j["down"].is_boolean()) return fail("\"down\" must be true or false");
      e.down = j["down"].get<bool>();
    } else if (j.contains("axis")) {
      e.kind = InputEvent::Kind::Axis;
      e.name = str("axis");
      if (e.name.empty() || !j.contains("value") || !num("value", e.value)) return fail("an axis needs a name and a number \"value\"");
    } else if (j.contains("pointer")) {
      e.kind = InputEvent::Kind::Pointer;
      e.name = str("pointer");
      if (e.name != "down" && e.name != "drag" && e.name != "up") return fail("\"pointer\" is down, drag or up");
      if (!num("x", e.x) || !num("y", e.y)) return fail("\"x\" and \"y\" must be numbers");
    } else if (j.contains("app")) {
      e.kind = InputEvent::Kind::App;
      e.name = str("app");
      if (e.name != "background" && e.name != "foreground" && e.name != "quit")
        return fail("\"app\" is background, foreground or quit");
    } else if (j.contains("tilt")) {
      e.kind = InputEvent::Kind::Tilt;
      if (!num("tilt", e.value)) return fail("\"tilt\" must be a number");
    } else {
      return fail("expected one of button, key, axis, pointer, app, tilt");
    }
    parsed.push_back(std::move(e));
  }
  for (auto& e : parsed) Add(std::move(e));
  return true;
}

void InputScript::Add(InputEvent e) {
  // Stable by frame, so events of one frame keep their file order.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.frame,
                             [](std::int64_t f, const InputEvent& x) { return f < x.frame; });
  events_.insert(it, std::move(e));
}

std::vector<InputEvent> InputScript::EventsAt(std::int64_t frame) const {
  auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const InputEvent& x, std::int64_t f) { return x.frame < f; });
  std::vector<InputEvent> out;
  for (auto it = lo; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
  return out;
}

// With no events the result is -1, below any frame that Parse accepts.
std::int64_t InputScript::lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

}  // namespace eng
