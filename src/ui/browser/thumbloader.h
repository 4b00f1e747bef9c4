#pragma once

#include <QObject>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "picture/thumbnail.h"
#include "records/picturerecord.h"

namespace snap {

class CPictureBase;

// The thumbnail loader of one picture view: one thread that works through the page's job
// list, nearest to the visible tiles first, and hands each thumbnail to the window thread with
// a queued call. A page change replaces the job list and never waits for the thread: a build
// that is running ends early (its stop request is asked) and whatever it still delivers is
// dropped by its generation, or refused by the page model.
//
// Threads: made, fed and destroyed on the window thread; the destructor ends and joins the
// loader thread. `delivered` is called on the window thread.
class CThumbLoader : public QObject {
    Q_OBJECT
public:
    struct Job {
        int index = 0;  // the item of the page
        PictureRecord row;
    };
    using Delivery =
        std::function<void(int index, int32_t pictureId, std::shared_ptr<const CThumbBmp>)>;

    // box: the size thumbnails are built to fit.
    CThumbLoader(CPictureBase& base, QSize box, Delivery delivered, QObject* parent = nullptr);
    ~CThumbLoader() override;
    CThumbLoader(const CThumbLoader&) = delete;
    CThumbLoader& operator=(const CThumbLoader&) = delete;

    // The project whose pictures the following jobs name (its folder ends in the separator).
    void SetProjectFolder(const std::string& folder);
    // Replaces the job list with the page's rows, nearest to the visible rows first.
    void Start(std::vector<Job> jobs, int firstVisible, int lastVisible);
    // Drops the waiting jobs and whatever the running one delivers.
    void Clear();
    // Drops the waiting jobs, asks a running build to end and waits until the loader thread
    // is done with the database; until Resume, jobs started are kept waiting. Lets the
    // database files be rewritten without a thumbnail being stored meanwhile.
    void Pause();
    void Resume();
    // Puts the waiting jobs in nearest-first order for new visible rows.
    void Prioritize(int firstVisible, int lastVisible);
    // False when the system could not start the loader thread: pages show no thumbnails.
    [[nodiscard]] bool running() const { return thread_.joinable(); }
    // Jobs not started yet (for tests and the benchmark).
    [[nodiscard]] size_t pending() const;

    // The order in which the rows of a page are loaded: the visible ones in order, then the
    // others by their distance from the visible ones, after before before.
    [[nodiscard]] static std::vector<int> NearestFirst(int count, int firstVisible,
                                                       int lastVisible);

private:
    void Run();
    void Order(int firstVisible, int lastVisible);  // jobsLock_ held

    CPictureBase& base_;
    const QSize box_;
    Delivery delivered_;
    mutable std::mutex jobsLock_;  // guards everything below except generation_
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::string folder_;
    int folderVersion_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    bool busy_ = false;             // a job is being loaded
    std::condition_variable idle_;  // busy_ became false
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> quitting_{false};
    std::thread thread_;
};

}  // namespace snap
