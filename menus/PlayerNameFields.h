#pragma once
// The set-up panel's name fields: a button per person ("Player 1: Anna"),
// shown for the people the chosen opponent seats (one, or two for "2
// Players"). A click starts typing into it (the touch keyboard comes up);
// Enter or a click on it again keeps the name, Escape or leaving the panel
// drops what was typed. Only what a name may hold is taken; a name left empty
// goes back to the seat's own ("Player 2").
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace eng {
class UiButton;
}

namespace Baizen {

class PlayerNameFields : public eng::Component {
  public:
    /// The "Enemy" choice that seats two people.
    static constexpr int kTwoPeople = 2;

    eng::Ref<eng::UiButton> fields[2];

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// A click on field `index`: starts typing into it, or keeps the name.
    void press(int index);
    /// The field being typed into (-1: none) and what it holds so far.
    int editing() const { return m_editing; }
    const std::string& typed() const { return m_typed; }

  private:
    int m_editing = -1;
    std::string m_typed;

    void take();
    void finish(bool keep);
    void refresh();
};

} // namespace Baizen
