#pragma once
// Carries out a launch from the menu: stores the player counts for the
// spawner of the next scene and loads it. Lives for the whole run, across
// scene loads. The menu scene brings a loader each time it is loaded, so a
// later one removes itself at start and the first one keeps serving: one
// launch, one scene load, however often the menu was shown.
#include "engine/Component.h"

namespace Baizen {

class LevelLoader : public eng::Component {
  public:
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void connect(bool offlineMode, int levelToLoad, int nomHumans, int nomAI);

    /// The loader kept for the run, if any.
    static LevelLoader* instance();
    /// Creates the run's loader on an object of its own, kept across loads
    /// from now on (not only from its start), so a launch in the next frame finds it.
    static LevelLoader* createForRun();

  private:
    void removeSelf();
};

} // namespace Baizen
