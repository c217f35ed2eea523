// The physics queries the aim, the computer player and ball in hand rely on.
#include "TestSupport.h"

#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

namespace {
class PhysicsQueryTest : public EngineFixture {
  protected:
    // Built like a template, so the collider wakes with its radius set.
    eng::GameObject* sphere(const char* name, glm::vec3 p, float r, int layer = 0) {
        engine->beginBuild();
        auto* o = engine->createObject(name);
        o->setPosition(p);
        o->layer = layer;
        o->addComponent<eng::SphereCollider>()->radius = r;
        engine->endBuild(o);
        return o;
    }
};

TEST_F(PhysicsQueryTest, SphereSweepIgnoresWhatItOverlapsAtItsStartAndReportsPointAndNormal) {
    sphere("Start", {0, 0, 0.01f}, 0.03f); // overlapping the start: not struck
    sphere("Ahead", {0, 0, 1.0f}, 0.03f);
    auto hit = eng::Physics::sphereCast({0, 0, 0}, 0.03f, {0, 0, 1}, 10.0f, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Ahead");
    EXPECT_NEAR(hit->point.z, 0.97f, 1e-3f);
    EXPECT_NEAR(hit->distance, 0.94f, 1e-3f);
    EXPECT_NEAR(std::abs(hit->normal.z), 1.0f, 1e-3f);
    // Masked out, the ball ahead is not seen either.
    EXPECT_FALSE(eng::Physics::sphereCast({0, 0, 0}, 0.03f, {0, 0, 1}, 10.0f, 1u << 5));
}

TEST_F(PhysicsQueryTest, SweepAllCollectsEveryHitIncludingThoseAtTheStart) {
    sphere("A", {0, 0, 0.01f}, 0.03f, 8);
    sphere("B", {0, 0, 0.5f}, 0.03f, 8);
    sphere("C", {0.2f, 0, 0.5f}, 0.03f, 8); // off the path
    sphere("D", {0, 0, 0.8f}, 0.03f, 9);    // other layer
    auto hits = eng::Physics::sphereCastAll({0, 0, 0}, 0.03f, {0, 0, 1}, 1.0f, 1u << 8);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "A");
    EXPECT_EQ(hits[1].gameObject->name(), "B");
    // A sweep that goes nowhere still touches what it starts inside.
    auto still = eng::Physics::sphereCastAll({0, 0, 0}, 0.03f, {0, 0, 0}, 0.0f, 1u << 8);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].gameObject->name(), "A");
}

TEST_F(PhysicsQueryTest, OverlapAndRayCastSeeMovedObjectsBeforeAnyStep) {
    auto* o = sphere("Mover", {5, 0, 0}, 0.03f);
    o->setPosition({0, 0, 0});
    EXPECT_TRUE(eng::Physics::checkSphere({0.05f, 0, 0}, 0.03f, ~0u));
    EXPECT_FALSE(eng::Physics::checkSphere({0.07f, 0, 0}, 0.03f, ~0u)); // apart, not touching
    auto ray = eng::Physics::raycast({0, 1, 0}, {0, -1, 0}, 5, ~0u);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->point.y, 0.03f, 1e-4f);
}

// Held, let go and held again, the ball stays in the world the queries see.
TEST_F(PhysicsQueryTest, SwitchingKinematicKeepsTheBodyInTheWorld) {
    engine->beginBuild();
    auto* ball = engine->createObject("Ball");
    ball->setPosition({0, 0.03f, 0});
    auto* rb = ball->addComponent<eng::Rigidbody>();
    rb->setKinematic(true);
    ball->addComponent<eng::SphereCollider>()->radius = 0.03f;
    engine->endBuild(ball);
    rb->setVelocity({1, 0, 0});
    frames(30);
    EXPECT_EQ(ball->position(), glm::vec3(0, 0.03f, 0)); // kinematic: it does not move by itself
    rb->setKinematic(false);
    rb->setVelocity({1, 0, 0});
    frames(30);
    const float x = ball->position().x;
    EXPECT_GT(x, 0.3f) << "let go, it rolls";
    EXPECT_TRUE(eng::Physics::checkSphere({x, 0.03f, 0}, 0.01f, ~0u)) << "and the queries see it there";
    rb->setKinematic(true);
    ball->setPosition({1, 0.03f, 0.5f});
    frames(10);
    EXPECT_EQ(ball->position(), glm::vec3(1, 0.03f, 0.5f)) << "held again where it was put";
    EXPECT_TRUE(eng::Physics::checkSphere({1, 0.03f, 0.5f}, 0.01f, ~0u));
}
} // namespace
