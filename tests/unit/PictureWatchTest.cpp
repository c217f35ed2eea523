// What counts as a new picture for the window: any change to the described
// frame, the GUI's controls, or the pictures and meshes drawn by name; and
// nothing else.
#include "app/PictureWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills each list the cases index, so element 0 exists in meshes, lines, quads and texts. Each
// call builds a fresh frame, so two results agree in content but share no vectors.
eng::RenderFrame tableFrame() {
    eng::RenderFrame f;
    eng::MeshDraw ball;
    ball.shape = eng::MeshShape::Sphere;
    ball.model[3] = glm::vec4(0.1f, 0.03f, 0.2f, 1.0f);
    ball.material.texture = "ball1";
    f.meshes.push_back(ball);
    f.lines.push_back({{glm::vec3(0), glm::vec3(0, 0, 1)}, glm::vec4(1), glm::vec4(1), 0.01f, 0.01f});
    f.quads.push_back({10, 10, 64, 64, "GUI/GUI_ball01", glm::vec4(1), 0});
    f.texts.push_back({"Player 1 turn!", 640, 600, 32, glm::vec4(1), eng::TextDraw::Align::Center, 0});
    return f;
}

// A shift of one millionth counts as much as a cleared list, so the comparison has to be exact
// rather than within a tolerance.
TEST(PictureWatch, OnlyAChangedPictureIsDrawnAgain) {
    struct Case {
        const char* what;
        std::function<void(eng::RenderFrame&, std::vector<unsigned char>&)> change;
    } cases[] = {
        {"a ball moved a hair", [](eng::RenderFrame& f, auto&) { f.meshes[0].model[3].x += 1e-6f; }},
        {"the camera turned", [](eng::RenderFrame& f, auto&) { f.view[0][2] = 0.001f; }},
        {"a button's tint", [](eng::RenderFrame& f, auto&) { f.quads[0].tint.a = 0.9f; }},
        {"a banner's text", [](eng::RenderFrame& f, auto&) { f.texts[0].text = "Computer turn!"; }},
        {"the aim line", [](eng::RenderFrame& f, auto&) { f.lines[0].points[1].x = 0.01f; }},
        {"a ball gone", [](eng::RenderFrame& f, auto&) { f.meshes.clear(); }},
        {"the quality", [](eng::RenderFrame& f, auto&) { f.quality = 0; }},
        {"the window size", [](eng::RenderFrame& f, auto&) { f.width = 1920; }},
        {"the GUI's slider", [](eng::RenderFrame&, auto& c) { c.back() ^= 1; }},
        {"a picture repainted under its name",
         [](eng::RenderFrame&, auto&) {
             // Nothing in tableFrame uses this name, and neither the frame nor the controls
             // change. The watch still has to report a new picture, so it can't go by the names a
             // frame mentions.
             eng::Textures::put("PictureWatchTest/ball", std::make_shared<eng::Image>());
         }},
        {"a mesh rebuilt under its name",
         [](eng::RenderFrame&, auto&) {
             eng::Meshes::put("PictureWatchTest/rails", std::make_shared<eng::Mesh>());
         }},
    };
    for (const Case& c : cases) {
        // A new watch per case starts with nothing drawn, and its drawn call comes after any put
        // an earlier case made, so those leftovers can't make a later case pass.
        Baizen::PictureWatch watch;
        std::vector<unsigned char> controls{1, 2, 3};
        EXPECT_TRUE(watch.changed(tableFrame(), controls)) << "nothing drawn yet";
        watch.drawn(tableFrame(), controls);
        std::vector<unsigned char> same{1, 2, 3};
        EXPECT_FALSE(watch.changed(tableFrame(), same)) << c.what << ": the same picture again";
        eng::RenderFrame next = tableFrame();
        // The slider case turns the last control byte from 3 to 2 here, so same no longer matches
        // what was drawn.
        c.change(next, same);
        EXPECT_TRUE(watch.changed(next, same)) << c.what;
    }
}

} // namespace
