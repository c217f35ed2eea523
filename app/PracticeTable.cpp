#include "app/PracticeTable.h"

#include "app/PositionStore.h"
#include "content/MatchPanels.h"
#include "content/Scenes.h"
#include "content/TableGeometry.h"
#include "core/BaseGameManager.h"
#include "cue/PoolCue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "hud/PoolIcons.h"
#include "hud/ScreenFit.h"
#include "hud/ScreenLayout.h"
#include "hud/TouchButton2.h"

#include "players/HumanPlayer.h"
#include "referee/PoolGameScript.h"
#include "table/PoolBall.h"
#include "table/WhiteBall.h"
#include <cctype>

#include <cmath>

namespace Baizen {
namespace {
// The controls stand in a column at the right edge of the screen, clear of
// the table's middle where the balls are dragged.
constexpr glm::vec2 kRightMiddle{1.0f, 0.5f};
constexpr float kButtonW = 150, kButtonH = 50, kStep = 58;
constexpr int kMostListed = ScreenLayout::kPracticeRows;
const char kListPrefix[] = "Position:";

// A button of the column (0 at the right edge, 1 the saved positions' list
// left of it), placed by the shared layout at every window size.
TouchButton2* columnButton(eng::GameObject* parent, const std::string& id, const std::string& caption,
                           int row, int column = 0) {
    TouchButton2* b = MatchPanels::touchButton(parent, id, caption, kRightMiddle,
                                               {-kButtonW - 10, 120 - row * kStep, kButtonW, kButtonH}, 22);
    eng::GameObject* go = b->gameObject();
    for (eng::GameObject* o : {go, go->findChild("Caption")})
        if (ScreenFit* fit = o ? o->getComponent<ScreenFit>() : nullptr) {
            fit->slot = ScreenFit::Slot::PracticeControl;
            fit->index = row + 100 * column;
            fit->apply();
        }
    b->resize();
    return b;
}

eng::TextLabel* captionOf(TouchButton2* b) {
    eng::GameObject* c = b ? b->gameObject()->findChild("Caption") : nullptr;
    return c ? c->getComponent<eng::TextLabel>() : nullptr;
}

// Where the pointer's ray meets the plane of the balls' centres.
std::optional<glm::vec2> pointerOnTable(glm::vec2 screen) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return std::nullopt;
    eng::Ray ray = cam->screenPointToRay(glm::vec3(screen, 0.0f));
    if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
    float t = (TableGeometry::ballY - ray.origin.y) / ray.direction.y;
    if (t <= 0) return std::nullopt;
    glm::vec3 p = ray.origin + t * ray.direction;
    return glm::vec2(p.x, p.z);
}

glm::vec2 flat(const PoolBall* b) {
    glm::vec3 p = b->gameObject()->position();
    return {p.x, p.z};
}
} // namespace

PracticeTable* PracticeTable::install() {
    if (PracticeTable* t = eng::engine().findObjectOfType<PracticeTable>()) return t;
    eng::engine().beginBuild();
    eng::GameObject* go = eng::engine().createObject("PracticeTable");
    auto* table = go->addComponent<PracticeTable>();
    table->buildControls();
    eng::engine().endBuild(nullptr);
    eng::engine().dontDestroyOnLoad(go);
    table->showControls(false);
    return table;
}

void PracticeTable::buildControls() {
    m_controls = eng::engine().createObject("PracticeControls", gameObject());
    columnButton(m_controls, "TryAgain", "Try again", 0);
    m_setUpCaption = captionOf(columnButton(m_controls, "SetUp", "Set up", 1));
    m_setUpControls = eng::engine().createObject("SetUpControls", m_controls);
    columnButton(m_setUpControls, "RemoveBall", "Remove", 2);
    columnButton(m_setUpControls, "RestoreBalls", "Restore", 3);
    columnButton(m_setUpControls, "SavePosition", "Save", 4);
    columnButton(m_setUpControls, "LoadPosition", "Load", 5);
    m_setUpControls->setActive(false);
    eng::GameObject* msg = eng::engine().createObject("PracticeMessage", m_controls);
    msg->setPosition({0.5f, 0.12f, 0});
    m_messageLabel = msg->addComponent<eng::TextLabel>();
    m_messageLabel->fontSize = 24;
    m_messageLabel->depth = 40;
    auto* fit = msg->addComponent<ScreenFit>();
    fit->ref = {-500, -20, 1000, 40};
    fit->refFont = 24;
}

