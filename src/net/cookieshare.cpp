/*
 * Makes the libcurl share handle through which every worker's transfer uses the crawl's one cookie
 * store, with lock callbacks that send each kind of shared data to one of the object's mutexes.
 * Any failure leaves the handle null.
 */
#include "net/cookieshare.h"

#include <curl/curl.h>

#include "net/curlglobal.h"

namespace snap {

// The lock callbacks libcurl calls around every use of the shared cookies.
struct CookieShareLocks {
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        // The access mode is ignored, so reads and writes alike take the one exclusive mutex.
        static_cast<CCookieShare*>(self)->LockFor(data).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<CCookieShare*>(self)->LockFor(data).unlock();
    }
};

CCookieShare::CCookieShare() {
    EnsureCurlReady();
    share_ = curl_share_init();
    if (!share_) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieShareLocks::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieShareLocks::Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    // If libcurl refuses the cookie share, the handle is freed and handle() returns null.
    if (curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
        curl_share_cleanup(share_);
        share_ = nullptr;
    }
}

CCookieShare::~CCookieShare() {
    if (share_) curl_share_cleanup(share_);
}

}  // namespace snap
