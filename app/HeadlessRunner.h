#pragma once
// Plays matches without a window, frame after frame as fast as the CPU allows.
#include "app/LayoutFile.h"
#include "app/Options.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace Baizen {

struct MatchOutcome {
    bool finished = false; ///< ended with a result text
    std::string result;
    std::string stopReason; ///< why it stopped without a result
    int shots = 0;
    double gameTime = 0;
    int ballsOffTable = 0;    ///< balls that were ever off the table or not finite
    std::string eventsError;  ///< why the events file could not be written; empty when it could
    std::string traceError;   ///< the same for the trace file
    bool interrupted = false; ///< stopped by SIGINT or SIGTERM
    /// Who played: name and computer level (-1 for a human).
    std::vector<std::pair<std::string, int>> players;
};

class HeadlessRunner {
  public:
    explicit HeadlessRunner(const Options& options) : m_options(options) {}
    /// Plays every match asked for; returns the exit status (1 also when the
    /// events file could not be written). Stops after the current frame on
    /// SIGINT or SIGTERM.
    int run();
    /// Plays match k (0-based) with seed + k.
    MatchOutcome playMatch(int k, std::FILE* events, std::FILE* trace = nullptr);
    /// Prints the table as JSON for scenario scripts.
    static int describeTable(bool nineBall);
    static void printStats(const std::vector<MatchOutcome>& all);
    /// Wins per player and per level, and the computer players' shot figures.
    static void printPlayerStats(const std::vector<MatchOutcome>& all);

  private:
    /// The --layout file, read on first use; nullptr with the reason when unusable.
    const Layout* loadLayout(std::string& error);

    const Options& m_options;
    bool m_layoutRead = false;
    std::optional<Layout> m_layout;
    std::string m_layoutError;
};

} // namespace Baizen
