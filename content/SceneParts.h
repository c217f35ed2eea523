#pragma once
// The menu scene and the screen parts of the match scenes.
namespace Baizen {

/// Scene 0: the loader, the table behind the menu with its computer match,
/// and (with a screen) the menu panels, music and display set-up.
void buildMenuScene(bool withScreen);

/// Banner, icon rack, buttons, panels, sound and display of a match scene.
void addMatchScreen(bool nineBall);

} // namespace Baizen
