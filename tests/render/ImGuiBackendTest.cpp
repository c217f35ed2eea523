// The game's controls drawn by Dear ImGui into a real offscreen frame.
#include "engine/platform/ImGuiBackend.h"
#include "tests/render/OffscreenGl.h"

#include <imgui.h>

namespace {

class ImGuiBackendTest : public OffscreenGl {
  protected:
    void SetUp() override {
        OffscreenGl::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(gui.init(window.sdlWindow(), window.glContext(), window.glslVersion()));
        window.setEventHook([this](const SDL_Event& e) { gui.processEvent(e); });
    }
    void TearDown() override { gui.shutdown(); }

    /// One frame: black scene, then whatever controls `controls` asks for.
    template <class Controls> void frame(const eng::InputFrame& in, Controls controls) {
        eng::InputFrame polled;
        window.pollEvents(polled);
        gui.setInput(in);
        eng::RenderFrame f;
        f.clearColor = {0, 0, 0, 1};
        f.width = window.drawableWidth();
        f.height = window.drawableHeight();
        renderer.draw(f);
        gui.beginFrame();
        controls();
        gui.endFrame();
        ASSERT_TRUE(renderer.readPixels(pixels, w, h));
    }
    static eng::InputFrame pointer(float x, float yFromTop, bool held) {
        eng::InputFrame in;
        in.mousePosition = {x, float(kHeight) - yFromTop};
        in.mouseHeld = held;
        return in;
    }
    static bool lit(const unsigned char* p) { return p[0] + p[1] + p[2] > 60; }

    eng::ImGuiBackend gui;
    eng::GuiSkin skin;
};

TEST_F(ImGuiBackendTest, PowerSliderIsDrawnInTheVisibleTopOfItsRect) {
    // The game's own rectangle: most of it lies below the screen.
    const eng::GuiRect r{30, float(kHeight) - 50, 250, 300};
    frame(pointer(0, 0, false), [] {});
    EXPECT_EQ(count(lit), 0) << "nothing drawn without controls";
    frame(pointer(0, 0, false), [&] { gui.horizontalSlider(r, 0.5f, 0.0f, 1.0f, &skin); });
    const int y0 = kHeight - 50, y1 = y0 + int(eng::ImGuiBackend::kMaxSliderHeight);
    EXPECT_GT(count(lit, 30, y0, 280, y1), 250 * 20);
    EXPECT_EQ(count(lit, 0, 0, w, y0 - 30), 0) << "nothing above the slider";
    // Filled half in the skin's colour (orange), empty half dark.
    auto orange = [](const unsigned char* p) { return p[0] > 180 && p[1] > 100 && p[1] < 200 && p[2] < 80; };
    EXPECT_GT(count(orange, 40, y0 + 10, 140, y1 - 10), 300);
    EXPECT_EQ(count(orange, 190, y0 + 10, 270, y1 - 10), 0);
}

TEST_F(ImGuiBackendTest, DraggingTheSliderFollowsThePointer) {
    const eng::GuiRect r{20, 100, 200, 30};
    float value = 0.0f;
    auto slider = [&] { value = gui.horizontalSlider(r, value, 0.0f, 10.0f, &skin); };
    frame(pointer(70, 115, false), slider); // hover first, as a real pointer would
    frame(pointer(70, 115, true), slider);
    frame(pointer(170, 115, true), slider);
    EXPECT_NEAR(value, 7.5f, 0.3f);
    frame(pointer(400, 115, true), slider);
    EXPECT_FLOAT_EQ(value, 10.0f) << "clamped to the range";
    frame(pointer(400, 115, false), slider);
    frame(pointer(20, 115, false), slider);
    EXPECT_FLOAT_EQ(value, 10.0f) << "released: moving no longer changes it";
}

TEST_F(ImGuiBackendTest, ButtonClicksOnReleaseInsideIt) {
    const eng::GuiRect r{100, 60, 120, 50};
    bool clicked = false;
    auto button = [&] { clicked = gui.button(r, "FIRE", "", &skin) || clicked; };
    frame(pointer(160, 85, false), button);
    frame(pointer(160, 85, true), button);
    EXPECT_FALSE(clicked) << "pressing alone is not a click";
    EXPECT_GT(count(lit, 100, 60, 220, 110), 120 * 50 / 2);
    frame(pointer(160, 85, false), button);
    EXPECT_TRUE(clicked);

    clicked = false;
    frame(pointer(10, 10, false), button);
    frame(pointer(10, 10, true), button);
    frame(pointer(10, 10, false), button);
    EXPECT_FALSE(clicked) << "a click elsewhere";
}

// Button captions take the letters the labels take: the European alphabets
// from the game's face, and U+FFFD for anything else.
TEST_F(ImGuiBackendTest, CaptionsHaveTheLettersOfTheEuropeanAlphabets) {
    float plain = 0, marked = 0;
    frame(pointer(0, 0, false), [&] {
        const ImFont* font = ImGui::GetFont();
        for (ImWchar c : {0x00E9, 0x00DF, 0x0142, 0x0151, 0x03A9, 0x0416})
            EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << int(c);
        EXPECT_EQ(font->FallbackChar, ImWchar(0xFFFD));
        plain = ImGui::CalcTextSize("eu").x;
        marked = ImGui::CalcTextSize("\xC3\xA9\xC3\xBC").x;
    });
    EXPECT_GT(plain, 0.0f);
    EXPECT_FLOAT_EQ(marked, plain) << "éü: two glyphs as wide as e and u";
}

} // namespace
