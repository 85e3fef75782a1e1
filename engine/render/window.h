#pragma once
// The desktop window: SDL video, the OpenGL 3.3 core context and the one event pump of the
// process. Other modules (input, UI) read this frame's events or register a listener; the pump
// runs in FrameStart before every other module's FrameStart. Headless there is no SDL at all:
// the screen size and settings are kept so code that reads them behaves the same.
#include "engine/core/module.h"

#include <chrono>
#include <functional>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace eng {

class Runtime;

class Window final : public Module {
 public:
  explicit Window(Runtime& rt);
  ~Window() override;

  int order() const override { return -1000; }
  const char* name() const override { return "Window"; }
  void FrameStart() override;

  // The running runtime's window module (null without a runtime).
  static Window* Get();

  // True when a real window with a GL context is open.
  bool open() const { return window_ != nullptr; }
  SDL_Window* sdlWindow() const { return window_; }

  // The events pumped this frame, oldest first.
  const std::vector<SDL_Event>& events() const { return events_; }
  // Called for every event as it is pumped; returns an id for RemoveEventListener.
  using Listener = std::function<void(const SDL_Event&)>;
  int AddEventListener(Listener f);
  void RemoveEventListener(int id);

  // Presents the drawn frame and waits out the rest of the frame for the target frame rate.
  void Present();

 private:
  void ApplySettings();

  Runtime& rt_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  bool ownsVideo_ = false;
  std::vector<SDL_Event> events_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  std::chrono::steady_clock::time_point lastPresent_{};
  int appliedW_ = 0, appliedH_ = 0, appliedVsync_ = -1;
  bool appliedFullscreen_ = false;
};

// Screen settings. They are process-wide and hold headless too; with a window they are applied
// at the next frame.
struct Screen {
  // Drawable size in pixels (1280 x 720 headless unless set).
  static int width();
  static int height();
  static void SetResolution(int width, int height, bool fullScreen);
  static bool fullScreen();
  static void SetFullScreen(bool on);
  static bool vSync();
  static void SetVSync(bool on);
  // Frames per second the loop is held to; 0 or less: as fast as presenting allows.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // For measuring: no frame-rate cap and no vsync, whatever the two settings above say.
  static bool uncapped();
  static void SetUncapped(bool on);
  // Used by the window when the desktop resizes it.
  static void SetDrawableSize(int width, int height);
};

}  // namespace eng
