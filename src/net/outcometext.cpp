/*
 * Maps an outcome code to the text the error log shows by a linear search of a fixed table of HTTP
 * statuses and transfer error codes. A code missing from the table reads "Download timeout".
 */
#include "net/outcometext.h"

#include <algorithm>
#include <array>
#include <utility>

namespace snap {
namespace {

// Each code appears once, so the search finds at most one entry. 0 gives the generic failure text,
// the three-digit entries are HTTP statuses prefixed with their number, and the five-digit ones
// are transfer error codes. For example, status 404 reads "404:Object not found", while
// kErrNotFound (10007) has no entry and reads "Download timeout".
constexpr std::array<std::pair<int, std::string_view>, 32> kTexts = {{
    {0, "Can't get the file"},
    {304, "304:The requested resource has not been modified"},
    {305, "305:Must be accessed through the proxy"},
    {400, "400:Invalid syntax"},
    {401, "401:Access denied"},
    {402, "402:Payment required"},
    {403, "403:Request forbidden"},
    {404, "404:Object not found"},
    {405, "405:Method is not allowed"},
    {406, "406:No response acceptable to client found"},
    {407, "407:Proxy authentication required"},
    {408, "408:Server timed out waiting for request"},
    {409, "409:User should resubmit with more info"},
    {410, "410:Resource is no longer available"},
    {411, "411:Server refused to accept request without a length"},
    {412, "412:Precondition given in request failed"},
    {413, "413:Request entity was too large"},
    {414, "414:Request Uniform Resource Identifier (URI) too long"},
    {415, "415:Unsupported media type"},
    {449, "449:Retry after doing the appropriate action"},
    {500, "500:Internal server error"},
    {501, "501:Server does not support the functionality required to fulfill the request"},
    {502, "502:Error response received from gateway"},
    {503, "503:Temporarily overloaded"},
    {504, "504:Timed out waiting for gateway"},
    {505, "505:HTTP version not supported"},
    {10005, "Can't connect to the server"},
    {10009, "Can't write local file"},
    {10010, "Can't write local file"},
    {10011, "Invalide URL"},
    {10015, "Get data error"},
    {10017, "Can't create local file"},
}};

}  // namespace

std::string_view OutcomeText(int code) {
    const auto it = std::find_if(kTexts.begin(), kTexts.end(),
                                 [code](const auto& entry) { return entry.first == code; });
    // The returned view points into the static table or a string literal, so it stays valid for
    // the whole program.
    return it == kTexts.end() ? std::string_view("Download timeout") : it->second;
}

}  // namespace snap
