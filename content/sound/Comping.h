#pragma once
// The chord part: swung piano stabs, slow pads with a drifting arpeggio,
// or syncopated bossa comping.
#include "content/sound/Noise.h"
#include "content/sound/Score.h"

#include <vector>

namespace Baizen {

class Comping {
  public:
    Comping(const SongPlan& plan, Noise& dice);
    std::vector<Note> chords();
    /// Broken-chord line over the pad; empty unless the piece is ambient.
    std::vector<Note> arpeggio();

  private:
    struct Cell {
        double beat, beats;
    };
    std::vector<Cell> cellsFor(int bar);
    void strike(std::vector<Note>& out, int bar, Cell c, float velocity) const;
    int voicingLow() const;

    const SongPlan& m_plan;
    Noise& m_dice;
};

} // namespace Baizen
