// The replay of the last shot: re-simulated from the table copied at the
// strike, it is the shot exactly, and watching it changes nothing of the match.
#include "MatchFixture.h"

#include "app/BallTrace.h"
#include "app/HeadlessRunner.h"
#include "app/MatchLog.h"
#include "audio/AudioHelper.h"
#include "engine/AudioSource.h"
#include "engine/Renderers.h"
#include "table/ShotReplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace Baizen;

namespace {
// What a file written through a FILE* holds so far.
std::string contents(std::FILE* f) {
    std::fflush(f);
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    std::fseek(f, 0, SEEK_END);
    return out;
}

// The trace's lines without their times: a replay runs while the match's clock stands still.
std::vector<std::string> ballsOfEachLine(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        out.push_back(line.substr(line.find("\"balls\"")));
    return out;
}

eng::ClipPtr clip(const std::string& name) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->samples.assign(size_t(c->sampleRate / 10), 100);
    return c;
}

int played(const eng::HeadlessAudio& audio, const std::string& name) {
    int n = 0;
    for (const eng::PlayRecord& p : audio.played)
        n += p.clip == name;
    return n;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

class ShotReplayTest : public MatchFixture {
  protected:
    // The table's sound effects, as the screen's scene has them.
    void addSounds() {
        engine->beginBuild();
        eng::GameObject* go = engine->createObject("Sfx");
        go->addComponent<eng::AudioSource>();
        auto* h = go->addComponent<AudioHelper>();
        h->onBallFiredAC = clip("fire");
        h->onBallHitBallAC = clip("click");
        h->onBallHitWallAC = clip("knock");
        h->onBallEnterPocketAC = clip("pocket");
        engine->endBuild(go);
    }
    // Everything of the match a replay must leave as it found it.
    struct MatchState {
        int turns = 0;
        bool refereeFoul = false, cueBallFoul = false;
        std::vector<bool> myTurn;
        std::vector<std::string> pocketed;
        std::vector<glm::vec3> positions;
        double time = 0;
        bool operator==(const MatchState&) const = default;
    };
    MatchState state() const {
        MatchState s;
        s.turns = referee->turnCounter();
        s.refereeFoul = referee->foulFlag();
        s.cueBallFoul = wb->foul;
        for (BasePlayer* p : players)
            s.myTurn.push_back(p->myTurn());
        for (PoolBall* b : engine->findObjectsOfType<PoolBall>()) {
            if (b->pocketed) s.pocketed.push_back(b->gameObject()->name());
            s.positions.push_back(b->gameObject()->position());
        }
        s.time = eng::Time::time();
        return s;
    }

    // The break, struck off-centre through the cue as a person's shot is,
    // traced frame by frame until the referee has judged it.
    void breakAndTrace(BallTrace& trace) {
        wb->gameObject()->setRotation(glm::angleAxis(glm::radians(1.5f), glm::vec3(0, 1, 0)));
        cue->setPowerScalar(1.0f);
        cue->setTipOffset({0.4f, -0.6f});
        cue->requestRotate();
        cue->requestFire();
        const int before = referee->turnCounter();
        for (int i = 0; i < 60 * 60 && referee->turnCounter() == before; ++i) {
            engine->frame(1.0f / 60.0f);
            trace.frame();
        }
        ASSERT_GT(referee->turnCounter(), before) << "the break was never judged";
        frames(1);
        trace.frame();
    }

    // Plays the replay to its end, tracing its balls; returns the frames it took.
    int replayAndTrace(ShotReplay* replay, float speed, BallTrace& trace) {
        EXPECT_TRUE(replay->play(speed));
        trace.frame(0, replay->samples());
        int n = 0;
        for (; n < 60 * 240 && replay->playing(); ++n) {
            engine->frame(1.0f / 60.0f);
            trace.frame(0, replay->samples());
        }
        EXPECT_FALSE(replay->playing());
        return n;
    }

    ShotReplay* replay() const { return engine->findObjectOfType<ShotReplay>(); }
};

TEST_F(ShotReplayTest, TheReplayIsTheShotAndTheMatchIsAsItWas) {
    addSounds();
    startMatch(false, 2, 0);
    ASSERT_TRUE(replay());
    EXPECT_FALSE(replay()->available()) << "nothing to replay before the first shot";
    std::FILE* shotFile = std::tmpfile();
    std::FILE* replayFile = std::tmpfile();
    std::FILE* eventsFile = std::tmpfile();
    MatchLog log(true, eventsFile);
    BallTrace shotTrace(shotFile), replayTrace(replayFile);

    breakAndTrace(shotTrace);
    const MatchState before = state();
    const std::string eventsBefore = contents(eventsFile);
    ASSERT_TRUE(replay()->available());
    const int clicks = played(audio, "click"), knocks = played(audio, "knock");
    audio.played.clear();

    replayAndTrace(replay(), ShotReplay::kNormalSpeed, replayTrace);
    // Its own sounds, about as many as the shot made: those come from the
    // table's contact reports, at most one a pair and physics step.
    EXPECT_EQ(played(audio, "fire"), 1);
    EXPECT_GT(knocks, 0);
    EXPECT_NEAR(played(audio, "click"), clicks, clicks / 10 + 2);
    EXPECT_NEAR(played(audio, "knock"), knocks, knocks / 10 + 2);
    const std::vector<std::string> shot = ballsOfEachLine(contents(shotFile));
    const std::vector<std::string> again = ballsOfEachLine(contents(replayFile));
    ASSERT_GT(shot.size(), 60u);
    EXPECT_EQ(again.size(), shot.size());
    for (size_t i = 0; i < std::min(again.size(), shot.size()); ++i)
        ASSERT_EQ(again[i], shot[i]) << "frame " << i << " of the shot";

    // The table comes back as it is: its own balls shown, the replay's gone.
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    for (PoolBall* b : engine->findObjectsOfType<PoolBall>())
        EXPECT_TRUE(b->gameObject()->getComponent<eng::MeshRenderer>()->enabled()) << b->name();
    for (eng::GameObject* o : engine->objects())
        EXPECT_NE(o->name().rfind("Replay ", 0), 0u) << o->name();
    MatchState after = state();
    after.time = before.time; // the one frame above
    EXPECT_EQ(after, before);
    EXPECT_EQ(contents(eventsFile), eventsBefore) << "a replay raised a hub event";
    // And the replay may be watched again.
    EXPECT_TRUE(replay()->available());
    std::fclose(shotFile);
    std::fclose(replayFile);
    std::fclose(eventsFile);
}

TEST_F(ShotReplayTest, AQuarterSpeedReplayEndsWhereTheShotDidAndTheMatchWaitsForIt) {
    startMatch(false, 2, 0);
    std::FILE* normalFile = std::tmpfile();
    std::FILE* quarterFile = std::tmpfile();
    BallTrace shotTrace(nullptr), normal(normalFile), quarter(quarterFile);
    breakAndTrace(shotTrace);
    const int normalFrames = replayAndTrace(replay(), ShotReplay::kNormalSpeed, normal);
    const MatchState before = state();

    ASSERT_TRUE(replay()->play(ShotReplay::kQuarterSpeed));
    // While it plays the match stands still: a person's Space fires nothing.
    frames(30);
    pressSpace();
    frames(2);
    EXPECT_TRUE(recorder->starting("fire").size() == 1u) << "a shot was fired during the replay";
    EXPECT_EQ(eng::Time::time(), before.time);
    replay()->stop();
    frames(1);
    const int quarterFrames = replayAndTrace(replay(), ShotReplay::kQuarterSpeed, quarter);

    const std::vector<std::string> n = ballsOfEachLine(contents(normalFile));
    const std::vector<std::string> q = ballsOfEachLine(contents(quarterFile));
    ASSERT_FALSE(n.empty());
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.front(), n.front());
    EXPECT_EQ(q.back(), n.back()) << "the quarter-speed replay came to rest elsewhere";
    // Four times the frames for the moving part; both hold the last picture as long.
    const int hold = int(replay()->holdAtEnd * 60.0f);
    EXPECT_NEAR(double(quarterFrames - hold), 4.0 * double(normalFrames - hold), 8.0);
    std::fclose(normalFile);
    std::fclose(quarterFile);
}

