// Baizen: 8-ball and 9-ball pool.
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/IconWriter.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    Baizen::Options options;
    int status = Baizen::parseCommandLine(argc, argv, options);
    if (status >= 0) return status;
    if (!options.writeIcon.empty()) return Baizen::IconWriter::write(options.writeIcon);
    if (!options.describeTable.empty())
        return Baizen::HeadlessRunner::describeTable(options.describeTable == "9ball");
    if (options.headless) return Baizen::HeadlessRunner(options).run();
    return Baizen::WindowRunner(options).run();
}
