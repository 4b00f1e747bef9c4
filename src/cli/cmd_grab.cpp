// The grab verb: a one-shot harvest of some addresses into a folder.

#include <string>

#include "cli/addresslist.h"
#include "cli/commands.h"
#include "cli/grab.h"

namespace snap::cli {
namespace {

// Largest side accepted for --min-size.
constexpr long long kMaxSide = 65535;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

int RunGrab(CArgs& args) {
    GrabRequest request;
    if (auto into = args.Option("--into")) request.folder = *into;
    if (auto levels = args.Number("--levels", -1, 999)) {
        request.levels = static_cast<int32_t>(*levels);
    }
    if (auto scope = args.Option("--scope")) {
        const auto code = ScopeCode(*scope);
        if (!code) throw UsageError("--scope is one of dir, site, domain, anywhere");
        request.scope = *code;
    }
    if (auto size = args.Option("--min-size")) {
        const size_t x = size->find('x');
        if (x == std::string::npos) throw UsageError("--min-size wants WIDTHxHEIGHT, e.g. 640x480");
        request.minWidth =
            static_cast<int32_t>(ParseNumber(size->substr(0, x), 0, kMaxSide, "--min-size width"));
        request.minHeight = static_cast<int32_t>(
            ParseNumber(size->substr(x + 1), 0, kMaxSide, "--min-size height"));
    }
    if (auto types = args.Option("--types")) request.types = Split(*types, ',');
    if (auto threads = args.Number("--threads", 1, 50))
        request.threads = static_cast<int32_t>(*threads);
    if (auto delay = args.Number("--delay", 0, 999)) request.delay = static_cast<int32_t>(*delay);
    if (auto most = args.Number("--max-pictures", 0, 999999)) {
        request.maxPictures = static_cast<int32_t>(*most);
    }
    request.password = args.Option("--password");
    const auto list = args.Option("-i");
    request.quiet = args.Flag("--quiet");
    request.json = args.Flag("--json");
    request.verbose = args.Flag("--verbose");
    request.verbose = args.Flag("-v") || request.verbose;
    if (request.quiet && request.verbose) throw UsageError("--quiet and -v exclude each other");
    request.addresses = args.Positionals(list ? 0 : 1, SIZE_MAX);
    if (list) {
        for (std::string& address : ReadAddressFile(*list)) {
            request.addresses.push_back(std::move(address));
        }
    }
    return RunGrab(request);
}

}  // namespace snap::cli
