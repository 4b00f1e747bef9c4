/*
 * Runs libcurl's process-wide initialisation once across all threads through call_once, and
 * returns its stored success on every call.
 */
#include "net/curlglobal.h"

#include <curl/curl.h>

#include <mutex>

namespace snap {

bool EnsureCurlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; });
    return ready;
}

}  // namespace snap
