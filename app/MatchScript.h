#pragma once
// What the command line adds to a match, the same in a headless run and in
// a window: the play-by-play and the events log (MatchLog), the trace
// (BallTrace), the scripted shots (ShotDriver) and the --layout placed at
// the first turn. A runner makes one per match and keeps to this order:
//   attach()           after the run's loader exists, before the first frame
//   (the match is connected and two frames run: the table starts)
//   placeLayout()
//   afterFrame()       after every frame of the match
#include "app/BallTrace.h"
#include "app/LayoutFile.h"
#include "app/MatchLog.h"
#include "app/Options.h"
#include "engine/Ref.h"

#include <cstdio>

namespace Baizen {

class ShotDriver;

class MatchScript {
  public:
    /// events and trace are the run's open files (not owned; nullptr: none).
    MatchScript(const Options& options, std::FILE* events, std::FILE* trace);

    /// Creates the shot driver, kept across the match's load.
    void attach();
    /// Places the layout's balls (nothing when layout is nullptr).
    void placeLayout(const Layout* layout);
    /// Writes the frame's trace line.
    void afterFrame() { m_trace.frame(); }

    MatchLog& log() { return m_log; }
    const BallTrace& trace() const { return m_trace; }
    /// The driver made by attach(), or nullptr once it is gone.
    ShotDriver* driver() const;

  private:
    const Options& m_options;
    MatchLog m_log;
    BallTrace m_trace;
    eng::Ref<ShotDriver> m_driver;
};

} // namespace Baizen
