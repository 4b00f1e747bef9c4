// The url verbs: parse shows how the URL record splits an address; resolve shows what a link
// found on a page resolves to.

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "net/linkresolver.h"
#include "net/neterrors.h"
#include "net/urlparser.h"

namespace snap::cli {
namespace {

int Parse(CArgs& args) {
    const bool json = args.Flag("--json");
    const std::string text = args.Positionals(1, 1)[0];
    CURLParser url;
    const int code = url.Parse(text);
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
    Print(result, json);
    return 0;
}

int Resolve(CArgs& args) {
    const auto words = args.Positionals(2, 2);
    const auto resolved = ResolveLink(words[0], words[1]);
    if (!resolved) throw Failure("The link resolves to nothing that can be fetched.");
    std::printf("%s\n", resolved->c_str());
    return 0;
}

}  // namespace

int RunUrl(CArgs& args) {
    const std::string action = args.Shift("url action");
    if (action == "parse") return Parse(args);
    if (action == "resolve") return Resolve(args);
    throw UsageError("unknown url action " + action);
}

}  // namespace snap::cli
