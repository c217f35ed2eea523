#pragma once
// Hands out 0..n-1 in random order, each once per cycle. The draw never
// reaches the highest free slot while another is free, so the last index
// always closes a cycle and can never open the next: no repeat across cycles.
#include <vector>

class ListPicker {
  private:
    int m_listCount = -1;
    std::vector<bool> m_inUse;
    int m_count = 0;

  public:
    explicit ListPicker(int count = 0) { init(count); }

    void init(int count);
    void reset();
    /// The next index, or -1 when there are none to hand out.
    int pickRandomIndex();

  private:
    int selectIndex(int index);
};
