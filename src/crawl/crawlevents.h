#pragma once

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <span>

namespace snap {

class CEvent;

// Waits until one of the events (all of one hub) is set. Returns the index of the first set
// one in the list, or -1 on the time-out.
[[nodiscard]] int WaitAny(std::initializer_list<CEvent*> events, std::chrono::milliseconds timeout);
// Waits until all the events (all of one hub) are set at once, or until orElse (of the same
// hub, when given) is set; false on the time-out.
[[nodiscard]] bool WaitAll(std::span<CEvent* const> events, std::chrono::milliseconds timeout,
                           CEvent* orElse = nullptr);

inline constexpr std::chrono::milliseconds kWaitForever = std::chrono::milliseconds::max();

// The signalling of one crawl: the start, stop and idle flags of every worker live under one
// lock and one condition, so that the control thread can wait until all workers are idle at
// the same moment (never on a worker that went idle and started again in between).
class CSignalHub {
public:
    CSignalHub() = default;
    CSignalHub(const CSignalHub&) = delete;
    CSignalHub& operator=(const CSignalHub&) = delete;

private:
    friend class CEvent;
    friend int WaitAny(std::initializer_list<CEvent*>, std::chrono::milliseconds);
    friend bool WaitAll(std::span<CEvent* const>, std::chrono::milliseconds, CEvent*);
    std::mutex lock_;
    std::condition_variable changed_;
};

// A manual-reset event: stays set until reset. Belongs to one hub.
class CEvent {
public:
    explicit CEvent(CSignalHub& hub) : hub_(hub) {}
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    [[nodiscard]] bool IsSet();
    // Waits until the event is set; false on the time-out.
    [[nodiscard]] bool Wait(std::chrono::milliseconds timeout);

private:
    friend int WaitAny(std::initializer_list<CEvent*>, std::chrono::milliseconds);
    friend bool WaitAll(std::span<CEvent* const>, std::chrono::milliseconds, CEvent*);
    CSignalHub& hub_;
    bool set_ = false;
};

}  // namespace snap
