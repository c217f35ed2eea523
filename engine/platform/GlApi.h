#pragma once
// The OpenGL API the renderer calls: desktop GL or OpenGL ES through libepoxy
// on a desktop; in the browser WebGL 2, which is OpenGL ES 3.0, through the
// GLES 3 headers. Every GL file includes this, never a GL header of its own.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten/html5.h>
// Desktop GL's names that the renderer uses only behind glIsDesktop().
#ifndef GL_DEPTH_COMPONENT32
#define GL_DEPTH_COMPONENT32 0x81A7
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#else
#include <epoxy/gl.h>
#endif

namespace eng {

/// Whether a GL context is current on this thread.
inline bool glContextCurrent() {
#ifdef __EMSCRIPTEN__
    return emscripten_webgl_get_current_context() != 0;
#else
    return epoxy_gl_version() != 0;
#endif
}

/// Whether the current context is desktop GL (else OpenGL ES or WebGL).
inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

} // namespace eng
