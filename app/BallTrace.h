#pragma once
// Writes where every ball on the table is, how fast it moves and spins, one
// JSON line per frame while any ball moves and one more when all have come
// to rest:
//   {"t": GAME_TIME, "balls": {"WhiteBall": [X, Z, VX, VZ, WX, WY, WZ], ...}}
// in the table's frame (metres, m/s, rad/s; y up). Pocketed balls and balls
// off the table are left out. Numbers are written in their shortest exact
// form, so the same run writes the same bytes.
#include "table/BallSample.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Baizen {

class BallTrace {
  public:
    /// Writes to file (not owned); nullptr writes nothing.
    explicit BallTrace(std::FILE* file) : m_file(file) {}

    /// Called after every frame of the match.
    void frame();
    /// The same for balls that are not the scene's (a replay's), read at game time t.
    void frame(double t, const std::vector<BallSample>& balls);
    /// The scene's balls on the table, the cue ball first, then by number.
    static std::vector<BallSample> tableBalls();
    /// One line of the trace.
    static std::string line(double t, const std::vector<BallSample>& balls);
    /// Why a line could not be written (and none was written after it); empty if all were.
    const std::string& error() const { return m_error; }

  private:
    void write(const std::string& line);
    std::FILE* m_file;
    std::string m_error;
    bool m_wasMoving = false;
};

} // namespace Baizen
