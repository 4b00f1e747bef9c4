// Feeds arbitrary bytes to the page pass's markup and text rules as a page, and checks what
// they give back: every address absolute, of a web scheme, within the resolver's limit.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/pagelinks.h"
#include "net/linkresolver.h"

namespace {

void Check(std::string_view url) {
    if (url.empty() || url.size() > snap::CLinkResolver::kMaxResult) std::abort();
    std::string scheme(url.substr(0, url.find("://")));
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (scheme != "http" && scheme != "https" && scheme != "ftp") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const std::string pageUrl = "http://example.test/dir/page.htm";
    std::vector<snap::PageLink> found;
    snap::ReadPageMarkup(page, pageUrl, found);
    snap::ReadPictureStrings(page, pageUrl, found);
    for (const snap::PageLink& link : found) Check(link.url);
    for (const std::string& script : snap::ExternalScriptAddresses(page, pageUrl)) Check(script);
    return 0;
}
