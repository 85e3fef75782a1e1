/*
 * Checks how the math types convert to and from JSON: literal text is read into values, values are
 * written out and read back, and bad text must raise a std::runtime_error whose message holds a
 * given fragment. Reading goes through get<T>(), so the target type alone picks the conversion.
 * The tests share no state and can run in any order.
 */
#include "engine/math/json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace eng {
namespace {

using nlohmann::json;

TEST(MathJson, ReadsVectorsColoursCurvesGradientsPaths) {
  EXPECT_EQ(json::parse("[1, 2.5, -3]").get<Vec3>(), Vec3(1, 2.5f, -3));
  EXPECT_EQ(json::parse("[1, 2]").get<Vec2>(), Vec2(1, 2));
  EXPECT_EQ(json::parse("[1, 2, 3, 4]").get<Vec4>(), Vec4(1, 2, 3, 4));
  EXPECT_EQ(json::parse("[0.5, 0.25, 1]").get<Color>(), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(json::parse("[0.5, 0.25, 1, 0]").get<Color>(), Color(0.5f, 0.25f, 1, 0));
  EXPECT_EQ(json::parse("\"#FF0000\"").get<Color>(), Color::Red());
  Color c = json::parse("\"#00ff0080\"").get<Color>();
  EXPECT_EQ(c.g, 1.0f);
  // The alpha byte 0x80 is 128, so the channel is 128 / 255, about 0.502: bytes scale by 255,
  // which lets 0xff reach exactly 1.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);

  // The key at time 1 is listed before the key at time 0, so halfway between 0 and 10 comes out as
  // 5 because reading sorts them.
  Curve curve = json::parse(R"({"keys": [[1, 10, 0, 0], [0, 0, 0, 0]]})").get<Curve>();
  EXPECT_EQ(curve.KeyCount(), 2);
  EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);

  // In JSON a key puts its time first, while the C++ constructor takes the colour first. Hex and
  // array colours may mix in one list.
  Gradient g = json::parse(R"({"colorKeys": [[0, "#000000"], [1, [1, 1, 1]]], "alphaKeys": [[0, 1], [1, 0]]})")
                   .get<Gradient>();
  EXPECT_NEAR(g.Evaluate(0.5f).r, 0.5f, 1e-6f);
  EXPECT_NEAR(g.Evaluate(0.5f).a, 0.5f, 1e-6f);

  CurvePath p = json::parse(R"({"points": [[0,0,0], [0,0,5]], "mode": "linear"})").get<CurvePath>();
  EXPECT_FLOAT_EQ(p.Length(), 5.0f);
  // An empty point list is valid, and "mode" and "closed" may be left out.
  EXPECT_EQ(json::parse(R"({"points": []})").get<CurvePath>().PointCount(), 0);
}

TEST(MathJson, RoundTrips) {
  Curve curve({{0, 1, 2, 3}, {4, 5, 6, 7}});
  EXPECT_EQ(json(curve).get<Curve>(), curve);
  Gradient g({{Color(0.25f, 0.5f, 1), 0.0f}}, {{0.5f, 1.0f}});
  EXPECT_EQ(json(g).get<Gradient>(), g);
  Color c(0.1f, 0.2f, 0.3f, 0.4f);
  // A float widened to JSON's double and narrowed again is unchanged, so exact equality holds even
  // for 0.1f.
  EXPECT_EQ(json(c).get<Color>(), c);
  EXPECT_EQ(json(Vec3(1, 2, 3)).dump(), "[1.0,2.0,3.0]");
  CurvePath p({{0, 0, 0}, {1, 0, 0}}, CurvePath::Mode::Linear, true);
  CurvePath back = json(p).get<CurvePath>();
  EXPECT_EQ(back.Points(), p.Points());
  EXPECT_TRUE(back.Closed());
  EXPECT_EQ(back.GetMode(), CurvePath::Mode::Linear);
  Bounds box(Vec3(1, 2, 3), Vec3(4, 6, 8));
  EXPECT_EQ(json(box).get<Bounds>(), box);
  // A box without a centre sits at the origin.
  EXPECT_EQ(json::parse(R"({"size": [2, 2, 2]})").get<Bounds>(), Bounds(Vec3(0.0f), Vec3(2.0f)));
}

TEST(MathJson, MalformedInputThrowsAClearRuntimeError) {
  struct Case {
    const char* type;
    const char* text;
    const char* message;  // a part of the message
  } cases[] = {
      {"vec3", "[1, 2]", "expected 3 numbers [x, y, z], got an array of 2"},
      {"vec3", "\"up\"", "got the string \"up\""},
      {"vec3", "[1, \"2\", 3]", "expected a number"},
      {"vec3", "{\"x\": 1}", "got object"},
      {"color", "\"#12345\"", "expected a colour \"#rrggbb\""},
      {"color", "\"#12345g\"", "bad hex digit"},
      {"color", "\"red\"", "\"red\""},
      {"color", "[1, 2]", "expected a colour"},
      {"color", "null", "got null"},
      {"curve", "[[0, 1, 0, 0]]", "expected a curve"},
      {"curve", "{}", "needs \"keys\""},
      {"curve", "{\"keys\": [[0, 1]]}", "expected a curve key"},
      {"curve", "{\"keys\": [[0, 1, 0, true]]}", "expected a number for an out tangent"},
      {"curve", "{\"keys\": [], \"wrap\": 1}", "unknown key \"wrap\""},
      {"gradient", "{\"colorKeys\": [[0]]}", "expected a colour key"},
      {"gradient", "{\"alphaKeys\": 3}", "must be an array"},
      {"path", "{\"points\": [[0, 0]]}", "expected 3 numbers"},
      {"path", "{\"points\": [], \"mode\": \"bezier\"}", "path mode"},
      {"path", "{\"points\": [], \"closed\": 1}", "\"closed\""},
      {"bounds", "[0, 0, 0]", "expected a box"},
      {"bounds", "{\"size\": [1, -1, 1]}", "must not be negative"},
      {"bounds", "{\"centre\": [0, 0, 0]}", "unknown key \"centre\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.text);
    json j = json::parse(c.text);
    std::string type = c.type;
    // The library's own exceptions do not derive from std::runtime_error, so one that leaks out of
    // a conversion escapes this catch and fails the test.
    try {
      if (type == "vec3") (void)j.get<Vec3>();
      if (type == "color") (void)j.get<Color>();
      if (type == "curve") (void)j.get<Curve>();
      if (type == "gradient") (void)j.get<Gradient>();
      if (type == "path") (void)j.get<CurvePath>();
      if (type == "bounds") (void)j.get<Bounds>();
      // Reached when the conversion accepted the text, or when the type name matched none of the
      // branches above.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace eng