TEST_F(ShotReplayTest, NoReplayIsOfferedWhileBallsRollOrAfterTheMatch) {
    startMatch(false, 2, 0);
    BallTrace none(nullptr);
    breakAndTrace(none);
    ASSERT_TRUE(replay()->available());
    // The next strike drops the last recording; the new one waits for its judgement.
    wb->gameObject()->setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    cue->setPowerScalar(0.5f);
    cue->requestRotate();
    cue->requestFire();
    frames(3);
    ASSERT_EQ(recorder->starting("fire").size(), 2u);
    EXPECT_FALSE(replay()->available());
    EXPECT_FALSE(replay()->play(ShotReplay::kNormalSpeed));
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(engine->runUntil([&] { return replay()->available(); }, 5.0f));
    // Nor while the player has paused the match, nor once it is over.
    eng::Time::setTimeScale(0.0f);
    EXPECT_FALSE(replay()->available());
    eng::Time::setTimeScale(1.0f);
    BaseGameManager::gameover("Player 1 Wins!");
    EXPECT_FALSE(replay()->available());
}

class ScriptedReplay : public ::testing::Test {
  protected:
    void TearDown() override {
        for (auto& f : files)
            std::remove(f.c_str());
    }
    std::string tempPath() {
        char name[] = "/tmp/baizen_replayXXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        files.push_back(name);
        return name;
    }
    struct Run {
        std::string events, trace, said;
    };
    // A headless match of scripted human shots; its events, trace and play-by-play.
    Run play(bool replay) {
        Options o;
        o.headless = true;
        o.game = "8ball";
        o.playerList = {"human", "human"};
        o.shots = {ScriptedShot{0, 1}, ScriptedShot{170, 0.6f, false, 0, 0, -0.5f, 0.5f},
                   ScriptedShot{20, 0.4f}};
        o.replay = replay;
        o.maxGameTime = 120;
        const std::string events = tempPath(), trace = tempPath();
        std::FILE* e = std::fopen(events.c_str(), "w");
        std::FILE* t = std::fopen(trace.c_str(), "w");
        testing::internal::CaptureStdout();
        MatchOutcome m = HeadlessRunner(o).playMatch(0, e, t);
        std::string said = testing::internal::GetCapturedStdout();
        std::fclose(e);
        std::fclose(t);
        EXPECT_EQ(m.shots, 3);
        return {fileText(events), fileText(trace), said};
    }
    std::vector<std::string> files;
};

TEST_F(ScriptedReplay, ReplayingEachScriptedShotLeavesTheEventsAndTraceAlone) {
    const Run plain = play(false);
    const Run replayed = play(true);
    auto replays = [](const std::string& said) {
        int n = 0;
        for (size_t at = 0; (at = said.find("replay of the shot", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    EXPECT_EQ(replays(plain.said), 0);
    EXPECT_EQ(replays(replayed.said), 3);
    ASSERT_FALSE(plain.events.empty());
    EXPECT_EQ(replayed.events, plain.events);
    EXPECT_EQ(replayed.trace, plain.trace);
}
