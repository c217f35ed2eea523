#pragma once
// Engine clock. Game time and the frame duration are scaled by the time scale;
// physics runs fixed steps on scaled time, so a time scale of 0 runs none.
namespace eng {

class Time {
  public:
    /// Scaled duration of the current frame in seconds.
    static float deltaTime();
    /// Duration of one physics step (fixed).
    static float fixedDeltaTime();
    /// Scaled game time since the engine started.
    static double time();
    /// Real seconds since start-up, independent of the time scale.
    static double realtimeSinceStartup();
    /// Real duration of the current frame.
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float s);
    static long long frameCount();

    /// Engine use: begins a frame of the given real duration.
    static void beginFrame(float realDt);
    static void reset();
    /// Engine use: while physics steps run, deltaTime reads the step.
    static void setInFixedStep(bool inStep);
    static void setFixedDeltaTime(float dt);
};

} // namespace eng
