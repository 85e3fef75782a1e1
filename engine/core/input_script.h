#pragma once
// Scripted input for headless runs and tests: JSON lines, each with a frame number counted from 0.
//   {"frame":30,"button":"Jump","down":true}      an action button goes down (or up)
//   {"frame":0,"axis":"MoveY","value":1}          an axis holds its value until changed
//   {"frame":10,"pointer":"down","x":100,"y":200} also "drag" and "up"
//   {"frame":5,"key":"Escape","down":true}        a keyboard key
//   {"frame":50,"app":"background"}               also "foreground" and "quit"
//   {"frame":3,"tilt":0.5}                        the device-tilt stand-in
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct InputEvent {
  enum class Kind { Button, Axis, Pointer, Key, App, Tilt };
  std::int64_t frame = 0;
  Kind kind = Kind::Button;
  std::string name;    // action, key, pointer phase or app event
  bool down = false;
  float value = 0;
  float x = 0, y = 0;
};

class InputScript {
 public:
  // Parses the whole text; on a bad line returns false and sets error to "line N: what".
  bool Parse(const std::string& text, std::string& error);
  void Add(InputEvent e);
  // Events of one frame, in file order.
  std::vector<InputEvent> EventsAt(std::int64_t frame) const;
  bool empty() const { return events_.empty(); }
  std::int64_t lastFrame() const;

 private:
  std::vector<InputEvent> events_;
};

}  // namespace eng
