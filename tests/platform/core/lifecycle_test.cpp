/*
 * Drives a real engine frame by frame and checks what its objects and components do, in which
 * order and when they end. A Recorder component writes its lifecycle calls into the shared
 * journal, and a test compares that journal with the exact sequence it expects, clearing it
 * between stages so that a comparison covers one stage. Frame lengths are chosen against a physics
 * step of 0.02 s, and time short of a step carries over, so changing one length can add or remove
 * a "fixed" entry further down. The last two tests build their engines themselves, because they
 * are about the order in which engines and facilities end.
 */
#include "platform/core/engine.h"
#include "platform/core/instance.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zb;

namespace {
// One list for all recorders, so the entries of several components also show their order relative
// to each other.
std::vector<std::string> journal;

// Logs each call as "id.call", so two recorders with different ids can be told apart in one
// sequence.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void awake() override { journal.push_back(id + ".awake"); }
    void onEnable() override { journal.push_back(id + ".enable"); }
    void start() override { journal.push_back(id + ".start"); }
    void update() override { journal.push_back(id + ".update"); }
    void fixedUpdate() override { journal.push_back(id + ".fixed"); }
    void lateUpdate() override { journal.push_back(id + ".late"); }
    void onDisable() override { journal.push_back(id + ".disable"); }
    void onDestroy() override { journal.push_back(id + ".destroy"); }
};

struct LifecycleTest : ::testing::Test {
    // An engine that ends still runs onDestroy on its components, so the previous test's fixture
    // can leave entries behind after its body is over.
    void SetUp() override { journal.clear(); }
    Engine engine;
};
} // namespace

// awake and onEnable run inside addComponent, while start waits for the next frame and comes
// before that frame's physics step.
TEST_F(LifecycleTest, RunsInOrderWithPhysicsStepsBeforeUpdate) {
    auto& o = engine.createObject("o");
    o.addComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable"}));
    journal.clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
    journal.clear();
    engine.frame(0.01f); // not enough for a physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"r.update", "r.late"}));
    journal.clear();
    engine.frame(0.03f); // 0.04 accumulated: two steps
    EXPECT_EQ(journal, (std::vector<std::string>{"r.fixed", "r.fixed", "r.update", "r.late"}));
}

// Components with only some of the per-frame calls (the engine stops calling the ones they lack) still get
// every call they have, also when one of them is enabled again or added later.
TEST_F(LifecycleTest, EachComponentGetsEveryPerFrameCallItHasAndOnlyThose) {
    struct OnlyFixed : Component {
        int fixed = 0;
        void fixedUpdate() override { ++fixed; }
    };
    struct OnlyLate : Component {
        int late = 0;
        void lateUpdate() override { ++late; }
    };
    auto& o = engine.createObject("o");
    // Overrides no per-frame call at all; it must not disturb the components beside it.
    o.addComponent<Component>();
    auto& fixed = o.addComponent<OnlyFixed>();
    auto& late = o.addComponent<OnlyLate>();
    for (int i = 0; i < 5; ++i)
        engine.frame(0.02f);
    EXPECT_EQ(fixed.fixed, 5);
    EXPECT_EQ(late.late, 5);
    late.setEnabled(false);
    // Physics goes on while late is off: fixed counts 6 after this frame, late stays at 5.
    engine.frame(0.02f);
    late.setEnabled(true);
    auto& recorder = o.addComponent<Recorder>();
    journal.clear();
    // Two more frames bring fixed to 8 and late to 7. The new recorder gets its start in the first
    // of them only.
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_EQ(fixed.fixed, 8);
    EXPECT_EQ(late.late, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late", "r.fixed",
                                                 "r.update", "r.late"}));
    (void)recorder;
}

