// snapgarner-cli: the headless front end.

#include <csignal>

#include <QCoreApplication>

#include "cli/tool.h"
#include "common/largeblocks.h"

int main(int argc, char** argv) {
    // A file that reaches the process's size limit fails its write (EFBIG) like any other
    // write failure, rather than killing the process with the picture in hand unrecorded.
    std::signal(SIGXFSZ, SIG_IGN);
    snap::ReturnLargeBlocksToSystem();
    // The script engine of the links verb needs an application object; no event loop runs.
    QCoreApplication application(argc, argv);
    return snap::cli::RunTool(argc, argv);
}
