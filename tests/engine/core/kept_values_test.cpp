// What the runtime keeps between reads instead of working out again: transforms' world values and
// the per-type lists of final component types. Each must read exactly what a fresh look-up would.
#include "engine/core/runtime.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

#include <functional>

using namespace eng;
using twk::test::RuntimeTest;

namespace {

// `final` is what makes this type one of those with a kept list. `n` tells the instances apart in
// the results.
class Marker final : public Component {
 public:
  int n = 0;
};
TWK_COMPONENT(Marker) {}

// Raw pointers to the four objects; the runtime owns them.
struct Chain {
  Object* top;
  Object* middle;
  Object* leaf;
  Object* other;
};

// top > middle > leaf, and a separate root `other`, posed the same way each time.
Chain MakeChain(Runtime& rt) {
  // The members are filled in declaration order, with middle and leaf left null until their
  // parents exist.
  Chain c{rt.CreateObject("top"), nullptr, nullptr, rt.CreateObject("other")};
  c.middle = rt.CreateObject("middle", c.top);
  c.leaf = rt.CreateObject("leaf", c.middle);
  // Every level adds something of its own, so a stale value at any of them shows in the leaf. With
  // the middle at (0, 1, 4) and scaled by 2, the leaf's local (1, 0, 0) lies at (2, 1, 4) in the
  // space of the top.
  c.top->transform().setPosition({1, 2, 3});
  c.top->transform().setEulerAngles({0, 30, 0});
  c.middle->transform().setLocalPosition({0, 1, 4});
  c.middle->transform().setLocalScale({2, 2, 2});
  c.leaf->transform().setLocalPosition({1, 0, 0});
  c.leaf->transform().setLocalEulerAngles({10, 0, 0});
  c.other->transform().setPosition({-5, 0, 0});
  c.other->transform().setEulerAngles({0, 0, 45});
  return c;
}

// Compares exactly, without a tolerance, because a kept value must equal a newly computed one bit
// for bit. Calling it also reads every world value, which the test uses to make the runtime keep
// them.
void ExpectSamePose(const Transform& a, const Transform& b) {
  EXPECT_EQ(a.position(), b.position());
  EXPECT_EQ(a.rotation(), b.rotation());
  EXPECT_EQ(a.lossyScale(), b.lossyScale());
  EXPECT_EQ(a.localToWorld(), b.localToWorld());
  EXPECT_EQ(a.worldToLocal(), b.worldToLocal());
}

}  // namespace

class KeptValuesTest : public RuntimeTest {};

// Runs each change on two equal chains. One has had all its world values read beforehand and the
// other has not, so any difference must come from a value that was kept too long.
TEST_F(KeptValuesTest, AWorldPoseReadBeforeAChangeAboveItReadsAsIfNeverKept) {
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  };
  const std::vector<Case> cases = {
      {"the top moves", [](Chain& c) { c.top->transform().setPosition({4, 0, -1}); }},
      {"the top turns", [](Chain& c) { c.top->transform().Rotate({0, 45, 0}); }},
      {"the middle scales", [](Chain& c) { c.middle->transform().setLocalScale({1, 3, 1}); }},
      {"the middle moves locally", [](Chain& c) { c.middle->transform().setLocalPosition({2, 2, 2}); }},
      {"the leaf changes parent keeping its pose", [](Chain& c) { c.leaf->SetParent(c.other, true); }},
      {"the leaf changes parent keeping its local values", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
      {"the middle changes parent", [](Chain& c) { c.middle->SetParent(c.other, false); }},
      {"the middle becomes a root", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
      {"the same position is written again", [](Chain& c) {
         // Writing the same position changes nothing, and it must not keep the real move that
         // follows from reaching the objects below.
         c.top->transform().setPosition(c.top->transform().position());
         c.top->transform().Translate({0, 1, 0});
       }},
  };
  Start();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Chain read = MakeChain(*rt);
    // Every world value of every level read (and kept) before the change.
    for (Object* o : {read.top, read.middle, read.leaf, read.other}) ExpectSamePose(o->transform(), o->transform());
    k.change(read);
    // Built and changed without the reads above, so it supplies the expected values.
    Chain fresh = MakeChain(*rt);
    k.change(fresh);
    ExpectSamePose(read.leaf->transform(), fresh.leaf->transform());
    ExpectSamePose(read.middle->transform(), fresh.middle->transform());
    for (Object* o : {read.top, read.other, fresh.top, fresh.other}) rt->DestroyImmediate(o);
  }
}

TEST_F(KeptValuesTest, FinalTypesAreFoundInExecutionOrderAsTheyComeAndGo) {
  Start();
  // Returns the numbers in the order of the look-up. Passing true includes markers that are
  // disabled or on inactive objects.
  auto found = [&](bool inactive) {
    std::vector<int> ns;
    for (Marker* m : rt->FindObjectsOfType<Marker>(inactive)) ns.push_back(m->n);
    return ns;
  };
  Object* a = rt->CreateObject("a");
  Object* b = rt->CreateObject("b");
  // Placed under a although it is created after b. Walking the hierarchy would give 1, 3, 2, so
  // the expected 1, 2, 3 shows that the order follows when the components were added.
  Object* c = rt->CreateObject("c", a);
  a->AddComponent<Marker>()->n = 1;
  b->AddComponent<Marker>()->n = 2;
  Marker* third = c->AddComponent<Marker>();
  third->n = 3;
  EXPECT_THAT(found(false), testing::ElementsAre(1, 2, 3));
  EXPECT_EQ(rt->FindObjectOfType<Marker>()->n, 1);
  EXPECT_EQ(c->GetComponentInParent<Marker>(), third);
  EXPECT_EQ(b->GetComponent<Marker>()->n, 2);

  // Two different reasons to be left out, an inactive object and a disabled component. Both
  // markers must stay in the full list.
  b->SetActive(false);
  third->setEnabled(false);
  EXPECT_THAT(found(false), testing::ElementsAre(1));
  EXPECT_THAT(found(true), testing::ElementsAre(1, 2, 3));

  // Leaves the look-up at once, even for a search that includes inactive ones, although the
  // removal itself waits for the end of the frame.
  rt->Destroy(a->GetComponent<Marker>());
  EXPECT_THAT(found(true), testing::ElementsAre(2, 3));  // going at the end of the frame: no longer found
  Frames(1);
  EXPECT_THAT(found(true), testing::ElementsAre(2, 3));
  EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
  // Goes to the end of the list, behind 3, although its object is the oldest of the three.
  a->AddComponent<Marker>()->n = 4;
  EXPECT_THAT(found(true), testing::ElementsAre(2, 3, 4));
  rt->Destroy(b);
  Frames(1);
  EXPECT_THAT(found(true), testing::ElementsAre(3, 4));
}
