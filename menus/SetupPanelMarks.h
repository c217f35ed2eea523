#pragma once
// The set-up panel tells the truth about the stored choices every frame: its
// title names the chosen game ("GameType") and the opponent button of the
// stored "Enemy" is drawn as chosen, whichever control (or an earlier run)
// stored it. The line naming the computer's level shows only while the
// computer is the chosen opponent.
#include "engine/Component.h"

#include <vector>

namespace eng {
class TextLabel;
class UiButton;
} // namespace eng

namespace Baizen {

class SetupPanelMarks : public eng::Component {
  public:
    eng::Ref<eng::TextLabel> gameTitle;           ///< the panel's title
    std::vector<eng::Ref<eng::UiButton>> choices; ///< one button per "Enemy" value
    eng::Ref<eng::TextLabel> levelLine;           ///< the computer's level, under the choices
    static constexpr int kComputer = 1;           ///< the "Enemy" value of the computer

    void start() override { mark(); }
    void update() override { mark(); }
    /// Applies the stored choices now.
    void mark();

    /// What the title says for a stored "GameType".
    static const char* gameName(int gameType);
};

} // namespace Baizen