TEST_F(LifecycleTest, DeactivationDisablesAndDestructionWaitsForTheEndOfTheFrame) {
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent);
    child.addComponent<Recorder>("c");
    // Gets start out of the way and leaves 0.01 s over. The later frame of 0.01 s completes a
    // physics step, hence the "c.fixed" below.
    engine.frame(0.01f);
    journal.clear();
    // The child goes quiet through the hierarchy while its own flag stays set, so activating the
    // parent alone brings it back. Both calls arrive at once, with no frame in between.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable"}));
    journal.clear();
    // Marks the parent only: the child below it runs one more whole frame, then gets disable
    // before destroy.
    engine.destroy(parent);
    EXPECT_NE(engine.find("child"), nullptr) << "still there until the frame ends";
    engine.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.fixed", "c.update", "c.late", "c.disable", "c.destroy"}));
    EXPECT_EQ(engine.find("child"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

// An inactive object holds back even awake until it has been activated. The two frames add up to
// 0.015 s, less than a physics step, so no "fixed" appears.
TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectWakeWhenItIsActivated) {
    auto& o = engine.createObject("o");
    o.setActive(false);
    o.addComponent<Recorder>();
    engine.frame(0.01f);
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    engine.frame(0.005f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));
}

// The object is active, so awake and enable run on adding and the disable follows directly. start
// is still owed and comes in the first frame after the component is enabled again.
TEST_F(LifecycleTest, ADisabledComponentStartsOnlyWhenEnabled) {
    auto& o = engine.createObject("o");
    auto& r = o.addComponent<Recorder>();
    r.setEnabled(false);
    engine.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable", "r.disable"}));
    journal.clear();
    r.setEnabled(true);
    engine.frame(0.005f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

namespace {
// A component with a pointer into its own hierarchy. value reaches the copy without help from
// onCloned, but ring arrives still pointing at the template's child, and remap swaps it for the
// counterpart in the clone.
struct Holder : Component {
    Object* ring = nullptr;
    int value = 0;
    void onCloned(const CloneMap& map) override { ring = map.remap(ring); }
};
} // namespace

TEST_F(LifecycleTest, InstancingCopiesChildrenAndComponentsAndRemapsInnerReferences) {
    auto& templ = engine.createObject("Ball");
    // Has to come before the components are added: on an ordinary active object addComponent would
    // wake the recorder at once.
    templ.setTemplate(true);
    templ.setTag("Ball3");
    templ.setLayer(8);
    auto& ring = engine.createObject("Ring", &templ);
    ring.setLocalPosition({1, 2, 0});
    auto& h = templ.addComponent<Holder>();
    h.ring = &ring;
    h.value = 7;
    templ.addComponent<Recorder>("t");
    engine.frame(0.016f);
    EXPECT_TRUE(journal.empty()) << "a template never lives";
    EXPECT_EQ(engine.find("Ball"), nullptr);

    // The clone stands at (5, 0, 0) and its Ring keeps the local offset (1, 2, 0), which gives the
    // world position (6, 2, 0) checked below.
    auto& copy = engine.instantiate(templ, Vec3{5, 0, 0}, Quat::identity());
    EXPECT_EQ(copy.name(), "Ball(Clone)");
    EXPECT_EQ(copy.tag(), "Ball3");
    EXPECT_EQ(copy.layer(), 8);
    ASSERT_EQ(copy.childCount(), 1);
    EXPECT_EQ(copy.child(0)->name(), "Ring");
    EXPECT_TRUE(approxEqual(copy.child(0)->position(), Vec3{6, 2, 0}));
    auto* hc = copy.getComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->ring, copy.child(0));
    // No frame has run since the copy was made, so start is not there yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"t.awake", "t.enable"}));
}

// Scale applies first, then rotation, then position: local (1, 0, 0) is doubled to (2, 0, 0),
// turned by 90 degrees to (0, 2, 0) and moved by the parent's (1, 0, 0) to (1, 2, 0).
TEST_F(LifecycleTest, TransformHierarchyComposesPositionRotationAndScale) {
    auto& parent = engine.createObject("p");
    parent.setPosition({1, 0, 0});
    parent.setEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 2});
    auto& child = engine.createObject("c", &parent);
    child.setLocalPosition({1, 0, 0});
    EXPECT_NEAR(child.position().x, 1, 1e-5);
    EXPECT_NEAR(child.position().y, 2, 1e-5);
    // The way back: the world offset from the parent is (-1, 0, 0), turned by -90 degrees it is
    // (0, 1, 0), and halved by the scale it becomes the local (0, 0.5, 0).
    child.setPosition({0, 0, 0});
    EXPECT_NEAR(child.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.localPosition().y, 0.5, 1e-5);
    EXPECT_NEAR(child.eulerAngles().z, 90, 1e-3);
    // Leaving the parent keeps the world transform, so the scale inherited from the parent turns
    // into the child's own local scale of 2.
    child.setParent(nullptr);
    EXPECT_NEAR(child.position().x, 0, 1e-5);
    EXPECT_NEAR(child.localScale().x, 2, 1e-5);
    EXPECT_EQ(parent.findChild("c"), nullptr);
}

