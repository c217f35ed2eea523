#include "menus/SetupPanelMarks.h"

#include "engine/Renderers.h"
#include "engine/Settings.h"
#include "engine/UiButton.h"

namespace Baizen {

void SetupPanelMarks::mark() {
    // Read as the controllers read them, so the marks never disagree with
    // what "Start" is about to use.
    if (eng::TextLabel* title = gameTitle.get())
        title->text = gameName(eng::Settings::getInt("GameType", 0, 0, 1));
    const int enemy = eng::Settings::getInt("Enemy", 0, 0, 2);
    for (size_t i = 0; i < choices.size(); ++i)
        if (eng::UiButton* b = choices[i].get()) b->selected = int(i) == enemy;
    if (eng::TextLabel* line = levelLine.get()) line->gameObject()->setActive(enemy == kComputer);
}

const char* SetupPanelMarks::gameName(int gameType) {
    return gameType == 1 ? "9 Ball match" : "8 Ball match";
}

} // namespace Baizen
