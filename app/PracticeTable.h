#pragma once
// The practice table: in a match of one person alone it offers "Try again"
// (the table as it stood before the last shot), a set-up mode in which any
// ball can be dragged to a free place, removed or put back, and positions
// saved and loaded by name (PositionStore).
//
// It lives on an object kept across scene loads, because a table is put
// back by loading the match scene afresh and laying the position out on it:
// every ball, the pocketed ones too, is then a ball of the new table, and the
// referee, the players and the ball rack all start from that position as at
// the start of a practice game (the person to play, no foul, no groups).
#include "app/LayoutFile.h"
#include "app/PracticeLayout.h"
#include "engine/Component.h"
#include "referee/PoolGameScript.h"
#include "table/PoolBall.h"

#include <map>
#include <optional>
#include <string>

namespace eng {
class GameObject;
class TextLabel;
} // namespace eng

namespace Baizen {

class PositionListView;

class PracticeTable : public eng::Component {
  public:
    /// Makes the table's persistent object with its controls (once per engine).
    static PracticeTable* install();

    // --- engine steps ---
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // --- hub handlers ---
    void onFireBall();
    void onButtonClickCBF(std::string buttonID);

    // --- operations (the buttons call these; tests may too) ---
    /// Whether the current scene is a practice match.
    static bool inPractice();
    /// Puts the table back as it stood before the last shot; false when no shot was played yet.
    bool tryAgain();
    /// Enters or leaves set-up; set-up is refused while a shot is under way.
    bool setSetUp(bool on);
    bool inSetUp() const { return m_setUp; }
    /// Moves a ball in set-up to `at` (x, z) if it may stand there.
    bool moveBall(PoolBall* ball, glm::vec2 at);
    /// Takes the picked ball (never the cue ball) off the table.
    bool removePicked();
    /// Puts every ball missing from the table back: one taken off in set-up
    /// where it stood before, any other on its rack spot; the nearest free
    /// place when another ball stands there now.
    bool restoreBalls();
    /// Saves under `name`; `replace` says an existing position of that name may go.
    bool savePosition(const std::string& name, bool replace = true);
    /// Save asks for a name: letters of any language, digits, spaces and a
    /// little punctuation (Backspace takes one back; a character refused
    /// says what is allowed); Enter or Save again saves, asking first when
    /// the name is taken; leaving set-up forgets it.
    void startNaming();
    bool naming() const { return m_naming; }
    const std::string& typedName() const { return m_typedName; }
    /// The name the question "Replace ...?" is asked about, while it is.
    const std::string& replaceAsked() const { return m_replaceAsked; }
    bool loadPosition(const std::string& name);
    /// Lays `layout` out on a fresh table (a scene load: done a frame later).
    void putBack(const Layout& layout);

    PoolBall* picked() const { return m_picked.get(); }
    void pick(PoolBall* ball) { m_picked = ball; }
    const std::string& message() const { return m_message; }
    const std::optional<Layout>& beforeLastShot() const { return m_beforeShot; }
    /// Whether a put-back is still waiting for its new table.
    bool puttingBack() const { return m_pending.has_value(); }
    /// Where the controls stand now.
    const PracticeLayout& layout() const { return m_layout; }
    /// The saved positions' list while it is open.
    PositionListView* loadList() const;

  private:
    void say(const std::string& text);
    void buildControls();
    void showControls(bool practice);
    void showLoadList(bool show);
    void dragWithPointer();
    void blockShooting(bool block);
    bool tableAtRest() const;
    void watchForNewTable();
    void takeTypedName();
    void commitName();
    void stopNaming();
    void showNamePrompt(const std::string& refused = "");
    void askReplace(bool asking);

    std::optional<Layout> m_beforeShot;
    std::optional<Layout> m_pending;
    int m_pendingWait = 0;
    bool m_setUp = false;
    bool m_whiteFoul = false;
    bool m_dragging = false;
    bool m_naming = false;
    std::string m_typedName;
    std::string m_offeredName;  ///< what an empty name saves as, found once a prompt
    std::string m_replaceAsked; ///< the taken name the player is asked about
    /// Where each ball taken off in set-up stood, by number, for Restore.
    std::map<int, glm::vec2> m_removedAt;
    PracticeLayout m_layout;
    eng::Ref<PoolBall> m_picked;
    eng::Ref<PoolGameScript> m_referee;
    std::string m_message;
    eng::GameObject* m_controls = nullptr;
    eng::GameObject* m_setUpControls = nullptr;
    eng::GameObject* m_loadList = nullptr;
    eng::TextLabel* m_messageLabel = nullptr;
    eng::TextLabel* m_setUpCaption = nullptr;
    eng::TextLabel* m_saveCaption = nullptr;
};

} // namespace Baizen
