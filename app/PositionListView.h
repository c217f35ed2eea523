#pragma once
// The saved positions' list on the practice table's screen: a few rows
// beside the practice controls over a listing of any length, newest first.
// The wheel over the list, a drag on it, Up/Down, PageUp/PageDown and
// Home/End move through it; a tap (press and release without moving) or
// Enter on the highlighted row loads that position, through the hub as a
// button "Position:NAME".
#include "app/PositionList.h"
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace eng {
class ScreenQuad;
class TextLabel;
} // namespace eng

namespace Baizen {

class PracticeLayout;

class PositionListView : public eng::Component {
  public:
    static constexpr const char* kPrefix = "Position:";
    /// Entries one wheel step moves.
    static constexpr int kWheelRows = 3;

    /// Builds the list's rows on `go` over `list`, placed by `layout`.
    void build(PositionList list, const PracticeLayout* layout);
    /// This frame's wheel, keys and pointer. Called before the camera's
    /// update, so a wheel step over the list zooms nothing.
    void steer();
    const PositionList& list() const { return m_list; }

  private:
    struct Row {
        eng::ScreenQuad* face = nullptr;
        eng::TextLabel* caption = nullptr;
        eng::GameObject* object = nullptr;
    };
    struct Press {
        glm::vec2 at{0.0f};
        std::size_t first = 0;
        int row = -1;
        bool dragged = false;
    };
    void steerPointer();
    void steerKeys();
    int rowAt(glm::vec2 p) const;
    void pick(std::size_t entry);
    void show();

    PositionList m_list;
    const PracticeLayout* m_layout = nullptr;
    std::vector<Row> m_rows;
    std::optional<Press> m_press;
    glm::vec4 m_faceColour{1.0f};
};

} // namespace Baizen
