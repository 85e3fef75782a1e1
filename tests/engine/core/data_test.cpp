// Scenes and templates as data: loading, references, copies, strict errors, scene changes.
#include "engine/core/runtime.h"
#include "engine/core/signal.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::RuntimeTest;

namespace {
// Shared log for the hooks and callbacks below, in call order. It lives for the whole process, so
// SetUp clears it to keep one test's entries out of the next.
std::vector<std::string> g_events;

class Target : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  void HitBy(int n) { hits += n; }
};
// hits is registered as state, so the dump lists it under "state" and not "fields". The method
// names given here are the strings that CallMethod and event bindings look up.
TWK_COMPONENT(Target) {
  t.state("hits", &Target::hits);
  t.method("Hit", &Target::Hit);
  t.method("HitBy", &Target::HitBy);
}

struct Entry {
  std::string label;
  int count = 0;
  // Supplies the JSON keys for one record. A bad value inside it is reported with the whole route,
  // as in 'Linker.entries.label'.
  static void Describe(RecordBuilder<Entry>& b) {
    b.field("label", &Entry::label);
    b.field("count", &Entry::count);
  }
};

// Carries one member of each kind the loader has to handle: scalars, a vector, a colour, lists,
// nested records, and handles to an object, to a component and to several objects.
class Linker : public Component {
 public:
  float speed = 1;
  std::string word;
  Vec3 offset{0.0f};
  Color tint;
  std::vector<int> numbers;
  std::vector<Entry> entries;
  Handle<Object> other;
  Handle<Target> target;
  std::vector<Handle<Object>> many;
  // Appends the name behind `other` only when the handle is set, so the log itself shows whether
  // references were resolved before Awake ran.
  void Awake() override { g_events.push_back("awake " + object().name() + (other ? " sees " + other->name() : "")); }
  void Start() override { g_events.push_back("start " + object().name()); }
};
// These strings are the only keys a scene may use for a Linker. The strict loading test relies on
// "sped" not being among them.
TWK_COMPONENT(Linker) {
  t.field("speed", &Linker::speed);
  t.field("word", &Linker::word);
  t.field("offset", &Linker::offset);
  t.field("tint", &Linker::tint);
  t.field("numbers", &Linker::numbers);
  t.field("entries", &Linker::entries);
  t.field("other", &Linker::other);
  t.field("target", &Linker::target);
  t.field("many", &Linker::many);
}

class Listener : public Component {
 public:
  void Awake() override {
    // Registered with this component as owner. Because it happens in Awake, a Listener hears the
    // notice for the very scene that created it.
    World().OnSceneLoaded(this, [](const std::string& name) { g_events.push_back("loaded " + name); });
  }
  void OnDestroy() override { g_events.push_back("destroy listener"); }
};
TWK_COMPONENT(Listener) {}
}  // namespace

class DataTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_events.clear();
    // The order of "scenes" gives the indices, so "first" is 0. The layer table is what turns the
    // Crate's "Player" into 14.
    assets.Write("project.json", R"({"scenes": ["first", "second"], "layers": {"0": "Default", "14": "Player"}})");
    // References inside a template are relative to the instance's root: "." is the root,
    // ".#Target" its Target component and "Lid" the child by that name. That lets every instance
    // point into itself.
    assets.Write("templates/Crate.json", R"({
      // comments are allowed
      "name": "Crate", "tag": "Prop", "layer": "Player",
      "components": [{"type": "Target"}],
      "children": [
        {"name": "Lid", "position": [0, 1, 0],
         "components": [{"type": "Linker", "other": ".", "target": ".#Target", "many": [".", "Lid"]}]}
      ]})");
  }
};

// A is listed before B yet refers to B's child and B's component, so references can only be
// resolved once all the objects of the scene exist.
TEST_F(DataTest, FieldsOfEveryKindLoadAndReferencesResolveBeforeAwake) {
  assets.Write("scenes/first.json", R"({"objects": [
    {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Linker", "speed": 2.5, "word": "hi", "offset": [1, 0, 0], "tint": "#ff0000",
                     "numbers": [1, 2], "entries": [{"label": "x", "count": 3}],
                     "other": "B/C", "target": "B#Target"}]},
    {"name": "B", "components": [{"type": "Target"}], "children": [{"name": "C"}]}
  ]})");
  Start();
  rt->LoadSceneNow("first");
  auto* l = rt->FindPath("A")->GetComponent<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_FLOAT_EQ(l->speed, 2.5f);
  EXPECT_EQ(l->word, "hi");
  EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
  ASSERT_EQ(l->entries.size(), 1u);
  EXPECT_EQ(l->entries[0].count, 3);
  EXPECT_FLOAT_EQ(l->tint.r, 1.0f);
  EXPECT_EQ(l->other.get(), rt->FindPath("B/C"));
  EXPECT_EQ(l->target.get(), rt->FindPath("B")->GetComponent<Target>());
  // Only a handle that was already resolved adds "sees C", so this entry pins the order of
  // resolving and Awake.
  EXPECT_THAT(g_events, testing::Contains("awake A sees C"));
  EXPECT_NEAR(rt->FindPath("A")->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(rt->sceneName(), "first");
  // "first" stands at position 0 of the "scenes" list in project.json.
  EXPECT_EQ(rt->sceneIndex(), 0);
}

