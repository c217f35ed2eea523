#include "engine/Time.h"

namespace eng {
namespace {
// The physics finds every contact at its exact time inside a step, so the
// step only sets how often the game sees the balls: 1/120 s gives a 60 or
// 120 Hz screen the same number of steps every frame.
struct Clock {
    float dt = 0, unscaledDt = 0, fixedDt = 1.0f / 120.0f, scale = 1;
    double time = 0, real = 0;
    long long frames = 0;
    bool inFixed = false;
};
Clock& clock() {
    static Clock c;
    return c;
}
} // namespace

float Time::deltaTime() {
    return clock().inFixed ? clock().fixedDt : clock().dt;
}
float Time::fixedDeltaTime() {
    return clock().fixedDt;
}
double Time::time() {
    return clock().time;
}
double Time::realtimeSinceStartup() {
    return clock().real;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDt;
}
float Time::timeScale() {
    return clock().scale;
}
void Time::setTimeScale(float s) {
    clock().scale = s < 0 ? 0 : s;
}
long long Time::frameCount() {
    return clock().frames;
}

void Time::beginFrame(float realDt) {
    Clock& c = clock();
    c.unscaledDt = realDt;
    c.dt = realDt * c.scale;
    c.time += c.dt;
    c.real += realDt;
    ++c.frames;
}
void Time::reset() {
    float fixed = clock().fixedDt;
    clock() = Clock{};
    clock().fixedDt = fixed;
}
void Time::setInFixedStep(bool inStep) {
    clock().inFixed = inStep;
}
void Time::setFixedDeltaTime(float dt) {
    clock().fixedDt = dt;
}
} // namespace eng
