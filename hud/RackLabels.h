#pragma once
// The line under the ball icon rack that says whose balls are whose and who
// is to shoot. In 8-ball each half of the rack carries its owner's name and
// group ("Open table" until the first group ball drops), the half of the
// player in turn marked and lit; the moment the groups are set they are
// announced once on the banner as well. In 9-ball, where the rack has no
// halves, one tag under the row names the player to shoot and the ball on.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {
class TextLabel;
}

namespace Baizen {

class BasePlayer;
class PoolBall;
class TitleCard;

class RackLabels : public eng::Component {
  public:
    /// Player 0's label (under the left-hand block; the 9-ball tag) and
    /// player 1's (under the right-hand block; unused in 9-ball).
    eng::Ref<eng::TextLabel> left, right;
    /// Where the groups are announced once.
    eng::Ref<TitleCard> banner;

    /// The label of the player in turn is lit; the other waits in grey.
    static constexpr glm::vec4 kTurnColor{1.0f, 0.84f, 0.32f, 1.0f};
    static constexpr glm::vec4 kWaitColor{0.82f, 0.84f, 0.88f, 0.9f};

    void onEnable() override;
    void onDisable() override;
    /// After the players and the rack have taken the frame's events.
    void lateUpdate() override;

    void onSetStripesOrSolids(int playerIndex, bool greater8);

    /// The forms of player `index`'s label, longest first, down to a cut
    /// name: the label shows the first that fits its half (none: no player).
    std::vector<std::string> labelForms(int index) const;
    /// What player `index`'s label reads in a window wide enough.
    std::string labelText(int index) const;
    /// "Player 1: solids — Computer: stripes", or "" before the groups.
    std::string groupsText() const;
    /// The ball on in 9-ball: the lowest object ball on the table (0: none).
    static int ballOn();
    /// That ball in a 9-ball match (nullptr in 8-ball or with none left).
    static PoolBall* ballOnBall();

  private:
    bool m_announce = false, m_announced = false;

    bool nineBall() const;
    static BasePlayer* player(int index);
    static PoolBall* lowestBall();
    /// The first of `forms` that fits that half readably (else the last).
    static size_t fitting(int half, const std::vector<std::string>& forms);
    /// Shows player `index`'s label in `half`: the first form that fits,
    /// never one before form `least`.
    void place(eng::TextLabel* label, int half, int index, size_t least);
};

} // namespace Baizen
