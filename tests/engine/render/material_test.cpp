// Materials read from data: a see-through colour gives a blended material unless the data insists.
#include "engine/render/material.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The blend mode and the queue are derived from the colour's alpha, but a value written in the
// data takes precedence over either.
TEST(MaterialTest, AColourWithAlphaBelowOneBlendsUnlessTheDataSaysOtherwise) {
  struct Case {
    const char* what;
    const char* json;
    BlendMode blend;
    int queue;
    bool warns;
  };
  // The last hex pair is the alpha: 60 is 96 / 255 = 0.38 and blends, while ff is exactly 1 and
  // stays opaque. Blended materials get queue 3000, solid ones 2000.
  const Case cases[] = {
      {"solid colour", R"({"color": "#8a8f99"})", BlendMode::Opaque, 2000, false},
      {"see-through hex colour", R"({"color": "#d0e8ff60"})", BlendMode::Transparent, 3000, false},
      {"see-through array colour", R"({"color": [1, 1, 1, 0.5]})", BlendMode::Transparent, 3000, false},
      {"alpha exactly one", R"({"color": "#d0e8ffff"})", BlendMode::Opaque, 2000, false},
      {"explicit additive kept", R"({"color": "#ffffff40", "blend": "additive"})", BlendMode::Additive, 3000, false},
      {"own queue kept", R"({"color": "#ffffff40", "renderQueue": 3100})", BlendMode::Transparent, 3100, false},
      {"explicit opaque kept, and said", R"({"color": "#ffffff40", "blend": "opaque"})", BlendMode::Opaque, 2000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, opened before the parsing, so a warning from an earlier case
    // cannot count here.
    twk::test::LogCapture log;
    const MaterialRef m = Material::FromJson(json::parse(c.json));
    EXPECT_EQ(m->blend, c.blend);
    EXPECT_EQ(m->renderQueue, c.queue);
    EXPECT_EQ(log.Contains("draws solid"), c.warns);
  }
}

}  // namespace
