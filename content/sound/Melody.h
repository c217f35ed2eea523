#pragma once
// The tune: four-bar phrases whose rhythm often repeats with new notes, a
// stepwise line that lands on chord tones on the strong beats and ends each
// phrase on a held chord tone.
#include "content/sound/Noise.h"
#include "content/sound/Score.h"

#include <vector>

namespace Baizen {

class Melody {
  public:
    Melody(const SongPlan& plan, Noise& dice);
    std::vector<Note> write();

  private:
    struct Cell {
        double beat, beats;
    };
    using Rhythm = std::vector<Cell>;
    const std::vector<Rhythm>& cells() const;
    Rhythm closingCell() const;
    std::vector<Rhythm> phraseRhythm();
    void phrase(int firstBar, const std::vector<Rhythm>& rhythm);
    int nextPitch(int bar, double beat, bool closing);

    const SongPlan& m_plan;
    Noise& m_dice;
    std::vector<Note> m_notes;
    int m_low, m_high;
    int m_pitch;
};

} // namespace Baizen
