// Baizen: 8-ball and 9-ball pool.
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/IconWriter.h"
#include "app/StopSignal.h"
#include "app/WindowRunner.h"

namespace {
int runAsAsked(const Baizen::Options& options) {
    if (!options.writeIcon.empty()) return Baizen::IconWriter::write(options.writeIcon);
    if (!options.describeTable.empty())
        return Baizen::HeadlessRunner::describeTable(options.describeTable == "9ball");
    if (options.headless) return Baizen::HeadlessRunner(options).run();
    return Baizen::WindowRunner(options).run();
}
} // namespace

int main(int argc, char** argv) {
    Baizen::Options options;
    int status = Baizen::parseCommandLine(argc, argv, options);
    if (status >= 0) return status;
    // Before SDL starts, so that its own handlers never replace these.
    Baizen::StopSignal::install();
    status = runAsAsked(options);
    if (Baizen::StopSignal::received()) Baizen::StopSignal::endProcess();
    return status;
}