namespace {
// Instance is static and outlives the engine, so the claim in awake needs the release in
// onDestroy; without it the pointer would go on naming a destroyed component.
struct Keeper : Component, FirstInstanceStays<Keeper> {
    void awake() override { claimInstance(); }
    void onDestroy() override { releaseInstance(); }
};
struct Latest : Component, LatestInstanceReplaces<Latest> {
    void awake() override { claimInstance(); }
    void onDestroy() override { releaseInstance(); }
};
} // namespace

TEST_F(LifecycleTest, InstanceRules) {
    auto& a = engine.createObject("a");
    auto& ka = a.addComponent<Keeper>();
    auto& b = engine.createObject("b");
    // The returned reference is not kept, because the whole object b is gone after the next frame.
    b.addComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance, &ka);
    engine.frame(0.016f);
    EXPECT_EQ(engine.find("b"), nullptr) << "a later instance removes itself";
    EXPECT_EQ(Keeper::Instance, &ka);

    auto& la = engine.createObject("la").addComponent<Latest>();
    auto& lb = engine.createObject("lb").addComponent<Latest>();
    EXPECT_EQ(Latest::Instance, &lb);
    engine.destroy(la.object());
    engine.frame(0.016f);
    EXPECT_EQ(Latest::Instance, &lb) << "the replaced one leaving does not clear the reference";
    // Now the current holder itself goes, and that does clear the pointer.
    engine.destroy(lb.object());
    engine.destroy(a);
    engine.frame(0.016f);
    EXPECT_EQ(Latest::Instance, nullptr);
    EXPECT_EQ(Keeper::Instance, nullptr);
}

namespace {
// Registering in awake makes the handlers ready as soon as addComponent returns on an active
// object. A payload arrives as std::any and must be cast to the exact type sent: any_cast<int>
// throws for a long or a float.
struct Listener : Component {
    std::vector<std::string> got;
    void awake() override {
        handleMessage("Ping", [this] { got.push_back("ping"); });
        handleMessage("Set",
                      [this](const std::any& a) { got.push_back(std::to_string(std::any_cast<int>(a))); });
    }
};
} // namespace

TEST_F(LifecycleTest, MessagesReachHandlersAndAreIgnoredWithout) {
    auto& o = engine.createObject("o");
    auto& l = o.addComponent<Listener>();
    o.addComponent<Recorder>();
    o.sendMessage("Ping");
    o.sendMessage("Set", 42);
    // Neither component handles this name, and the Recorder handles none at all, so got stays at
    // two entries.
    o.sendMessage("Unknown");
    EXPECT_EQ(l.got, (std::vector<std::string>{"ping", "42"}));
    auto& plain = engine.createObject("plain");
    plain.sendMessage("Ping"); // nothing handles it: no effect, no failure
    SUCCEED();
}

