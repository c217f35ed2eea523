#pragma once
// The saved positions' list as the player moves through it: a window of
// `rows` entries over the whole listing and a highlighted entry inside it.
// Scrolling moves the window and keeps the highlight in it; moving the
// highlight scrolls the window after it.
#include "app/PositionStore.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Baizen {

class PositionList {
  public:
    PositionList() = default;
    explicit PositionList(std::vector<PositionStore::Entry> entries) : m_entries(std::move(entries)) {}

    std::size_t size() const { return m_entries.size(); }
    const std::string& name(std::size_t i) const { return m_entries[i].name; }
    /// How many entries show at once (at least one).
    void setRows(int rows);
    int rows() const { return m_rows; }
    /// The entry in the window's first row, and the highlighted one.
    std::size_t first() const { return m_first; }
    std::size_t highlight() const { return m_highlight; }

    /// Moves the window by `by` entries (positive: toward the oldest).
    void scroll(long by);
    /// Puts the window's first row at `first`, as far as the list goes.
    void scrollTo(long first);
    /// Moves the highlight by `by` entries, the window following.
    void moveHighlight(long by);
    /// Highlights the entry in window row `row`.
    void highlightRow(int row);
    /// "Positions 7-12 of 10001, newest first" and how to move.
    std::string summary() const;

  private:
    long lastFirst() const;
    void keepHighlightShown();

    std::vector<PositionStore::Entry> m_entries;
    int m_rows = 1;
    std::size_t m_first = 0, m_highlight = 0;
};

} // namespace Baizen
