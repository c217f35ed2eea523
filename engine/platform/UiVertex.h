#pragma once
// Vertex of screen-space drawing: pixels with the origin at the bottom-left.
namespace eng {
struct UiVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};
} // namespace eng
