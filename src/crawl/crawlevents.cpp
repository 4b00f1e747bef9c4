/*
 * Manual-reset events that all share one hub's mutex and condition variable, so a wait over
 * several events tests every flag under the same lock at one instant. Set changes its flag under
 * that lock and then wakes every waiter on the hub, whichever event they wait for; Reset wakes no
 * one. WaitAny and WaitAll take the hub of the first event they are given, so every event passed
 * to them, and orElse, must belong to that hub.
 */
#include "crawl/crawlevents.h"

#include <algorithm>

namespace snap {
namespace {

// Waits on the hub's condition until ready() holds or the time-out passes.
template <typename Ready>
bool WaitOnHub(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
               std::chrono::milliseconds timeout, Ready ready) {
    // kWaitForever is milliseconds::max(), so it takes the untimed wait rather than a timed one
    // whose deadline, now plus that duration, would overflow.
    if (timeout == kWaitForever) {
        changed.wait(lock, ready);
        return true;
    }
    return changed.wait_for(lock, timeout, ready);
}

}  // namespace

void CEvent::Set() {
    {
        std::lock_guard lock(hub_.lock_);
        set_ = true;
    }
    // The notification comes after the lock is released, so woken waiters need not block again on
    // it.
    hub_.changed_.notify_all();
}

void CEvent::Reset() {
    std::lock_guard lock(hub_.lock_);
    set_ = false;
}

bool CEvent::IsSet() {
    std::lock_guard lock(hub_.lock_);
    return set_;
}

bool CEvent::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(hub_.lock_);
    return WaitOnHub(lock, hub_.changed_, timeout, [this] { return set_; });
}

int WaitAny(std::initializer_list<CEvent*> events, std::chrono::milliseconds timeout) {
    if (events.size() == 0) return -1;
    CSignalHub& hub = (*events.begin())->hub_;
    std::unique_lock lock(hub.lock_);
    int found = -1;
    // Re-run under the lock on each wake-up; it records the index of the first set event in list
    // order, so with two set the earlier one wins, and after a time-out found keeps the -1 of the
    // last, failed evaluation.
    auto ready = [&] {
        const auto* at =
            std::find_if(events.begin(), events.end(), [](CEvent* e) { return e->set_; });
        found = at == events.end() ? -1 : static_cast<int>(at - events.begin());
        return found >= 0;
    };
    WaitOnHub(lock, hub.changed_, timeout, ready);
    return found;
}

bool WaitAll(std::span<CEvent* const> events, std::chrono::milliseconds timeout, CEvent* orElse) {
    if (events.empty()) return true;
    CSignalHub& hub = events.front()->hub_;
    std::unique_lock lock(hub.lock_);
    // Because every flag is read under the hub's one lock, the all-set test never counts an event
    // that was reset again in between; a set orElse ends the wait at once.
    return WaitOnHub(lock, hub.changed_, timeout, [&] {
        return (orElse && orElse->set_) ||
               std::all_of(events.begin(), events.end(), [](CEvent* e) { return e->set_; });
    });
}

}  // namespace snap