TEST_F(DataTest, StrictLoadingNamesTheFileObjectAndField) {
  // `message` is a part of the expected error text, not the whole of it; the file name is checked
  // separately for each case.
  struct Case {
    const char* scene;
    const char* message;
  };
  // Each scene holds a single mistake, so the message can only come from that one. The integer
  // cases use 4294967296, which is 2^32: cut down to 32 bits it would become a harmless-looking 0,
  // so the range has to be checked before narrowing. Likewise 3.5e38 lies just above the largest
  // float, about 3.4e38.
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object 'A': field 'components': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "sped": 1}]}]})", "field 'Linker.sped': unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": "fast"}]}]})", "field 'Linker.speed': expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "numbers": [1.5]}]}]})", "expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "other": "Missing/Thing"}]}]})", "unresolved reference 'Missing/Thing'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": "A"}]}]})", "is not of the field's type"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': field 'colour': unknown key"},
      {R"({"objects": [{"template": "Missing"}]})", "unknown template 'Missing'"},
      {R"({"objects": [{"template": "Crate", "overrides": {"Nope": {"active": false}}}]})", "no object at 'Nope'"},
      {R"({"objects": [{"name": "A", "layer": "Nope"}]})", "unknown layer name"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "entries": [{"label": 3}]}]}]})", "field 'Linker.entries.label': expected a string"},
      {R"({"objects": 3})", "\"objects\" array"},
      // Beyond a float's range: once infinity, then NaN through physics and the dump.
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": 1e39}]}]})", "field 'Linker.speed': expected a finite number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": -1e300}]}]})", "field 'Linker.speed': expected a finite number"},
      {R"({"objects": [{"name": "A", "position": [0, 3.5e38, 0]}]})", "field 'position': expected a finite number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "offset": [1e300, 0, 0]}]}]})", "expected a finite number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "tint": [1, 1e40, 0, 1]}]}]})", "must be finite"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "numbers": [4294967296]}]}]})", "expected an integer in range"},
      {R"({"objects": [{"name": "A", "layer": -4294967296}]})", "field 'layer': expected an integer in range"},
      {R"({"objects": [ )", "not valid JSON"},
  };
  Start();
  for (auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // The same file is rewritten for each case, so the loader must read it again on every load
    // instead of reusing earlier content.
    assets.Write("scenes/bad.json", c.scene);
    try {
      rt->LoadSceneNow("bad");
      // Reached only when the load did not throw. The failure is recorded without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("scenes/bad.json"));
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
}

TEST_F(DataTest, ObjectsNestedTooDeepOrATemplateHoldingItselfAreRefusedWithALoadError) {
  // Builds one chain of objects. A depth of 2 gives an object "n" whose children hold another "n"
  // with an empty list, followed by the closing brackets of the scene.
  auto nested = [](int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
  };
  assets.Write("scenes/deep.json", nested(5000));  // overflowed the stack while building
  assets.Write("scenes/fine.json", nested(90));
  // Expanding this template always calls for another copy of itself, so only the depth limit ends
  // it. That is why it must fail with the same message as the scene that is simply too deep.
  assets.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
  assets.Write("scenes/loop.json", R"({"objects": [{"template": "Loop"}]})");
  Start();
  for (const char* scene : {"deep", "loop"}) {
    SCOPED_TRACE(scene);
    try {
      rt->LoadSceneNow(scene);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("nest deeper than 100 levels"));
    }
  }
  rt->LoadSceneNow("fine");
  // The first "n" is the root and the loop adds 89 more, which makes the path of the 90th and
  // deepest object. Finding it shows that nothing below the limit was cut off.
  std::string path = "n";
  for (int i = 1; i < 90; ++i) path += "/n";
  EXPECT_NE(rt->FindPath(path), nullptr);
}