// --- engine steps ---

void PracticeTable::onEnable() {
    BaseGameManager::onFireBall.add<&PracticeTable::onFireBall>(this);
    BaseGameManager::onButtonPress.add<&PracticeTable::onButtonClickCBF>(this);
}

void PracticeTable::onDisable() {
    eng::Input::setTextEntry(false);
    BaseGameManager::onFireBall.remove<&PracticeTable::onFireBall>(this);
    BaseGameManager::onButtonPress.remove<&PracticeTable::onButtonClickCBF>(this);
}

void PracticeTable::update() {
    watchForNewTable();
    // Paused (or over) the match's panel holds the screen: the controls give way.
    bool practice = inPractice() && eng::Time::timeScale() >= 0.01f;
    showControls(practice);
    if (!practice) return;
    if (m_setUp) dragWithPointer();
    if (m_naming) takeTypedName();
    if (m_messageLabel) m_messageLabel->text = m_message;
}

void PracticeTable::watchForNewTable() {
    PoolGameScript* referee = eng::engine().findObjectOfType<PoolGameScript>();
    if (referee == m_referee.get()) {
        // One whole frame after the new table appeared: its balls, referee and
        // players have all started, as for a --layout run.
        if (m_pending && referee && ++m_pendingWait >= 2) {
            dimIconsOfMissing(*m_pending);
            m_pending->apply();
            m_pending.reset();
            if (m_setUp)
                blockShooting(true);
            else if (PoolCue* cue = PoolCue::poolCue.get())
                cue->requestRotateRPC(); // the guide lines follow the balls laid out
        }
        return;
    }
    // Another table: whatever was picked or remembered belongs to the old one.
    m_referee = referee;
    m_pendingWait = 0;
    m_picked.reset();
    m_dragging = false;
    if (!m_pending) {
        m_beforeShot.reset();
        m_setUp = false;
    }
}

// --- hub handlers ---

void PracticeTable::onFireBall() {
    // Raised as the cue ball takes the strike, before any ball has moved.
    if (inPractice() && !m_setUp) m_beforeShot = Layout::ofTable();
}

void PracticeTable::onButtonClickCBF(std::string id) {
    if (!inPractice()) return;
    if (id == "TryAgain") tryAgain();
    if (id == "SetUp") setSetUp(!m_setUp);
    if (id == "RemoveBall") removePicked();
    if (id == "RestoreBalls") restoreBalls();
    if (id == "SavePosition") {
        if (!m_naming) {
            startNaming();
        } else {
            m_naming = false;
            eng::Input::setTextEntry(false);
            savePosition(m_typedName.empty() ? PositionStore::nextFreeName() : m_typedName);
        }
    }
    if (id == "LoadPosition") showLoadList(!(m_loadList && m_loadList->activeSelf()));
    if (id.rfind(kListPrefix, 0) == 0) {
        showLoadList(false);
        loadPosition(id.substr(sizeof kListPrefix - 1));
    }
}

// --- operations ---

bool PracticeTable::inPractice() {
    int scene = eng::engine().sceneIndex();
    bool matchScene = scene == SceneIndex::EightBall || scene == SceneIndex::NineBall;
    return matchScene && eng::Settings::getInt("nomHumans", 0) == 1 && eng::Settings::getInt("nomAI", 0) == 0;
}

bool PracticeTable::tryAgain() {
    if (!m_beforeShot) {
        say("No shot to try again yet");
        return false;
    }
    putBack(*m_beforeShot);
    say("Try again");
    return true;
}

void PracticeTable::putBack(const Layout& layout) {
    // Kept for the new table, which may be put back again after its own shot.
    std::optional<Layout> before = m_beforeShot;
    m_pending = layout;
    m_pendingWait = 0;
    eng::Time::setTimeScale(1.0f);
    eng::engine().loadScene(eng::engine().sceneIndex());
    m_beforeShot = before;
}

