// Feeds a page address and a link (split at the first newline) to link resolution and checks
// that results stay within their 1023 characters and that resolving is repeatable.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/linkresolver.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t newline = text.find('\n');
    std::string page = "http://example.test/x/y/p.htm";
    std::string_view link = text;
    if (newline != std::string_view::npos) {
        page = text.substr(0, newline);
        link = text.substr(newline + 1);
    }
    snap::CLinkResolver resolver;
    resolver.pageUrl = page;
    const auto first = resolver.ResolveLink(link);
    if (!first) return 0;
    Check(first->size() <= snap::CLinkResolver::kMaxResult);
    const std::string kept(*first);
    const auto second = resolver.ResolveLink(link);
    Check(second && *second == kept);
    // A result is absolute: resolving it again on the same page gives it back, apart from
    // dot segments, which never grow it.
    const auto third = resolver.ResolveLink(kept);
    if (third) Check(third->size() <= kept.size());
    return 0;
}
