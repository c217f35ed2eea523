#include "app/MatchScript.h"

#include "app/ShotDriver.h"
#include "core/LevelLoader.h"
#include "engine/Engine.h"

namespace Baizen {

MatchScript::MatchScript(const Options& options, std::FILE* events, std::FILE* trace)
    : m_options(options), m_log(options.quiet, events), m_trace(trace) {}

void MatchScript::attach() {
    LevelLoader::createForRun();
    eng::GameObject* d = eng::engine().createObject("ShotDriver");
    ShotDriver* driver = d->addComponent<ShotDriver>();
    driver->shots = m_options.shots;
    driver->replayEach = m_options.replay;
    driver->say = [this](const std::string& s) { m_log.say(s); };
    eng::engine().dontDestroyOnLoad(d);
    m_driver = driver;
}

void MatchScript::placeLayout(const Layout* layout) {
    if (layout) layout->apply();
}

ShotDriver* MatchScript::driver() const {
    return m_driver.get();
}

} // namespace Baizen
