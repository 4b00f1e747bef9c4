#pragma once

#include <memory>

#include "net/transferoptions.h"
#include "records/appsettings.h"
#include "records/settingsstore.h"

namespace snap {

class CCookieShare;

// The lenient certificate check: "CONNECTION"/"INSECURETLS" = 1 accepts certificates for
// another name, expired ones and ones from an unknown authority. Missing or any other value:
// certificates are checked.
[[nodiscard]] bool InsecureTlsSetting(const SettingsStore& store);

// The cookie jar of a new crawl, or none when the settings turn cookies off (NOCOOKIE).
[[nodiscard]] std::shared_ptr<CCookieShare> MakeCookieJar(const AppSettings& settings);

// The connection part of a worker's transfer options, from the settings: through the proxy
// "address:port" with the proxy account when USEPROXY is on, else direct; the agent; TIMEOUT
// seconds as the time-out; one try of each connect and send (the worker retries itself); the
// crawl's cookie jar; the certificate check. The rest keeps its defaults.
[[nodiscard]] TransferOptions TransferOptionsFrom(const AppSettings& settings, bool insecureTls,
                                                  std::shared_ptr<CCookieShare> cookieJar);

}  // namespace snap
