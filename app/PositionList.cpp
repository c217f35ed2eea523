#include "app/PositionList.h"

#include <algorithm>

namespace Baizen {

void PositionList::setRows(int rows) {
    m_rows = std::max(rows, 1);
    scrollTo(long(m_first));
}

long PositionList::lastFirst() const {
    return std::max(long(m_entries.size()) - long(m_rows), 0L);
}

void PositionList::keepHighlightShown() {
    if (m_entries.empty()) return;
    m_highlight = std::clamp(m_highlight, m_first, m_first + std::size_t(m_rows) - 1);
    m_highlight = std::min(m_highlight, m_entries.size() - 1);
}

void PositionList::scroll(long by) {
    scrollTo(long(m_first) + by);
}

void PositionList::scrollTo(long first) {
    m_first = std::size_t(std::clamp(first, 0L, lastFirst()));
    keepHighlightShown();
}

void PositionList::moveHighlight(long by) {
    if (m_entries.empty()) return;
    const long last = long(m_entries.size()) - 1;
    m_highlight = std::size_t(std::clamp(long(m_highlight) + by, 0L, last));
    if (m_highlight < m_first) m_first = m_highlight;
    if (m_highlight >= m_first + std::size_t(m_rows)) m_first = m_highlight + 1 - std::size_t(m_rows);
}

void PositionList::highlightRow(int row) {
    if (m_entries.empty()) return;
    m_highlight = std::min(m_first + std::size_t(std::clamp(row, 0, m_rows - 1)), m_entries.size() - 1);
}

std::string PositionList::summary() const {
    if (m_entries.empty()) return "No saved positions yet";
    const std::size_t last = std::min(m_first + std::size_t(m_rows), m_entries.size());
    std::string s = "Positions " + std::to_string(m_first + 1) + "-" + std::to_string(last) + " of " +
                    std::to_string(m_entries.size()) + ", newest first";
    if (m_entries.size() > std::size_t(m_rows)) s += ": wheel, drag or Up/Down/PgUp/PgDn";
    return s;
}

} // namespace Baizen