bool PracticeTable::tableAtRest() const {
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>())
        if (b->state() == PoolBall::ROLL) return false;
    PoolCue* cue = PoolCue::poolCue.get();
    return !(cue && cue->state() == PoolCue::ROLL);
}

bool PracticeTable::setSetUp(bool on) {
    if (on == m_setUp) return true;
    if (on && (!tableAtRest() || m_pending)) {
        say("Set up waits until the balls have stopped");
        return false;
    }
    m_setUp = on;
    m_picked.reset();
    m_dragging = false;
    m_naming = false;
    eng::Input::setTextEntry(false);
    blockShooting(on);
    if (!on) showLoadList(false);
    say(on ? "Set up: drag a ball; Remove takes the picked one off" : "");
    return true;
}

void PracticeTable::blockShooting(bool block) {
    // The person's controls stop altogether, the cue is put away and the cue
    // ball's own ball-in-hand drag gives way to the set-up drag.
    for (HumanPlayer* h : eng::engine().findObjectsOfType<HumanPlayer>())
        h->setEnabled(!block);
    if (PoolCue* cue = PoolCue::poolCue.get()) {
        cue->gameObject()->setActive(!block);
        if (!block) cue->requestRotateRPC();
    }
    for (WhiteBall* w : eng::engine().findObjectsOfType<WhiteBall>()) {
        if (block) m_whiteFoul = w->foul;
        w->foul = block ? false : m_whiteFoul;
    }
}

bool PracticeTable::moveBall(PoolBall* ball, glm::vec2 at) {
    if (!m_setUp || !ball) return false;
    std::vector<glm::vec2> others;
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>())
        if (b != ball) others.push_back(flat(b));
    if (!Layout::mayStand(at, others)) return false;
    ball->gameObject()->setPosition({at.x, TableGeometry::ballY, at.y});
    return true;
}

void PracticeTable::dragWithPointer() {
    // The first finger on a touch screen, the mouse elsewhere.
    bool down = eng::Input::getMouseButtonDown(0), held = eng::Input::getMouseButton(0);
    glm::vec2 screen = eng::Input::mousePosition();
    if (eng::Input::touchCount() > 0) {
        const eng::Touch& t = eng::Input::getTouch(0);
        down = t.phase == eng::TouchPhase::Began;
        held = t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled;
        screen = t.position;
    }
    std::optional<glm::vec2> at = pointerOnTable(screen);
    const float columnLeft = ScreenLayout::practiceControl(0, m_loadList ? 1 : 0).x;
    if (down && at && screen.x < columnLeft) {
        // The nearest ball within a finger's width of the pointer.
        PoolBall* best = nullptr;
        float bestD = 2.0f * TableGeometry::ballRadius;
        for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>())
            if (float d = glm::distance(flat(b), *at); d < bestD) {
                best = b;
                bestD = d;
            }
        m_picked = best;
        m_dragging = best != nullptr;
        if (best)
            say(best->ballType == PoolBall::WHITE ? "Cue ball picked"
                                                  : "Ball " + std::to_string(best->ballIndex) + " picked");
    }
    if (!held) m_dragging = false;
    // A place another ball holds, or off the cloth, is refused: the ball
    // stays where it last stood free.
    if (m_dragging && at) moveBall(m_picked.get(), *at);
}

bool PracticeTable::removePicked() {
    PoolBall* b = m_picked.get();
    if (!m_setUp || !b || b->ballType == PoolBall::WHITE) {
        say("Pick an object ball to remove");
        return false;
    }
    say("Ball " + std::to_string(b->ballIndex) + " removed");
    // Dimmed only: a ball taken off by hand deals no group, as a pocketed one would.
    if (PoolIcons* icons = eng::engine().findObjectOfType<PoolIcons>()) icons->PoolIcons::enterPocket(b);
    eng::engine().destroy(b->gameObject());
    m_picked.reset();
    return true;
}

