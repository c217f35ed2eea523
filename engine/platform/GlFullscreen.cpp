#include "engine/platform/GlFullscreen.h"

namespace eng {

GlFullscreen::~GlFullscreen() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlFullscreen::init() {
    if (!vao_) glGenVertexArrays(1, &vao_);
}

void GlFullscreen::draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

const char* GlFullscreen::vertexShader() {
    return R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
}

} // namespace eng
