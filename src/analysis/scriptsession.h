#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace snap {

class CScriptEngine;

// The script engine of one crawl worker with its watchdog and stop flag. The engine is made on
// the first call of Engine() and lives until the session is destroyed; both happen on the
// worker's thread, which is the engine's thread. Stop() may be called from any thread. The
// watchdog thread interrupts the engine when the budget given to Arm() runs out; the flags it
// shares with the other threads are guarded by mutex_.
class CScriptSession {
public:
    // A session whose engines load the script pass's document model.
    CScriptSession();
    // A session whose engines load another document model (see CScriptEngine); model and
    // modelName are static texts that outlive the session.
    CScriptSession(const char* model, const char* modelName);
    ~CScriptSession();
    CScriptSession(const CScriptSession&) = delete;
    CScriptSession& operator=(const CScriptSession&) = delete;

    // The worker's engine, made on the first call (a QCoreApplication must exist by then).
    CScriptEngine& Engine();

    // Any thread: interrupts a running script and refuses every later one. Sticky.
    void Stop();
    [[nodiscard]] bool Stopped() const;

    // Starts a time budget: when it runs out the running script is interrupted and
    // BeginEvaluation refuses until the next Arm.
    void Arm(std::chrono::milliseconds budget);
    void Disarm();
    // Before each evaluation: false when stopped or out of time; otherwise clears an earlier
    // interruption so that the evaluation can run.
    [[nodiscard]] bool BeginEvaluation();
    [[nodiscard]] bool Expired() const;
    // Interrupts the running script from the engine's own thread (a document over its limits).
    void InterruptNow();
    // Whether the engine was interrupted since it was made.
    [[nodiscard]] bool Interrupted() const;
    // Between pages: drops the engine, and the next page gets a new one. Used for an engine
    // that was interrupted (an interruption can land anywhere in the engine's own code, and
    // an engine interrupted while running compiled loop code was seen to crash pages later)
    // and for one whose built-ins a page changed beyond repair.
    void Recycle();
    // Between pages: counts a page served by the engine; true once the engine has served
    // kPagesPerEngine pages and should be replaced. The script engine's heap was seen to
    // corrupt itself after tens of thousands of hostile pages on one engine (a crash in its own
    // property tables); a fresh engine every so often bounds what one engine goes through at a
    // cost of a few milliseconds per kPagesPerEngine pages.
    [[nodiscard]] bool CountPage();
    static constexpr int kPagesPerEngine = 32;

    // Budget of the host's own calls into a document model (building, collecting, resetting):
    // bounded work, but a page may have hooked a getter into it. Writing the 256 KB a document
    // may write into its node tree is the longest of it; instrumented builds need several times
    // longer.
#ifdef SNAP_SANITIZED_BUILD
    static constexpr std::chrono::milliseconds kHousekeeping{8000};
#else
    static constexpr std::chrono::milliseconds kHousekeeping{2000};
#endif

private:
    void Watch();
    void InterruptLocked();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool expired_ = false;
    bool quitting_ = false;
    bool interrupted_ = false;
    int pagesOnEngine_ = 0;  // the engine's thread only
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    // The time the watchdog sleeps until; empty while it waits for a deadline.
    std::optional<std::chrono::steady_clock::time_point> waitingUntil_;
    const char* model_;
    const char* modelName_;
    std::unique_ptr<CScriptEngine> engine_;
    std::function<void(bool)> setInterrupted_;
    std::thread watchdog_;
};

}  // namespace snap
