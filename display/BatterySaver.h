#pragma once
// The battery saver: the player's choice, stored under the int setting
// "BatterySaver" (1 on; absent or 0 off), to hold the game to 30 frames a
// second whatever rate the scene asks for.
namespace Baizen {

class BatterySaver {
  public:
    BatterySaver() = delete;

    static constexpr const char* kKey = "BatterySaver";
    static constexpr int kFrameRate = 30;

    /// Whether the stored choice is on.
    static bool on();
    /// Stores the choice and applies it at once.
    static void set(bool on);
    static void toggle() { set(!on()); }
    /// Applies the stored choice: the frame-rate cap, or none.
    static void apply();
};

} // namespace Baizen
