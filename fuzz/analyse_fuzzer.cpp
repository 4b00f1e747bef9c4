// Feeds arbitrary bytes to the page link extractor as a page, with scripts on, so the
// rewriter sees whatever the extractor collected from it.

#include <cstdint>
#include <string_view>

#include "analysis/htmlparser.h"

namespace {

class NullSink : public snap::CLinkSink {
public:
    int AddLink(const snap::LinkItem& link) override { return link.url.empty() ? 0 : 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullSink sink;
    static snap::CHtmlParser parser(sink, nullptr);
    (void)parser.Analyse(std::string_view(reinterpret_cast<const char*>(data), size),
                         "http://example.test/dir/page.htm", "a description", 1, 0, true);
    return 0;
}
