// The engine's frame order, lifecycle, deferred removal, absent references,
// look-ups, templates, scenes and routines.
#include "TestSupport.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class Tracer : public eng::Component {
  public:
    std::string tag;
    void awake() override { trace(tag + ":awake"); }
    void onEnable() override { trace(tag + ":enable"); }
    void start() override { trace(tag + ":start"); }
    void fixedUpdate() override { trace(tag + ":fixed"); }
    void update() override { trace(tag + ":update"); }
    void lateUpdate() override { trace(tag + ":late"); }
    void onGUI() override { trace(tag + ":gui"); }
    void onDisable() override { trace(tag + ":disable"); }
    void onDestroy() override { trace(tag + ":destroy"); }
};

class Waiter : public eng::Component {
  public:
    std::vector<double> wakes;
    eng::Routine waitTwice(float s) {
        co_await eng::seconds(s);
        wakes.push_back(eng::Time::time());
        co_await eng::seconds(s);
        wakes.push_back(eng::Time::time());
    }
};

class EngineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_trace = &log;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        g_trace = nullptr;
    }
    Tracer* tracer(const std::string& tag, eng::GameObject* parent = nullptr) {
        auto* t = engine->createObject(tag, parent)->addComponent<Tracer>();
        t->tag = tag;
        return t;
    }
    std::vector<std::string> log;
};

TEST_F(EngineTest, FrameRunsItsStepsInOrder) {
    // The tag is set after addComponent, so awake and enable trace without it.
    tracer("a");
    log.clear();
    eng::Time::setFixedDeltaTime(1.0f / 120.0f);
    engine->frame(1.0f / 60.0f);
    eng::Time::setFixedDeltaTime(1.0f / 480.0f);
    std::vector<std::string> want{"a:start", "a:fixed", "a:fixed", "a:update", "a:late", "a:gui"};
    EXPECT_EQ(log, want);
}

