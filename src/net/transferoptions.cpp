/*
 * Prints each explanation as one prefixed line on standard error.
 */
#include "net/transferoptions.h"

#include <cstdio>

namespace snap {

void ExplainOnStandardError(std::string_view line) {
    std::fprintf(stderr, "snapgarner: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace snap
