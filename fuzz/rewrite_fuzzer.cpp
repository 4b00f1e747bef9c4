// Feeds arbitrary bytes to the script rewriter.

#include <cstdint>
#include <string_view>

#include "analysis/scriptrewriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)snap::RewriteScript(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