TEST_F(LifecycleTest, FindByNameAndTagSkipInactiveObjects) {
    auto& a = engine.createObject("a");
    a.setTag("bumper");
    auto& b = engine.createObject("b");
    b.setTag("bumper");
    EXPECT_EQ(engine.findAllWithTag("bumper").size(), 2u);
    // b keeps its tag while inactive and only drops out of the searches, which leaves findWithTag
    // just a to return.
    b.setActive(false);
    EXPECT_EQ(engine.findAllWithTag("bumper").size(), 1u);
    EXPECT_EQ(engine.find("b"), nullptr);
    EXPECT_EQ(engine.findWithTag("bumper"), &a);
    EXPECT_EQ(Engine::nameToLayer("UI"), 5);
    // Layer names are set on the class and not on an engine, so this one outlasts the fixture's
    // engine.
    Engine::setLayerName(11, "CueBallFirst");
    EXPECT_EQ(Engine::nameToLayer("CueBallFirst"), 11);
    EXPECT_EQ(Engine::layerToName(11), "CueBallFirst");
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
    auto& o = engine.createObject("o");
    auto& a = o.addComponent<Recorder>("a");
    o.addComponent<Recorder>("b");
    engine.frame(0.005f);
    journal.clear();
    // a still gets its share of the next frame, in which update goes through both components
    // before the late calls begin. The frames of this test add up to 0.015 s, so there is no
    // physics step.
    engine.destroy(a);
    engine.frame(0.005f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late", "a.disable",
                                                 "a.destroy"}));
    ASSERT_EQ(o.components().size(), 1u);
    journal.clear();
    engine.frame(0.005f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.update", "b.late"}));
}

namespace {
// A facility that reports the objects the engine tells it about, and can be reached while one ends.
struct WatchingSystem : EngineSystem {
    // Holds copies of the names, because the objects no longer exist when a test reads the list.
    std::vector<std::string> gone;
    void objectDestroyed(Object& o) override { gone.push_back(o.name()); }
};

// Reaches the facility from onDestroy, as a sound or a body leaving its world does.
struct Leaver : Component {
    // When null, the component ends without reporting; otherwise the target receives whether the
    // facility could still be found at that moment.
    bool* saw = nullptr;
    void onDestroy() override {
        if (saw)
            *saw = engine().system<WatchingSystem>() != nullptr;
    }
};
} // namespace

// The engine and its facilities end in either order; components reach the facilities still there.
TEST(EngineTeardown, FacilitiesAndTheEngineEndInEitherOrder) {
    bool saw = false;
    {
        WatchingSystem facility; // made first: outlives the engine
        {
            Engine engine;
            engine.addSystem(facility);
            engine.createObject("ball").addComponent<Leaver>().saw = &saw;
        }
        EXPECT_TRUE(saw) << "the facility is still there while the components end";
        EXPECT_EQ(facility.gone, (std::vector<std::string>{"ball"}));
    }
    // Set to true beforehand, so that false at the end proves onDestroy ran and found no facility.
    saw = true;
    Engine engine;
    {
        WatchingSystem facility; // goes first: leaves the engine
        engine.addSystem(facility);
        engine.createObject("cue").addComponent<Leaver>().saw = &saw;
    }
    EXPECT_EQ(engine.system<WatchingSystem>(), nullptr);
    engine.shutdown(); // reaches no facility that is gone
    EXPECT_FALSE(saw);
}

TEST(EngineTeardown, OneFacilityMayJoinTwoEngines) {
    auto first = std::make_unique<Engine>();
    Engine second;
    WatchingSystem facility;
    first->addSystem(facility);
    second.addSystem(facility);
    first->createObject("a");
    second.createObject("b");
    first.reset();
    EXPECT_EQ(second.system<WatchingSystem>(), &facility) << "still joined to the other engine";
    // Needed explicitly: facility is declared after second and so is destroyed before it, and "b"
    // would not be reported in time for the check.
    second.shutdown();
    EXPECT_EQ(facility.gone, (std::vector<std::string>{"a", "b"}));
}
