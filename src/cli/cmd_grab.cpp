// The grab verb: a one-shot harvest of some addresses into a folder.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/addresslist.h"
#include "cli/commands.h"
#include "cli/grab.h"
#include "cli/verboptions.h"

namespace snap::cli {
namespace {

// Largest side accepted for --min-size.
constexpr long long kMaxSide = 65535;

// The command line of grab, as the parser fills it.
struct GrabOptions {
    // The parser fills request directly for values it can store as they are. Scope, minimum size
    // and address file stay as text until Grab converts them.
    GrabRequest request;
    std::optional<std::string> scope;
    std::optional<std::string> minSize;
    std::optional<std::string> addressFile;
};

// Works on a copy of the request, so the parsed options are left as the parser wrote them.
int Grab(const GrabOptions& options) {
    GrabRequest request = options.request;
    // The result of ScopeCode is dereferenced unchecked because check(OneOf) on --scope admits
    // only the four known words.
    if (options.scope) request.scope = *ScopeCode(*options.scope);  // the parser checked it
    if (options.minSize) {
        const std::string& size = *options.minSize;
        // The text is split at the first lowercase 'x', so "640x480" gives width "640" and height
        // "480". "640X480" has no 'x' and is a usage error. Each side must lie in 0..65535.
        const size_t x = size.find('x');
        if (x == std::string::npos) throw UsageError("--min-size wants WIDTHxHEIGHT, e.g. 640x480");
        request.minWidth = static_cast<int32_t>(
            ParseWholeNumber(size.substr(0, x), 0, kMaxSide, "--min-size width"));
        request.minHeight = static_cast<int32_t>(
            ParseWholeNumber(size.substr(x + 1), 0, kMaxSide, "--min-size height"));
    }
    if (options.addressFile) {
        // Addresses from the file are appended after those on the command line, so the first
        // address, which names the default folder, comes from the command line when one is given.
        for (std::string& address : ReadAddressFile(*options.addressFile)) {
            request.addresses.push_back(std::move(address));
        }
    }
    return RunGrab(request);
}

}  // namespace

void AddGrabVerb(CLI::App& tool, VerbRun& chosen) {
    auto options = std::make_shared<GrabOptions>();
    // This is a reference into the shared options, so the options added below bind straight into
    // the request inside it.
    GrabRequest& request = options->request;
    CLI::App* verb = AddVerb(tool, chosen, "grab",
                             "Harvests the pictures of some addresses into a folder, in one go",
                             [options] { return Grab(*options); });
    // The start addresses are bound to request.addresses, to which Grab later appends any read
    // from -i.
    AddText(*verb, "URL", request.addresses, "", "the start addresses (http or https)");
    AddText(*verb, "-i", options->addressFile, "FILE",
            "reads more addresses from FILE, one a line (- for standard input)");
    AddText(*verb, "--into", request.folder, "DIR",
            "the project's folder (default: a folder named after the first address's host)");
    AddNumber(*verb, "--levels", request.levels, -1, 999,
              "levels of links to follow (-1 every level, 0 the start page only)");
    AddText(*verb, "--scope", options->scope, "dir|site|domain|anywhere",
            "where pages and pictures may lie (default site)")
        ->check(OneOf({"dir", "site", "domain", "anywhere"}));
    AddText(*verb, "--min-size", options->minSize, "WxH", "the smallest picture wanted, in pixels");
    // delimiter splits "jpg,png" into two entries, and TakeAll keeps every use. So "--types jpg
    // --types gif,png" gives three types.
    AddText(*verb, "--types", request.types, "jpg,png,...",
            "picture types wanted: jpg (with WebP and AVIF), gif, png, bmp, tif, pcx, wmf, mpg, "
            "rm, avi, asf")
        ->delimiter(',')
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    AddNumber(*verb, "--threads", request.threads, 1, 50, "download workers");
    AddNumber(*verb, "--delay", request.delay, 0, 999, "seconds a worker pauses after each link");
    AddNumber(*verb, "--max-pictures", request.maxPictures, 0, 999999,
              "pauses once this many pictures are stored (0 no limit)");
    AddPasswordOption(*verb, request.password);
    AddOutputFlags(*verb, request.quiet, request.verbose);
    AddJsonFlag(*verb, request.json);
    verb->footer(
        "The project is DIR/HOST.SGP, made on the first run and crawled again after (resumed "
        "when it was paused), its pictures in DIR/HOST.files/. Each address gets one task, "
        "reused on later runs. Exit statuses as crawl's.");
}

}  // namespace snap::cli
