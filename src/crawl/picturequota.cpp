/*
 * Counts claimed and recorded places in atomics, so that the workers' threads share one limit
 * without a lock. A limit of 0 or less makes Claim always succeed and the other calls do nothing.
 */
#include "crawl/picturequota.h"

namespace snap {

bool CPictureQuota::Claim() {
    if (limit_ <= 0) return true;
    int32_t taken = claimed_.load();
    // When compare_exchange_weak fails it reloads taken, so the loop retries until it takes a
    // place or finds the limit already reached.
    while (taken < limit_) {
        if (claimed_.compare_exchange_weak(taken, taken + 1)) return true;
    }
    return false;
}

void CPictureQuota::Release() {
    if (limit_ > 0) claimed_.fetch_sub(1);
}

void CPictureQuota::Recorded() {
    if (limit_ <= 0) return;
    // Only the increment that brings the count exactly to the limit calls reached_, so it fires at
    // most once per crawl.
    if (recorded_.fetch_add(1) + 1 == limit_ && reached_) reached_();
}

}  // namespace snap
