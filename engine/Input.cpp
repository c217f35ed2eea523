#include "engine/Input.h"

#include <cstring>

namespace eng {
namespace {
InputFrame g_frame;
RuntimePlatform g_platform = RuntimePlatform::Desktop;
const Touch g_noTouch{};
} // namespace

bool Input::getMouseButtonDown(int b) {
    return b == 0 && g_frame.mouseDown;
}
bool Input::getMouseButton(int b) {
    return b == 0 && g_frame.mouseHeld;
}
bool Input::getMouseButtonUp(int b) {
    return b == 0 && g_frame.mouseUp;
}
glm::vec2 Input::mousePosition() {
    return g_frame.mousePosition;
}
float Input::getAxis(const char* name) {
    if (!std::strcmp(name, "Mouse X")) return g_frame.mouseDelta.x * kAxisPerPixel;
    if (!std::strcmp(name, "Mouse Y")) return g_frame.mouseDelta.y * kAxisPerPixel;
    return 0;
}
glm::vec2 Input::dragDelta() {
    if (g_frame.heldDelta) return *g_frame.heldDelta;
    return g_frame.mouseHeld || g_frame.mouseUp ? g_frame.mouseDelta : glm::vec2(0.0f);
}
float Input::scrollDelta() {
    return g_frame.scroll;
}
float Input::takeScroll() {
    const float steps = g_frame.scroll;
    g_frame.scroll = 0;
    return steps;
}
float Input::pinchDelta() {
    return g_frame.pinch;
}
int Input::touchCount() {
    return int(g_frame.touches.size());
}
const Touch& Input::getTouch(int i) {
    return i >= 0 && i < touchCount() ? g_frame.touches[size_t(i)] : g_noTouch;
}
namespace {
bool g_textEntry = false;
} // namespace
void Input::setTextEntry(bool on) {
    g_textEntry = on;
}
bool Input::textEntryWanted() {
    return g_textEntry;
}
const std::string& Input::typedText() {
    return g_frame.text;
}
bool Input::getKeyDown(Key k) {
    return g_frame.keyDown[int(k)];
}
bool Input::getKey(Key k) {
    return g_frame.keyHeld[int(k)];
}
RuntimePlatform Input::platform() {
    return g_platform;
}
void Input::setPlatform(RuntimePlatform p) {
    g_platform = p;
}
void Input::setFrame(const InputFrame& f) {
    g_frame = f;
}
const InputFrame& Input::frame() {
    return g_frame;
}
} // namespace eng
