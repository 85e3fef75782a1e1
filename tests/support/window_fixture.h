#pragma once
// A runtime with a real window (Xvfb in CI) at 320 x 180, for tests that check drawn pictures.
// Skips where no window can be opened, and under the sanitizers, where Mesa's allocations trip
// the leak checker (the debug run covers these tests).
#include "engine/core/runtime.h"
#include "engine/render/window.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace twk::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

class WindowTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    if (kSanitized) GTEST_SKIP() << "not under sanitizers";
    eng::RuntimeOptions o;
    o.headless = false;
    eng::Screen::SetResolution(320, 180, false);
    rt = std::make_unique<eng::Runtime>(o);
    if (!eng::Window::Get() || !eng::Window::Get()->open()) GTEST_SKIP() << "no display to open a window on";
  }
  void TearDown() override {
    rt.reset();
    eng::Screen::SetResolution(1280, 720, false);
    RuntimeTest::TearDown();
  }
};

}  // namespace twk::test
