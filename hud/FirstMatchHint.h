#pragma once
// The hint of a player's very first match: the three controls a first shot
// needs (drag to aim, the power slider, the fire button), shown until that
// first shot is fired and never again once it has been (the stored
// "HintSeen"). It stands on the cloth where it hides neither a pocket nor the
// cue ball and its aim: each frame it takes the first of a few places on the
// table view that is clear of both, on the cloth where it can be.
#include "engine/Component.h"
#include "engine/Renderers.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Baizen {

struct LayoutRect;

class FirstMatchHint : public eng::Component {
  public:
    static constexpr const char* kSeenKey = "HintSeen";
    static const std::vector<std::string>& text();

    std::vector<eng::Ref<eng::TextLabel>> lines;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void onFireBall();
    void onGameOver(std::string result);

    /// Whether the hint is on screen now.
    bool showing() const;
    /// The box the lines take now, window pixels (bottom-left origin).
    LayoutRect box() const;

  private:
    bool m_done = false;
    float m_x = 0, m_y = 0, m_w = 0, m_h = 0;

    void dismiss(bool seen);
    void show(bool on);
    void place();
    bool placeLines(const std::vector<std::string>& shown, float widthShare);
    std::vector<glm::vec2> keepClear() const;
    bool onCloth(glm::vec2 screen) const;
};

} // namespace Baizen
