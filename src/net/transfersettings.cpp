#include "net/transfersettings.h"

#include "net/cookieshare.h"
#include "net/xinternet.h"

namespace snap {

bool InsecureTlsSetting(const SettingsStore& store) {
    return store.GetInt("CONNECTION", "INSECURETLS", 0) == 1;
}

std::shared_ptr<CCookieShare> MakeCookieJar(const AppSettings& settings) {
    if (settings.noCookie != 0) return nullptr;
    return std::make_shared<CCookieShare>();
}

void ConfigureTransfer(CXInternet& transfer, const AppSettings& settings, bool insecureTls,
                       std::shared_ptr<CCookieShare> cookieJar) {
    if (settings.useProxy != 0) {
        transfer.accessType = CXInternet::kProxyAccess;
        transfer.proxyServer =
            settings.proxyAddress + ":" + std::to_string(static_cast<uint32_t>(settings.proxyPort));
        transfer.proxyUser = settings.proxyUser;
        transfer.proxyPassword = settings.proxyPassword;
    } else {
        transfer.accessType = CXInternet::kDirectAccess;
        transfer.proxyServer.clear();
        transfer.proxyUser.clear();
        transfer.proxyPassword.clear();
    }
    transfer.agent = settings.agent;
    transfer.timeoutMs = static_cast<long>(settings.timeout) * 1000;
    transfer.retries = 1;
    transfer.insecureTls = insecureTls;
    transfer.cookies = settings.noCookie != 0 ? nullptr : std::move(cookieJar);
}

}  // namespace snap
