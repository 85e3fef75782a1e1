/*
 * Turns a seed into a script of JSON lines for the game to replay, and inspects the dump and the
 * save folder that a run leaves. RandomInput draws everything from one local generator, so the
 * functions share no changing state and can be called in any order. The two checks report by text,
 * where an empty string means no problem, so a test compares with "" and a failure prints the
 * reason. JSON is parsed with exceptions off, which makes broken text a value to test.
 */
#include "robustness.h"

#include "game/core/save_manager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace twk::test {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A file that cannot be opened gives an empty string, which the JSON parser then turns into a
// discarded value.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char* const kButtons[] = {"Jump", "Attack", "CenterCamera", "VehicleGas", "VehicleBrake", "Pause",
                                "UISubmit", "UICancel", "Pad/South", "Pad/East", "Pad/West", "Pad/North",
                                "Pad/Start", "Pad/Back", "Pad/DpadUp", "Pad/DpadDown", "Pad/DpadLeft",
                                "Pad/DpadRight", "Mouse/Right", "Mouse/Middle", "Touch/0", "Touch/1",
                                "Touch/2", "Touch/3", "Touch/4"};
const char* const kAxes[] = {"MoveX", "MoveY", "CameraX", "CameraY", "Pad/LeftX", "Pad/LeftY", "Pad/RightX",
                             "Pad/RightY", "Pad/TriggerLeft", "Pad/TriggerRight", "Mouse/X", "Mouse/Y", "Mouse/Wheel"};
const char* const kKeys[] = {"W", "A", "S", "D", "I", "J", "K", "L", "R", "F", "P", "Q", "E", "C", "Space",
                             "Enter", "Escape", "Backspace", "Tab", "Left", "Right", "Up", "Down",
                             "LeftCtrl", "LeftShift", "Keypad5", "KeypadEnter", "F11", "1", "2"};
}  // namespace

BuildList ReadBuildList() {
  const fs::path assets = TWK_DEFAULT_ASSETS_DIR;
  BuildList out;
  // The last two arguments turn exceptions off and allow comments in the file. Broken text is
  // therefore not an object, and the list comes back empty.
  const json project = json::parse(ReadAll(assets / "project.json"), nullptr, false, true);
  if (!project.is_object() || !project.contains("scenes")) return out;
  for (const auto& s : project["scenes"]) {
    if (!s.is_string()) continue;
    const std::string name = s.get<std::string>();
    (fs::exists(assets / "scenes" / (name + ".json")) ? out.present : out.missing).push_back(name);
  }
  return out;
}

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset. Text that does not start with a number gives 0, not the
  // fallback.
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::string RandomInput(std::uint32_t seed, long frames) {
  std::mt19937 rng(seed);
  // The length comes from sizeof, so this takes real arrays by reference; a pointer would give a
  // wrong count.
  auto pick = [&](auto& list) { return list[rng() % (sizeof(list) / sizeof(list[0]))]; };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto value = [&]() -> double {
    // The extreme is finite and just inside the range of a float.
    if (chance(0.02)) return chance(0.5) ? 3.4e38 : -3.4e38;  // a broken device
    if (chance(0.3)) return 0;
    return std::uniform_real_distribution<double>(-1.2, 1.2)(rng);
  };
  std::ostringstream out;
  bool background = false;
  // Stops one frame short, leaving the last for the quit: with 240 frames, events fall on 0 to 238
  // and the quit on 239.
  for (long f = 0; f + 1 < frames; ++f) {
    const int events = static_cast<int>(rng() % 4);
    for (int e = 0; e < events; ++e) {
      out << "{\"frame\":" << f << ",";
      // Ten equal draws weight the kinds: three for buttons, three for axes, one each for keys,
      // pointer, tilt and the rest.
      switch (rng() % 10) {
        case 0: case 1: case 2:
          out << "\"button\":\"" << pick(kButtons) << "\",\"down\":" << (chance(0.5) ? "true" : "false");
          break;
        case 3: case 4: case 5: {
          const char* axis = pick(kAxes);
          const bool mouse = std::string(axis).rfind("Mouse/", 0) == 0;
          // Mouse axes are scaled up, so an ordinary 1.2 becomes 240.
          out << "\"axis\":\"" << axis << "\",\"value\":" << (mouse ? value() * 200 : value());
          break;
        }
        case 6:
          out << "\"key\":\"" << pick(kKeys) << "\",\"down\":" << (chance(0.5) ? "true" : "false");
          break;
        case 7: {
          const char* phases[] = {"down", "drag", "drag", "up"};
          // Ranges from -100 to 1399 across and -100 to 799 down, so some points have negative
          // coordinates.
          out << "\"pointer\":\"" << phases[rng() % 4] << "\",\"x\":" << (static_cast<int>(rng() % 1500) - 100)
              << ",\"y\":" << (static_cast<int>(rng() % 900) - 100);
          break;
        }
        case 8:
          out << "\"tilt\":" << value();
          break;
        default:
          if (!chance(0.2)) {  // seldom: each change of state commits the save
            // The line is already open, so a harmless key release completes it as valid JSON.
            out << "\"key\":\"Space\",\"down\":false";
            break;
          }
          background = !background;
          out << "\"app\":\"" << (background ? "background" : "foreground") << "\"";
          break;
      }
      out << "}\n";
    }
  }
  out << "{\"frame\":" << (frames - 1) << ",\"app\":\"quit\"}\n";
  return out.str();
}

std::string FirstNonFinitePose(const std::string& dumpText) {
  const json dump = json::parse(dumpText, nullptr, false);
  if (dump.is_discarded() || !dump.contains("objects")) return "the dump is not JSON";
  for (const auto& o : dump["objects"]) {
    for (const char* key : {"position", "rotation"}) {
      const json& v = o[key];
      // The size is checked too, so a short array fails even when its numbers are finite; a null
      // entry fails as not a number.
      bool finite = v.is_array() && v.size() == 3;
      for (const auto& x : v) finite = finite && x.is_number() && std::isfinite(x.get<double>());
      if (!finite) return o["path"].get<std::string>() + " " + key + " " + v.dump();
    }
  }
  return {};
}

std::string SaveProblem(const fs::path& dataDir) {
  // The folder must exist, since this iterator throws when it cannot open it.
  for (const auto& e : fs::directory_iterator(dataDir)) {
    const std::string name = e.path().filename().string();
    if (name.find(".damaged-") != std::string::npos) return "a damaged copy was kept: " + name;
  }
  const fs::path save = dataDir / "data.json";
  if (!fs::exists(save)) return {};
  std::string why;
  if (!SaveManager::ParseFileText(ReadAll(save), &why)) return "data.json does not read back: " + why;
  return {};
}

}  // namespace twk::test