// For this to hold, the new scene has to be read and checked before the running one is torn down.
// Both the objects and the scene name must stay as they were.
TEST_F(DataTest, ABrokenSceneLeavesTheRunningOneInPlace) {
  assets.Write("scenes/first.json", R"({"objects": [{"name": "Keep"}]})");
  assets.Write("scenes/second.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  Start();
  rt->LoadSceneNow("first");
  EXPECT_THROW(rt->LoadSceneNow("second"), LoadError);
  EXPECT_NE(rt->FindPath("Keep"), nullptr);
  EXPECT_EQ(rt->sceneName(), "first");
}

// Both crates come from the same template, and only the first has overrides. The second shows that
// an override changes its own instance and not the template. Under "overrides" the key is a path
// inside the instance, "components" patches a component that is already there, and "addComponents"
// adds a new one.
TEST_F(DataTest, TemplateInstancesWithOverridesAndRelativeReferences) {
  assets.Write("scenes/first.json", R"({"objects": [
    {"template": "Crate", "name": "Crate 1", "position": [5, 0, 0],
     "overrides": {"Lid": {"components": {"Linker": {"speed": 9}}, "addComponents": [{"type": "Target"}]}}},
    {"template": "Crate", "name": "Crate 2"}
  ]})");
  Start();
  rt->LoadSceneNow("first");
  Object* c1 = rt->FindPath("Crate 1");
  Object* c2 = rt->FindPath("Crate 2");
  ASSERT_TRUE(c1 && c2);
  EXPECT_EQ(c1->tag(), "Prop");
  // The template gives the layer by name, and project.json maps "Player" to 14.
  EXPECT_EQ(c1->layer(), 14);
  auto* lid1 = c1->Find("Lid")->GetComponent<Linker>();
  auto* lid2 = c2->Find("Lid")->GetComponent<Linker>();
  EXPECT_FLOAT_EQ(lid1->speed, 9);
  // Still the member's default of 1: the 9 written for the first crate's lid must not show up
  // here.
  EXPECT_FLOAT_EQ(lid2->speed, 1);
  EXPECT_NE(c1->Find("Lid")->GetComponent<Target>(), nullptr);
  EXPECT_EQ(lid1->other.get(), c1);  // "." is the instance's own root
  EXPECT_EQ(lid2->other.get(), c2);
  EXPECT_EQ(lid1->target.get(), c1->GetComponent<Target>());
  // The lid's own x is 0, so its world x is the 5 given to the instance root. The scene's position
  // applies to the root and carries the children along.
  EXPECT_NEAR(c1->Find("Lid")->transform().position().x, 5.0f, 1e-5f);
}

