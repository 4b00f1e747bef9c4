/*
 * Owns one worker's engine and a watchdog thread that enforces time budgets. Engine() makes the
 * engine lazily, stores a setInterrupted_ callback into it under mutex_ and starts the watchdog
 * once. Arm and Disarm move deadline_, BeginEvaluation checks stop and expiry before each
 * evaluation, and Stop, InterruptNow and the watchdog all interrupt through InterruptLocked.
 * InterruptLocked does nothing while no callback is set.
 */
#include "analysis/scriptsession.h"

#include "analysis/domprelude.h"
#include "analysis/scriptengine.h"

namespace snap {

CScriptSession::CScriptSession() : CScriptSession(kDomPrelude, "domprelude.js") {}

CScriptSession::CScriptSession(const char* model, const char* modelName)
    : model_(model), modelName_(modelName) {}

CScriptSession::~CScriptSession() {
    {
        // The callback is cleared under the lock before the engine is reset, so the watchdog
        // cannot reach the engine; quitting_ ends its loop once it is woken.
        std::lock_guard lock(mutex_);
        quitting_ = true;
        setInterrupted_ = nullptr;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    engine_.reset();
}

CScriptEngine& CScriptSession::Engine() {
    if (!engine_) {
        auto engine = std::make_unique<CScriptEngine>(*this, model_, modelName_);
        std::lock_guard lock(mutex_);
        setInterrupted_ = [js = &engine->js](bool on) { js->setInterrupted(on); };
        // A Stop that came before the engine existed only set stopped_; the new engine is
        // interrupted here so that the Stop still reaches it.
        if (stopped_) setInterrupted_(true);
        engine_ = std::move(engine);
        // The watchdog is started once and outlives Recycle: one thread serves every engine the
        // session makes.
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { Watch(); });
    }
    return *engine_;
}

void CScriptSession::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    InterruptLocked();
}

bool CScriptSession::Stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void CScriptSession::Arm(std::chrono::milliseconds budget) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + budget;
        expired_ = false;
        // A watchdog asleep until an earlier time sees the new deadline when it wakes; waking
        // it for every script would cost a thread switch each.
        wake = !waitingUntil_ || *deadline_ < *waitingUntil_;
    }
    if (wake) wake_.notify_all();
}

void CScriptSession::Disarm() {
    std::lock_guard lock(mutex_);
    deadline_.reset();
}

bool CScriptSession::BeginEvaluation() {
    std::lock_guard lock(mutex_);
    if (stopped_ || expired_) return false;
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
        expired_ = true;
        return false;
    }
    // Clears an interruption left by an earlier expiry or InterruptNow; interrupted_ itself stays
    // set until Recycle.
    if (setInterrupted_) setInterrupted_(false);
    return true;
}

bool CScriptSession::Expired() const {
    std::lock_guard lock(mutex_);
    return expired_;
}

void CScriptSession::InterruptNow() {
    std::lock_guard lock(mutex_);
    InterruptLocked();
}

bool CScriptSession::Interrupted() const {
    std::lock_guard lock(mutex_);
    return interrupted_;
}

void CScriptSession::Recycle() {
    std::unique_ptr<CScriptEngine> dropped;
    {
        std::lock_guard lock(mutex_);
        interrupted_ = false;
        setInterrupted_ = nullptr;
        // The engine is moved out under the lock and destroyed after the lock is released, when
        // setInterrupted_ no longer points into it.
        dropped = std::move(engine_);
        pagesOnEngine_ = 0;
    }
}

bool CScriptSession::CountPage() {
    // With kPagesPerEngine at 32, the 32nd counted page returns true; only Recycle sets the count
    // back to 0.
    return ++pagesOnEngine_ >= kPagesPerEngine;
}

void CScriptSession::InterruptLocked() {
    if (!setInterrupted_) return;
    setInterrupted_(true);
    interrupted_ = true;
}

void CScriptSession::Watch() {
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        if (!deadline_) {
            waitingUntil_.reset();
            wake_.wait(lock);
            continue;
        }
        waitingUntil_ = *deadline_;
        wake_.wait_until(lock, *waitingUntil_);
        // After a notify or a spurious wake-up, the deadline is checked again before interrupting,
        // since Arm or Disarm may have moved it.
        if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
            expired_ = true;
            deadline_.reset();
            InterruptLocked();
        }
    }
}

}  // namespace snap
