#include <csignal>

#include "app/snapgarnerapp.h"
#include "common/largeblocks.h"

int main(int argc, char** argv) {
    // A file that reaches the process's size limit fails its write (EFBIG) like any other
    // write failure, rather than killing the program in the middle of a crawl.
    std::signal(SIGXFSZ, SIG_IGN);
    snap::ReturnLargeBlocksToSystem();
    return snap::RunSnapgarner(argc, argv);
}
