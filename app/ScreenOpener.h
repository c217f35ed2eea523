#pragma once
// Opens the screen the command line asks for, by the paths a player takes to
// it, so that a screenshot can show any of them: the menu; its set-up panel,
// reached by the game's button; a match, launched as the menu launches one;
// the match paused by its pause button; or the end of a match, played there
// by one shot through the physics.
#include "app/Options.h"

#include <string>

namespace eng {
class Engine;
class GameObject;
} // namespace eng

namespace Baizen {

class ScreenOpener {
  public:
    /// The screen a run opens: Options::screen, or as before it existed
    /// ("match" with --game, else "menu").
    static std::string screenOf(const Options& options);

    /// Opens it on an engine whose scenes are registered and whose run's
    /// loader exists. For "end" the match is played to its result first,
    /// frame after frame; false with the reason when it did not end.
    static bool open(eng::Engine& engine, const Options& options, std::string& error);

  private:
    static bool openSetUp(eng::Engine& engine, bool nineBall, std::string& error);
    static bool pauseTheMatch(eng::Engine& engine, std::string& error);
    /// Plays player 1's deciding shot, kept across the match's load.
    static eng::GameObject* endShotDriver(eng::Engine& engine);
    static bool playToTheEnd(eng::Engine& engine, bool nineBall, std::string& error);
};

} // namespace Baizen
