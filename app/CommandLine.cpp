#include "app/CommandLine.h"

#include "content/Tables.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

namespace Baizen {
namespace {
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, sep))
        out.push_back(item);
    return out;
}

bool checkPlayers(Options& o, std::string& error) {
    if (o.players.empty()) return true;
    o.playerList = split(o.players, ',');
    if (o.playerList.empty() || o.playerList.size() > 2) {
        error = "--players takes one or two of ai and human, e.g. human,ai";
        return false;
    }
    bool seenAi = false;
    for (auto& p : o.playerList) {
        if (p != "ai" && p != "human") {
            error = "--players: \"" + p + "\" is neither ai nor human";
            return false;
        }
        if (p == "human" && seenAi) {
            error = "--players lists humans first (human,ai), as they spawn";
            return false;
        }
        seenAi = seenAi || p == "ai";
    }
    return true;
}

bool checkShots(const std::string& list, Options& o, std::string& error) {
    if (list.empty()) return true;
    for (const std::string& s : split(list, ',')) {
        ScriptedShot shot;
        if (!parseShot(s, shot, error)) return false;
        if (shot.power < TableTuning::minPowerScalar - 1e-6f || shot.power > 1.0f + 1e-6f) {
            error = "shot \"" + s + "\": POWER must be from 0.125 to 1";
            return false;
        }
        o.shots.push_back(shot);
    }
    return true;
}
} // namespace

int parseCommandLine(int argc, char** argv, Options& o) {
    CLI::App app{"Baizen: 8-ball and 9-ball pool. Without options it opens the menu in a window."};
    app.add_flag("--headless", o.headless,
                 "Play without a window, as fast as the CPU allows, and print the play-by-play");
    app.add_option("--game", o.game, "Game to play: 8ball or 9ball (without it: the menu)")
        ->check(CLI::IsMember({"8ball", "9ball"}));
    app.add_option("--players", o.players,
                   "Players in spawn order, humans first: human, human,human, human,ai or ai,ai "
                   "(stored as nomHumans and nomAI, as the menu does)");
    CLI::Option* seed = app.add_option(
        "--seed", o.seed,
        "Seed of the random numbers (default 1; the window: the clock); match k uses seed+k-1");
    app.add_option("--matches", o.matches, "Headless: matches to play one after another (default 1)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--frame-dt", o.frameDt, "Headless: seconds of game time per frame (default 1/60)")
        ->check(CLI::Range(0.001f, 0.1f));
    app.add_option(
           "--max-game-time", o.maxGameTime,
           "Headless: seconds of game time after which a match is stopped (default 1800; exit status 1)")
        ->check(CLI::PositiveNumber);
    std::string shots;
    app.add_option("--shots", shots,
                   "Headless: human shots, comma-separated ANGLE:POWER or ANGLE:POWER@X:Z. ANGLE in degrees "
                   "about the vertical, 0 along the table (+z), positive toward +x; POWER the slider value "
                   "0.125..1; @X:Z places the cue ball by hand first when the rules allow it");
    app.add_option("--layout", o.layoutFile,
                   "Headless: JSON file {\"cueBall\": [X, Z], \"balls\": {\"1\": [X, Z], ...}} placing balls "
                   "before the first shot (metres from the table's centre; unlisted balls are left out)");
    app.add_option("--events", o.eventsFile, "Headless: write every hub event as one JSON object per line");
    app.add_option("--describe-table", o.describeTable, "Print the table (8ball or 9ball) as JSON and exit")
        ->check(CLI::IsMember({"8ball", "9ball"}));
    app.add_option("--write-icon", o.writeIcon,
                   "Write the game's 256x256 icon as this PNG and exit (no window)");
    app.add_flag("--quiet", o.quiet, "Headless: print only the result lines");
    app.add_flag("--stats", o.stats,
                 "Headless: after the last match print matches ended, shots and game time per match, balls "
                 "that left the table and stuck matches");
    app.add_option("--width", o.width, "Window width in pixels (default 1280)")
        ->check(CLI::Range(160, 16384));
    app.add_option("--height", o.height, "Window height in pixels (default 720)")
        ->check(CLI::Range(120, 16384));
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_option("--screenshot", o.screenshot,
                   "Render --frames frames, write the last as this PNG and exit");
    app.add_option("--frames", o.frames, "Frames to render before the screenshot")
        ->check(CLI::Range(1, 100000));
    app.add_option("--settings", o.settingsFile,
                   "Settings file to use (default $XDG_CONFIG_HOME/baizen/settings.json)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and ends well; anything else is a bad command line.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    o.seedGiven = seed->count() > 0;
    std::string error;
    if (!checkPlayers(o, error) || !checkShots(shots, o, error)) {
        std::cerr << "baizen: " << error << "\n";
        return 2;
    }
    if (!o.screenshot.empty() && o.frames <= 0) o.frames = 60;
    if (o.headless && o.game.empty() && o.describeTable.empty()) o.game = "8ball";
    if (!o.game.empty() && o.playerList.empty())
        o.playerList =
            o.headless ? std::vector<std::string>{"ai", "ai"} : std::vector<std::string>{"human", "ai"};
    return -1;
}

} // namespace Baizen
