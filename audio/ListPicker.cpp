#include "audio/ListPicker.h"

#include "engine/Random.h"

#include <cstddef>

void ListPicker::init(int count) {
    m_count = count;
    m_inUse.assign(std::size_t(count > 0 ? count : 0), false);
    reset();
}

void ListPicker::reset() {
    m_listCount = m_count - 1;
    m_inUse.assign(m_inUse.size(), false);
}

int ListPicker::pickRandomIndex() {
    if (m_count < 1) return -1;
    for (;;) {
        const int s = selectIndex(eng::Random::range(0, m_listCount));
        --m_listCount;
        if (s != -1) return s;
        reset();
    }
}

int ListPicker::selectIndex(int index) {
    int free = 0;
    for (std::size_t i = 0; i < m_inUse.size(); ++i) {
        if (m_inUse[i]) continue;
        if (free == index) {
            m_inUse[i] = true;
            return int(i);
        }
        ++free;
    }
    return -1;
}