bool PracticeTable::restoreBalls() {
    if (!m_setUp) return false;
    Layout l = Layout::ofTable();
    int top = eng::engine().sceneIndex() == SceneIndex::NineBall ? 9 : 15;
    std::vector<glm::vec2> taken;
    if (l.cueBall) taken.push_back(*l.cueBall);
    for (auto& [n, p] : l.balls)
        taken.push_back(p);
    bool any = false;
    for (int n = 1; n <= top; ++n) {
        if (l.balls.count(n)) continue;
        // Rows of spots down the foot half of the table, the first free one taken.
        for (int k = 0; k < 400; ++k) {
            glm::vec2 spot{(k % 20 - 9.5f) * 2.2f * TableGeometry::ballRadius,
                           TableGeometry::footSpotZ + (k / 20 - 4) * 2.2f * TableGeometry::ballRadius};
            if (Layout::mayStand(spot, taken)) {
                l.balls[n] = spot;
                taken.push_back(spot);
                any = true;
                break;
            }
        }
    }
    if (!any) {
        say("Every ball is on the table");
        return false;
    }
    putBack(l);
    say("Balls put back");
    return true;
}

void PracticeTable::startNaming() {
    m_naming = true;
    eng::Input::setTextEntry(true);
    m_typedName.clear();
    showNamePrompt();
}

void PracticeTable::showNamePrompt() {
    say("Name: " + m_typedName + "_   (type a name, then Enter or Save; none saves as " +
        PositionStore::nextFreeName() + ")");
}

void PracticeTable::takeTypedName() {
    // Only what a file name of the positions' folder may hold is taken, so a
    // typed name can never reach outside it.
    constexpr std::size_t kLongest = 40;
    bool changed = false;
    for (char c : eng::Input::typedText()) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        if (allowed && m_typedName.size() < kLongest) {
            m_typedName += c;
            changed = true;
        }
    }
    if (eng::Input::getKeyDown(eng::Key::Backspace) && !m_typedName.empty()) {
        m_typedName.pop_back();
        changed = true;
    }
    if (eng::Input::getKeyDown(eng::Key::Enter)) {
        m_naming = false;
        eng::Input::setTextEntry(false);
        savePosition(m_typedName.empty() ? PositionStore::nextFreeName() : m_typedName);
        return;
    }
    if (changed) showNamePrompt();
}

bool PracticeTable::savePosition(const std::string& name) {
    std::string error;
    if (!PositionStore::save(name, Layout::ofTable(), error)) {
        say(error);
        return false;
    }
    say("Saved as " + name);
    return true;
}

bool PracticeTable::loadPosition(const std::string& name) {
    Layout l;
    std::string error;
    if (!PositionStore::load(name, eng::engine().sceneIndex() == SceneIndex::NineBall, l, error)) {
        // Nothing on the table changes: the position is only laid out once read whole.
        say("Not loaded: " + error);
        eng::Log::info("practice: " + error);
        return false;
    }
    putBack(l);
    say("Loaded " + name);
    return true;
}

void PracticeTable::dimIconsOfMissing(const Layout& layout) {
    // The rack shows the balls off the table as it shows the pocketed ones.
    PoolIcons* icons = eng::engine().findObjectOfType<PoolIcons>();
    if (!icons) return;
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>())
        if (b->ballType != PoolBall::WHITE && !layout.balls.count(b->ballIndex)) icons->PoolIcons::enterPocket(b);
}

void PracticeTable::say(const std::string& text) {
    m_message = text;
    if (m_messageLabel) m_messageLabel->text = text;
}

void PracticeTable::showControls(bool practice) {
    if (m_controls && m_controls->activeSelf() != practice) m_controls->setActive(practice);
    if (m_setUpControls && m_setUpControls->activeSelf() != m_setUp) m_setUpControls->setActive(m_setUp);
    if (m_setUpCaption) m_setUpCaption->text = m_setUp ? "Done" : "Set up";
}

void PracticeTable::showLoadList(bool show) {
    if (m_loadList) {
        eng::engine().destroy(m_loadList);
        m_loadList = nullptr;
    }
    if (!show) return;
    std::vector<std::string> names = PositionStore::names();
    if (names.empty()) {
        say("No saved positions yet");
        return;
    }
    eng::engine().beginBuild();
    m_loadList = eng::engine().createObject("LoadList", m_controls);
    int row = 0;
    for (const std::string& n : names) {
        if (row == kMostListed) break;
        columnButton(m_loadList, kListPrefix + n, n, row, 1);
        ++row;
    }
    eng::engine().endBuild(nullptr);
    say("Pick a position to load");
}

} // namespace Baizen