TEST_F(DataTest, InstantiatingAndCopyingRemapReferencesIntoTheCopy) {
  assets.Write("scenes/first.json", R"({"objects": [{"name": "Outside"}]})");
  Start();
  rt->LoadSceneNow("first");
  Object* a = rt->Instantiate("Crate", Vec3(1, 0, 0), Euler(0, 90, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-5f);
  auto* lid = a->Find("Lid")->GetComponent<Linker>();
  // Changed on the live object only. A copy that was rebuilt from the template instead of from the
  // object would have an empty word.
  lid->word = "changed";
  // The template already fills `many` with the root and the lid, so this outside object lands at
  // index 2.
  lid->many.push_back(Handle<Object>(rt->FindPath("Outside")));

  Object* copy = rt->Instantiate(*a, Vec3(0, 0, 7), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* clid = copy->Find("Lid")->GetComponent<Linker>();
  EXPECT_EQ(clid->word, "changed");
  EXPECT_EQ(clid->other.get(), copy);                        // inside: points into the copy
  EXPECT_EQ(clid->target.get(), copy->GetComponent<Target>());
  ASSERT_EQ(clid->many.size(), 3u);
  // A reference from the lid to itself has to become the copy's lid, so remapping covers children
  // as well as the root.
  EXPECT_EQ(clid->many[1].get(), copy->Find("Lid"));
  EXPECT_EQ(clid->many[2].get(), rt->FindPath("Outside"));  // outside: the same object
  EXPECT_NEAR(copy->transform().position().z, 7.0f, 1e-5f);

  // At run time an unknown template gives null and a log line, where a scene naming one throws
  // LoadError. The capture has to exist before the call it observes.
  twk::test::LogCapture logs;
  EXPECT_EQ(rt->Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(logs.Contains("NoSuchTemplate"));
}

TEST_F(DataTest, SceneChangesApplyAtTheEndOfTheFrameAndKeepPersistentObjects) {
  assets.Write("scenes/first.json", R"({"objects": [{"name": "Old", "components": [{"type": "Listener"}]}, {"name": "Keeper"}]})");
  assets.Write("scenes/second.json", R"({"objects": [{"name": "New", "components": [{"type": "Linker"}, {"type": "Listener"}]}]})");
  Start();
  rt->LoadSceneNow("first");
  // Marked before the change is requested; Old is left unmarked so that the two outcomes can be
  // compared.
  rt->DontDestroyOnLoad(rt->FindPath("Keeper"));
  Frames(1);
  // Drops the entries from loading the first scene, so the exact list checked below holds the
  // scene change alone.
  g_events.clear();
  // True means that the request was accepted. The change itself waits for the end of the next
  // frame.
  EXPECT_TRUE(rt->LoadScene("second"));
  EXPECT_NE(rt->FindPath("Old"), nullptr);  // not before the end of the frame
  Frames(1);
  EXPECT_EQ(rt->FindPath("Old"), nullptr);
  EXPECT_NE(rt->FindPath("Keeper"), nullptr);
  EXPECT_EQ(rt->sceneName(), "second");
  // Created and enabled, then the notice, then the first frame.
  EXPECT_THAT(g_events, testing::ElementsAre("destroy listener", "awake New", "loaded second"));
  // The scene arrived at the end of the previous frame, after that frame's steps, so Start comes
  // only now.
  Frames(1);
  EXPECT_EQ(g_events.back(), "start New");
  // A scene that does not exist is refused with false, not an exception. The overload below takes
  // an index into the project's scene list.
  EXPECT_FALSE(rt->LoadScene("missing"));
  EXPECT_TRUE(rt->LoadScene(0));
}

TEST_F(DataTest, DumpListsObjectsFieldsStateAndStatics) {
  // Registration takes the address, and the value is read through it when a dump is made, so the
  // variable needs static storage.
  static int counter = 7;
  RegisterStatic("Counter", "value", &counter);
  // `other` refers to its own object, which makes the path expected in the dump simply "A".
  assets.Write("scenes/first.json", R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Linker", "other": "A"}]}]})");
  Start();
  rt->LoadSceneNow("first");
  // Goes through the registered name and passes 3 as the argument, so hits rises from 0 to 3.
  rt->FindPath("A")->GetComponent<Target>()->CallMethod("HitBy", 3);
  json d = rt->Dump();
  EXPECT_EQ(d["scene"], "first");
  ASSERT_EQ(d["objects"].size(), 1u);
  const json& a = d["objects"][0];
  EXPECT_EQ(a["path"], "A");
  EXPECT_EQ(a["components"][0]["type"], "Target");
  EXPECT_EQ(a["components"][0]["state"]["hits"], 3);
  EXPECT_EQ(a["components"][1]["fields"]["other"], "A");
  EXPECT_EQ(d["statics"]["Counter"]["value"], 7);

  // A string that is not UTF-8 (a damaged translation on a label) is written with U+FFFD, not
  // an exception that loses the whole dump.
  rt->FindPath("A")->GetComponent<Linker>()->word = "caf\xC3 \xFF\xFE ok";
  std::string text;
  ASSERT_NO_THROW(text = rt->DumpText());
  // Parsing the text again shows that it is well-formed JSON and not merely that no exception was
  // thrown.
  const json back = json::parse(text);
  const std::string word = back["objects"][0]["components"][1]["fields"]["word"];
  // EF BF BD is U+FFFD in UTF-8. Only the start and the end are compared, so the test leaves open
  // how many replacements stand for the two bad bytes in the middle.
  EXPECT_EQ(word.rfind("caf\xEF\xBF\xBD", 0), 0u) << word;
  EXPECT_TRUE(word.ends_with("\xEF\xBF\xBD ok")) << word;
}

TEST_F(DataTest, ResetAllRestoresEachStaticsDefaultAndResetOnlyStaticsStayOutOfTheDump) {
  Start();
  static int count = 3;
  static std::string label = "first";
  static bool flag = true;
  static float hidden = 0.5f;
  // The value at the time of registration becomes the default, so these calls must come before the
  // assignments below. count is registered as 3, changed to 9 and goes back to 3.
  RegisterStatic("ResetProbe", "count", &count);
  RegisterStatic("ResetProbe", "label", &label);
  // Registered for resetting only: ResetAll restores it, but the dump leaves it out.
  RegisterStaticReset("ResetProbe", "flag", &flag);
  RegisterStaticReset("HiddenProbe", "value", &hidden);
  count = 9;
  label = "changed";
  flag = false;
  hidden = 2;

  const json d = StaticRegistry::Get().Dump();
  EXPECT_EQ(d["ResetProbe"]["count"], 9);
  EXPECT_EQ(d["ResetProbe"]["label"], "changed");
  // The class is in the dump because of count and label, so this shows that the single entry is
  // left out and not the class.
  EXPECT_FALSE(d["ResetProbe"].contains("flag"));
  EXPECT_FALSE(d.contains("HiddenProbe")) << "a class with only reset entries is not dumped";

  StaticRegistry::Get().ResetAll();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(label, "first");
  EXPECT_TRUE(flag);
  EXPECT_EQ(hidden, 0.5f);
}

namespace {
class Clicker : public Component {
 public:
  // As a registered field, an Event is loaded from a JSON list of bindings, each with a target, a
  // method and an optional argument.
  Event onClick;
};
TWK_COMPONENT(Clicker) { t.field("onClick", &Clicker::onClick); }
}  // namespace

// The two bindings use both target forms: "T#Target" names the component, while "T" names just the
// object and the method is found on it. Hit adds 1 and HitBy adds its argument 4, which gives the
// 5 expected below.
TEST_F(DataTest, EventBindingsCallMethodsByNameWithTheirArgumentThenListeners) {
  assets.Write("scenes/first.json", R"({"objects": [
    {"name": "T", "components": [{"type": "Target"}]},
    {"name": "B", "components": [{"type": "Clicker", "onClick": [
      {"target": "T#Target", "method": "Hit"}, {"target": "T", "method": "HitBy", "arg": 4}]}]}
  ]})");
  Start();
  rt->LoadSceneNow("first");
  auto* clicker = rt->FindPath("B")->GetComponent<Clicker>();
  auto* target = rt->FindPath("T")->GetComponent<Target>();
  int heard = 0;
  // The listener outlives the target in this test. It therefore goes through a handle, which reads
  // as empty after the destruction, where the raw pointer would dangle.
  Handle<Target> watched(target);
  clicker->onClick.AddListener([&] { heard = watched ? watched->hits : -1; });
  clicker->onClick.Invoke();
  EXPECT_EQ(target->hits, 5);
  EXPECT_EQ(heard, 5);  // listeners run after the bindings

  Destroy(&target->object());
  Frames(1);
  clicker->onClick.Invoke();  // a binding to a destroyed target is skipped
  // -1 shows two things: the listener still ran although the bindings had lost their target, and
  // the handle was empty by then.
  EXPECT_EQ(heard, -1);

  assets.Write("scenes/second.json", R"({"objects": [
    {"name": "T", "components": [{"type": "Target"}]},
    {"name": "B", "components": [{"type": "Clicker", "onClick": [{"target": "T#Target", "method": "Nope"}]}]}
  ]})");
  // The method name is checked while the scene loads, so a misspelt one fails here and not at the
  // first Invoke.
  try {
    rt->LoadSceneNow("second");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("Target has no method 'Nope'"));
  }
}

