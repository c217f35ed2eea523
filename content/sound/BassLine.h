#pragma once
// The bass part: a walking line for swing, held roots for ambient pieces,
// root-fifth figures for bossa.
#include "content/sound/Noise.h"
#include "content/sound/Score.h"

#include <vector>

namespace Baizen {

class BassLine {
  public:
    BassLine(const SongPlan& plan, Noise& dice);
    std::vector<Note> write();

  private:
    void walk(int bar);
    void hold(int bar);
    void bossa(int bar);
    void ending(int bar);
    int rootNear(int bar, int pitch) const;
    int chordTone(int bar, int root, size_t index) const;
    void add(int bar, double beat, double beats, int pitch, float velocity);

    const SongPlan& m_plan;
    Noise& m_dice;
    std::vector<Note> m_notes;
    int m_last = 43;
};

} // namespace Baizen