TEST_F(EngineTest, TemplateComponentsWakeAfterTheWholeTemplateIsBuilt) {
    engine->registerTemplate("Pair", [this] {
        auto* root = engine->createObject("Pair");
        auto* a = root->addComponent<Tracer>();
        a->tag = "root";
        auto* b = engine->createObject("Child", root)->addComponent<Tracer>();
        b->tag = "child";
        trace("built");
        return root;
    });
    auto* obj = engine->instantiate("Pair", {1, 2, 3});
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->position(), glm::vec3(1, 2, 3));
    std::vector<std::string> want{"built", "root:awake", "root:enable", "child:awake", "child:enable"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(engine->instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(EngineTest, RemovalWaitsForTheEndOfTheFrameAndRefsThenReadAbsent) {
    Tracer* t = tracer("gone");
    eng::Ref<Tracer> ref(t);
    eng::Ref<eng::GameObject> objRef(t->gameObject());
    frames(1);
    log.clear();
    engine->destroy(t->gameObject());
    EXPECT_TRUE(ref); // still there for the rest of the frame
    EXPECT_NE(engine->find("gone"), nullptr);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(engine->find("gone"), nullptr);
    // The frame it was queued in still runs it; then disable before destroy.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "gone:gui");
    EXPECT_EQ(log[log.size() - 2], "gone:disable");
    EXPECT_EQ(log.back(), "gone:destroy");
}

TEST_F(EngineTest, DeactivatingAParentDisablesChildrenAndActivatingEnablesThem) {
    Tracer* parent = tracer("p");
    Tracer* child = tracer("c", parent->gameObject());
    frames(1);
    log.clear();
    parent->gameObject()->setActive(false);
    EXPECT_FALSE(child->isActiveAndEnabled());
    EXPECT_EQ(engine->findObjectOfType<Tracer>(), nullptr);
    EXPECT_EQ(engine->find("c"), nullptr);
    parent->gameObject()->setActive(true);
    std::vector<std::string> want{"p:disable", "c:disable", "p:enable", "c:enable"};
    EXPECT_EQ(log, want);
    // A child switched off on its own stays off when the parent comes back.
    child->gameObject()->setActive(false);
    parent->gameObject()->setActive(false);
    parent->gameObject()->setActive(true);
    EXPECT_FALSE(child->isActiveAndEnabled());
}

TEST_F(EngineTest, LookUpsFindActiveComponentsInCreationOrder) {
    Tracer* a = tracer("a");
    Tracer* b = tracer("b");
    Tracer* c = tracer("c", b->gameObject());
    EXPECT_EQ(engine->findObjectOfType<Tracer>(), a);
    EXPECT_EQ(engine->findObjectsOfType<Tracer>(), (std::vector<Tracer*>{a, b, c}));
    EXPECT_EQ(b->gameObject()->getComponentInChildren<Tracer>(), b);
    std::vector<Tracer*> kids;
    b->gameObject()->getComponentsInChildren(kids);
    EXPECT_EQ(kids, (std::vector<Tracer*>{b, c}));
    a->gameObject()->setActive(false);
    EXPECT_EQ(engine->findObjectOfType<Tracer>(), b);
}

TEST_F(EngineTest, RoutinesWaitInScaledGameTimeAndStopWithTheirObject) {
    auto* w = engine->createObject("w")->addComponent<Waiter>();
    frames(1);
    w->startRoutine(w->waitTwice(0.5f));
    frames(20); // 1/3 s
    EXPECT_TRUE(w->wakes.empty());
    eng::Time::setTimeScale(0);
    frames(120);
    EXPECT_TRUE(w->wakes.empty()); // paused game time never reaches the wait
    eng::Time::setTimeScale(1);
    frames(11);
    ASSERT_EQ(w->wakes.size(), 1u);
    EXPECT_GE(w->wakes[0], 0.5);
    w->gameObject()->setActive(false);
    w->gameObject()->setActive(true);
    frames(60);
    EXPECT_EQ(w->wakes.size(), 1u); // deactivation ended the routine
}

TEST_F(EngineTest, ZeroWaitEndsOnTheNextFrame) {
    auto* w = engine->createObject("w")->addComponent<Waiter>();
    frames(1);
    w->startRoutine(w->waitTwice(0.0f));
    EXPECT_TRUE(w->wakes.empty());
    frames(1);
    EXPECT_EQ(w->wakes.size(), 1u);
    frames(1);
    EXPECT_EQ(w->wakes.size(), 2u);
}

TEST_F(EngineTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    engine->registerScene(0, [this] { engine->createObject("InZero"); });
    engine->registerScene(1, [this] { engine->createObject("InOne"); });
    engine->loadSceneNow(0);
    auto* keep = engine->createObject("Keeper");
    engine->dontDestroyOnLoad(keep);
    engine->loadScene(1);
    EXPECT_EQ(engine->sceneIndex(), 0); // not before the end of the frame
    frames(1);
    EXPECT_EQ(engine->sceneIndex(), 1);
    EXPECT_EQ(engine->find("InZero"), nullptr);
    EXPECT_NE(engine->find("InOne"), nullptr);
    EXPECT_EQ(engine->find("Keeper"), keep);
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPose) {
    auto* a = engine->createObject("a");
    a->setPosition({1, 0, 0});
    a->rotateY(90);
    auto* b = engine->createObject("b");
    b->setPosition({1, 0, 1});
    b->setParent(a);
    EXPECT_NEAR(glm::distance(b->position(), glm::vec3(1, 0, 1)), 0.0f, 1e-5f);
    a->setPosition({2, 0, 0});
    EXPECT_NEAR(glm::distance(b->position(), glm::vec3(2, 0, 1)), 0.0f, 1e-5f);
    // +z turned by 90 degrees about y points along +x.
    EXPECT_NEAR(glm::distance(a->forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

} // namespace
