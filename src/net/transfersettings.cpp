/*
 * Turns stored settings into a worker's connection options and the crawl's shared cookie jar. The
 * jar from MakeCookieJar is passed to TransferOptionsFrom, which drops it when cookies are off.
 */
#include "net/transfersettings.h"

#include "net/cookieshare.h"

namespace snap {

bool InsecureTlsSetting(const SettingsStore& store) {
    return store.GetInt("CONNECTION", "INSECURETLS", 0) == 1;
}

std::shared_ptr<CCookieShare> MakeCookieJar(const AppSettings& settings) {
    if (settings.noCookie != 0) return nullptr;
    return std::make_shared<CCookieShare>();
}

TransferOptions TransferOptionsFrom(const AppSettings& settings, bool insecureTls,
                                    std::shared_ptr<CCookieShare> cookieJar) {
    TransferOptions options;
    if (settings.useProxy != 0) {
        options.accessType = TransferOptions::kProxyAccess;
        // Address "proxy.test" with port 3128 gives "proxy.test:3128".
        options.proxyServer =
            settings.proxyAddress + ":" + std::to_string(static_cast<uint32_t>(settings.proxyPort));
        options.proxyUser = settings.proxyUser;
        options.proxyPassword = settings.proxyPassword;
    }
    options.agent = settings.agent;
    // TIMEOUT is in seconds: 30 becomes 30000 ms. The cast comes first so the product is formed in
    // long.
    options.timeoutMs = static_cast<long>(settings.timeout) * 1000;
    options.retries = 1;
    options.insecureTls = insecureTls;
    if (settings.noCookie == 0) options.cookies = std::move(cookieJar);
    return options;
}

}  // namespace snap
