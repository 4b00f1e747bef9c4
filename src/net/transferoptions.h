#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <string_view>
#include "common/bytebudget.h"

#include "records/records.h"

namespace snap {

class CCookieShare;
class PictureClaims;
class ProgressRow;

// Writes one line explaining a failed connection or request to standard error.
void ExplainOnStandardError(std::string_view line);

// Everything a transfer object is set up with: the connection (proxy, agent, time-out, tries,
// certificates, cookies), the task of the link at hand (its site account and picture profile)
// and where the transfer reports (progress, received bytes, duplicates, explanations).
struct TransferOptions {
    enum AccessType : int { kDirectAccess = 1, kProxyAccess = 3 };

    int accessType = kDirectAccess;
    std::string proxyServer;  // "host:port", used when accessType is kProxyAccess
    std::string proxyUser;
    std::string proxyPassword;
    std::string agent = "Mozilla";
    long timeoutMs = 120000;   // connecting, and the longest stall of a transfer
    int retries = 3;           // tries of each connect and each send
    bool insecureTls = false;  // accept certificates for another name, expired or untrusted
    std::string caFile;        // extra trusted authorities (PEM); empty: the system's
    // The crawl's cookie jar, taken by OpenInternet; none: no cookies are sent or kept.
    std::shared_ptr<CCookieShare> cookies;

    std::string siteUser;  // the task's site account; the URL's own account wins
    std::string sitePassword;
    // The site (SiteKeyOf) of the task's start address: the task's account is offered to
    // this site alone, never to another host, port or scheme that a page links or redirects to.
    std::string accountSite;
    ProfileRecord profileLimits{};  // the task's picture profile
    // A picture of at most this many bytes that Download writes is kept in memory as well
    // (pictureBytes), so that its thumbnail needs no second read of the file; 0 keeps none.
    // With a budget, each piece is taken from it as it arrives (and given back when the copy
    // goes); a piece the budget cannot give ends the copy.
    size_t keepPictureBytes = 0;
    CByteBudget* keptBytesBudget = nullptr;

    ProgressRow* progressControl = nullptr;       // may be absent
    PictureClaims* claims = nullptr;              // where picture names are claimed; may be absent
    std::atomic<int32_t>* byteCounter = nullptr;  // the crawl's shared count of received bytes
    // Where the reason of a failed connection or request is explained for the program's log
    // (never for one broken off by Interrupt); none: nowhere.
    std::function<void(std::string_view)> diagnostics = &ExplainOnStandardError;
};

}  // namespace snap
