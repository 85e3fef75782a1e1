/*
 * Keeps one shared set of screen settings and brings an SDL window with an OpenGL context in line
 * with them. The Screen setters only record values; FrameStart applies them, polls events, hands
 * each to the listeners and writes the real drawable size back into the same settings. Present
 * swaps the buffers and then holds the loop to the target frame rate. Without a window, FrameStart
 * only empties the event list and Present returns at once.
 */
#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

namespace eng {

namespace {
struct ScreenState {
  int width = 1280, height = 720;
  bool fullScreen = false;
  bool vSync = true;
  int targetFrameRate = 60;
  bool uncapped = false;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
  S().fullScreen = fullScreen;
}
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool on) { S().fullScreen = on; }
bool Screen::vSync() { return S().vSync; }
void Screen::SetVSync(bool on) { S().vSync = on; }
int Screen::targetFrameRate() { return S().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Screen::uncapped() { return S().uncapped; }
void Screen::SetUncapped(bool on) { S().uncapped = on; }
void Screen::SetDrawableSize(int width, int height) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

Window* Window::Get() { return Runtime::Exists() ? Runtime::Get().module<Window>() : nullptr; }

Window::Window(Runtime& rt) : rt_(rt) {
  if (rt.headless()) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::Error("cannot start the video system: {}", SDL_GetError());
    return;
  }
  // Set only after a successful start, so the destructor shuts down nothing it did not start.
  ownsVideo_ = true;
  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Screen::fullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Tumblewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::width(),
                             Screen::height(), flags);
  if (!window_) {
    log::Error("cannot open a window: {}", SDL_GetError());
    rt.Quit();
    return;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    log::Error("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    rt.Quit();
    return;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  // The window was just created with these values; recording them first keeps ApplySettings from
  // switching full screen again.
  appliedW_ = Screen::width();
  appliedH_ = Screen::height();
  appliedFullscreen_ = Screen::fullScreen();
  ApplySettings();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // The drawable can differ from the size asked for, on a high-density display or in full screen,
  // so Screen takes the actual pixels.
  Screen::SetDrawableSize(w, h);
  lastPresent_ = std::chrono::steady_clock::now();
}

Window::~Window() {
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::AddEventListener(Listener f) {
  // The id stored is also the one returned, and the counter only moves up, so removing an old id
  // cannot hit a newer listener.
  listeners_.emplace_back(nextListener_, std::move(f));
  return nextListener_++;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Window::ApplySettings() {
  if (!window_) return;
  if (Screen::fullScreen() != appliedFullscreen_) {
    appliedFullscreen_ = Screen::fullScreen();
    SDL_SetWindowFullscreen(window_, appliedFullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  // Uncapped wins over vsync, since waiting for the display would itself limit the rate.
  const int vs = Screen::vSync() && !Screen::uncapped() ? 1 : 0;
  if (vs != appliedVsync_) {
    // Recorded even when the driver refuses, so the call and its log line are not repeated every
    // frame.
    appliedVsync_ = vs;
    // Some drivers refuse a swap interval; the frame-rate cap still holds the loop then.
    if (SDL_GL_SetSwapInterval(vs) != 0 && vs) log::Info("vsync not available: {}", SDL_GetError());
  }
}

void Window::FrameStart() {
  // Events last one frame; clearing comes before the window check so that the list is emptied
  // without a window too.
  events_.clear();
  if (!window_) return;
  ApplySettings();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    events_.push_back(e);
    if (e.type == SDL_QUIT) rt_.Quit();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      Screen::SetDrawableSize(w, h);
    }
    // Alt+Enter and F11 toggle full screen, as desktop players expect.
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
      Screen::SetFullScreen(!Screen::fullScreen());
      // Applied at once rather than at the next FrameStart, so the events after this one already
      // meet the new mode.
      ApplySettings();
    }
    // A copy is walked because a listener may add or remove listeners: one removed here still gets
    // this event, one added starts with the next.
    auto listeners = listeners_;
    for (auto& [id, f] : listeners) f(e);
  }
  // A resolution set by code is applied to a windowed window.
  if (!appliedFullscreen_ && (Screen::width() != appliedW_ || Screen::height() != appliedH_)) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // After the user resizes the window, Screen already equals the drawable, so only the applied
    // size is updated; a size set by code differs and resizes the window.
    if (w != Screen::width() || h != Screen::height()) SDL_SetWindowSize(window_, Screen::width(), Screen::height());
    appliedW_ = Screen::width();
    appliedH_ = Screen::height();
  }
}

void Window::Present() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  // Zero or less means no cap.
  const int fps = Screen::uncapped() ? 0 : Screen::targetFrameRate();
  auto now = std::chrono::steady_clock::now();
  if (fps > 0) {
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto due = lastPresent_ + period;
    if (now < due) {
      std::this_thread::sleep_until(due);
      // Counting from the due time keeps a late wake-up from adding up: at 50 fps, due at 20 ms
      // and woken at 21, the next frame is due at 40, not 41. A frame that misses its due time
      // restarts the count from now, so no burst of short frames follows.
      now = due;
    }
  }
  lastPresent_ = now;
}

TWK_MODULE(Window);

}  // namespace eng