TEST_F(DataTest, AListenerOwnedByADestroyedComponentIsSkippedAndDropped) {
  Start();
  Component* owner = rt->CreateObject("Owner")->AddComponent<Target>();
  Component* other = rt->CreateObject("Other")->AddComponent<Target>();
  Event e;
  Signal<int> s;
  std::vector<std::string> heard;
  // Passing a component as the first argument ties the listener to that component's life. The
  // overload without one has no owner.
  e.AddListener(*owner, [&] { heard.push_back("owned"); });
  e.AddListener([&] { heard.push_back("free"); });
  s.Listen(*owner, [&](int v) { heard.push_back("owned " + std::to_string(v)); });
  s.Listen(*other, [&](int v) { heard.push_back("other " + std::to_string(v)); });
  e.Invoke();
  s.Raise(1);
  EXPECT_THAT(heard, testing::ElementsAre("owned", "free", "owned 1", "other 1"));

  Destroy(&owner->object());
  // Destroy is deferred, so a frame has to pass before the owner is really gone.
  Frames(1);
  heard.clear();
  e.Invoke();
  s.Raise(2);
  EXPECT_THAT(heard, testing::ElementsAre("free", "other 2"));
  // Counted after a raise, when the entry of the destroyed owner has been dropped as well as
  // skipped.
  EXPECT_EQ(e.listenerCount(), 1u);
  EXPECT_EQ(s.listenerCount(), 1u);

  // A listener added while raising runs from the next raise.
  heard.clear();
  // The inner Listen grows the list while Raise is walking it. If the walk reached the new entry,
  // "late 3" would appear in the log. Each further raise would add one more such listener.
  s.Listen(*other, [&](int) { s.Listen(*other, [&](int v) { heard.push_back("late " + std::to_string(v)); }); });
  s.Raise(3);
  EXPECT_THAT(heard, testing::ElementsAre("other 3"));
}

