// The url verbs: parse shows how the URL record splits an address; resolve shows what a link
// found on a page resolves to.

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/verboptions.h"
#include "net/linkresolver.h"
#include "net/neterrors.h"
#include "net/urlparser.h"

namespace snap::cli {
namespace {

// One struct serves both verbs, but each verb gets its own instance, so parse and resolve never
// share values.
struct UrlOptions {
    std::string url;   // parse: the address; resolve: the page's address
    std::string link;  // resolve: the link found on the page
    bool json = false;
};

int Parse(const UrlOptions& options) {
    CURLParser url;
    // The status code is printed as it is. The record's fields are added only for kNetOk, and the
    // verb exits 0 either way, so the code tells the outcome.
    const int code = url.Parse(options.url);
    Value result;
    result.Add("code", code);
    if (code == kNetOk) {
        result.Add("serviceType",
                   CodeValue(static_cast<int>(url.serviceType), SchemeKindName(url.serviceType)));
        result.Add("host", url.host);
        result.Add("port", static_cast<int>(url.port));
        result.Add("object", url.object);
        result.Add("directory", url.directory);
        result.Add("userName", url.userName);
    }
    Print(result, options.json);
    return 0;
}

int Resolve(const UrlOptions& options) {
    const auto resolved = ResolveLink(options.url, options.link);
    if (!resolved) throw Failure("The link resolves to nothing that can be fetched.");
    // With JSON the address is wrapped as an object under "url"; otherwise the bare address is
    // printed alone.
    Print(options.json ? Value().Add("url", *resolved) : Value(*resolved), options.json);
    return 0;
}

}  // namespace

void AddUrlVerb(CLI::App& tool, VerbRun& chosen) {
    CLI::App* url = AddVerbGroup(tool, "url", "Shows how addresses are split and resolved");

    // The run lambda captures the shared pointer, which keeps the options alive after this
    // function returns.
    auto parse = std::make_shared<UrlOptions>();
    CLI::App* verb = AddVerb(*url, chosen, "parse", "Shows the URL record of an address",
                             [parse] { return Parse(*parse); });
    AddRequiredWord(*verb, "URL", parse->url, "the address");
    AddJsonFlag(*verb, parse->json);

    auto resolve = std::make_shared<UrlOptions>();
    verb = AddVerb(*url, chosen, "resolve", "Resolves a link found on a page against its address",
                   [resolve] { return Resolve(*resolve); });
    AddRequiredWord(*verb, "PAGEURL", resolve->url, "the page's address");
    AddRequiredWord(*verb, "LINK", resolve->link, "the link as the page writes it");
    AddJsonFlag(*verb, resolve->json);
}

}  // namespace snap::cli
