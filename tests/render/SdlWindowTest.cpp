// Input collected by the real window from SDL events.
#include "engine/platform/SdlWindow.h"
#include "tests/render/SdlEvents.h"

#include <gtest/gtest.h>

namespace {

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!window.open("baizen input test", 200, 100, false))
            GTEST_SKIP() << "no window could be opened: " << window.lastError();
        poll(); // drain the window's own start-up events
    }
    eng::InputFrame poll() {
        eng::InputFrame f;
        window.pollEvents(f);
        return f;
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void mouse(Uint32 type, int x, int y) { push(mouseEvent(type, x, y)); }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) { push(fingerEvent(type, id, x, y)); }
    static void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
    }

    eng::SdlWindow window;
};

TEST_F(SdlWindowTest, MouseUsesBottomLeftPixelsWithEdgesAndDeltas) {
    ASSERT_EQ(window.drawableHeight(), 100);
    mouse(SDL_MOUSEMOTION, 20, 10);
    eng::InputFrame f = poll();
    EXPECT_EQ(f.mousePosition, glm::vec2(20, 90));
    EXPECT_FALSE(f.mouseHeld);

    mouse(SDL_MOUSEBUTTONDOWN, 30, 10);
    f = poll();
    EXPECT_TRUE(f.mouseDown && f.mouseHeld && !f.mouseUp);
    EXPECT_EQ(f.mouseDelta, glm::vec2(10, 0));

    mouse(SDL_MOUSEMOTION, 30, 40);
    f = poll();
    EXPECT_TRUE(f.mouseHeld && !f.mouseDown);
    EXPECT_EQ(f.mouseDelta, glm::vec2(0, -30));

    mouse(SDL_MOUSEBUTTONUP, 30, 40);
    f = poll();
    EXPECT_TRUE(f.mouseUp && !f.mouseHeld);
    f = poll();
    EXPECT_FALSE(f.mouseUp || f.mouseDown);
    EXPECT_EQ(f.mouseDelta, glm::vec2(0, 0));

    // A click inside one frame still reports both edges.
    mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    mouse(SDL_MOUSEBUTTONUP, 30, 40);
    f = poll();
    EXPECT_TRUE(f.mouseDown && f.mouseUp && !f.mouseHeld);
}

// A drag's movement is what the pointer moved while the button was down,
// event by event, however many of them one frame takes in.
TEST_F(SdlWindowTest, HeldMovementLeavesOutWhatCameBeforeThePressAndAfterTheRelease) {
    mouse(SDL_MOUSEMOTION, 20, 50);
    eng::InputFrame f = poll();
    EXPECT_EQ(f.heldDelta, glm::vec2(0, 0)) << "not held";

    // All in one frame: 10 free, the press, 60 and 30 held, the release, 25 free.
    mouse(SDL_MOUSEMOTION, 30, 50);
    mouse(SDL_MOUSEBUTTONDOWN, 30, 50);
    mouse(SDL_MOUSEMOTION, 90, 50);
    mouse(SDL_MOUSEMOTION, 120, 40);
    mouse(SDL_MOUSEBUTTONUP, 120, 40);
    mouse(SDL_MOUSEMOTION, 145, 40);
    f = poll();
    EXPECT_TRUE(f.mouseDown && f.mouseUp && !f.mouseHeld);
    ASSERT_TRUE(f.heldDelta.has_value());
    EXPECT_EQ(*f.heldDelta, glm::vec2(90, 10));
    EXPECT_EQ(f.mouseDelta, glm::vec2(125, 10));

    // Held across frames: each frame's own part; a jump to the release point counts.
    mouse(SDL_MOUSEBUTTONDOWN, 145, 40);
    EXPECT_EQ(*poll().heldDelta, glm::vec2(0, 0));
    mouse(SDL_MOUSEMOTION, 150, 40);
    EXPECT_EQ(*poll().heldDelta, glm::vec2(5, 0));
    EXPECT_EQ(*poll().heldDelta, glm::vec2(0, 0)) << "a frame without events";
    mouse(SDL_MOUSEBUTTONUP, 160, 40);
    EXPECT_EQ(*poll().heldDelta, glm::vec2(10, 0));
}

TEST_F(SdlWindowTest, FingersGoThroughThePhasesOfATouch) {
    struct Step {
        Uint32 type; // 0: no event this frame
        float x, y;
        eng::TouchPhase phase;
    };
    const Step steps[] = {
        {SDL_FINGERDOWN, 0.5f, 0.5f, eng::TouchPhase::Began},
        {0, 0, 0, eng::TouchPhase::Stationary},
        {SDL_FINGERMOTION, 0.6f, 0.25f, eng::TouchPhase::Moved},
        {SDL_FINGERUP, 0.6f, 0.25f, eng::TouchPhase::Ended},
    };
    for (const Step& s : steps) {
        if (s.type) finger(s.type, 7, s.x, s.y);
        eng::InputFrame f = poll();
        ASSERT_EQ(f.touches.size(), 1u);
        EXPECT_EQ(f.touches[0].phase, s.phase);
        EXPECT_EQ(f.touches[0].fingerId, 0);
        if (s.phase == eng::TouchPhase::Moved) {
            EXPECT_NEAR(f.touches[0].position.x, 120.0f, 1e-3f);
            EXPECT_NEAR(f.touches[0].position.y, 75.0f, 1e-3f);
            EXPECT_NEAR(f.touches[0].deltaPosition.x, 20.0f, 1e-3f);
            EXPECT_NEAR(f.touches[0].deltaPosition.y, 25.0f, 1e-3f);
        }
    }
    EXPECT_TRUE(poll().touches.empty()) << "ended touches are gone the frame after";

    // A tap within one frame is seen to begin, then to end.
    finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 9, 0.1f, 0.1f);
    eng::InputFrame f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, eng::TouchPhase::Began);
    f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, eng::TouchPhase::Ended);
}

TEST_F(SdlWindowTest, KeysQuitAndTheEventHook) {
    int hooked = 0;
    window.setEventHook([&](const SDL_Event&) { ++hooked; });
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_a);
    eng::InputFrame f = poll();
    const int space = int(eng::Key::Space), esc = int(eng::Key::Escape);
    EXPECT_TRUE(f.keyDown[space] && f.keyHeld[space]);
    EXPECT_EQ(hooked, 2) << "every event reaches the hook, wanted or not";
    f = poll();
    EXPECT_TRUE(!f.keyDown[space] && f.keyHeld[space]);
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    f = poll();
    EXPECT_FALSE(f.keyHeld[space]);
    EXPECT_TRUE(f.keyDown[esc]);
    EXPECT_TRUE(f.quitRequested);
}

TEST_F(SdlWindowTest, ResizeUpdatesTheDrawableSize) {
    window.setSize(300, 150);
    EXPECT_EQ(window.drawableWidth(), 300);
    EXPECT_EQ(window.drawableHeight(), 150);
    window.setFullscreen(true);
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_GT(window.drawableWidth(), 0);
    window.setFullscreen(false);
    EXPECT_FALSE(window.isFullscreen());
}

} // namespace
