/*
 * Runs one worker thread that builds thumbnails for a page's jobs and posts them to the window
 * thread. Start, Clear and Pause replace or empty the deque under jobsLock_ and raise generation_.
 * The worker takes the front job, builds it with CPageThumbnails outside the lock, and delivers
 * only while the generation is unchanged. folderVersion_ makes the worker rebuild its
 * CPageThumbnails after SetProjectFolder changes the folder. busy_ and idle_ let Pause wait for a
 * running build to finish.
 */
#include "ui/browser/thumbloader.h"

#include <algorithm>
#include <system_error>

#include "store/pagethumbnails.h"

namespace snap {

CThumbLoader::CThumbLoader(CPictureBase& base, QSize box, Delivery delivered, QObject* parent)
    : QObject(parent), base_(base), box_(box), delivered_(std::move(delivered)) {
    try {
        // When creating the thread throws, thread_ stays unjoinable.
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread: running() tells the view, which shows its pages without thumbnails.
    }
}

CThumbLoader::~CThumbLoader() {
    {
        const std::lock_guard lock(jobsLock_);
        // quit_ is set under the lock so the worker's wait sees it. The atomic quitting_ below is
        // what a running build's stop check reads.
        quit_ = true;
        jobs_.clear();
    }
    quitting_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CThumbLoader::SetProjectFolder(const std::string& folder) {
    const std::lock_guard lock(jobsLock_);
    if (folder == folder_) return;
    folder_ = folder;
    ++folderVersion_;
}

std::vector<int> CThumbLoader::NearestFirst(int count, int firstVisible, int lastVisible) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(std::max(count, 0)));
    // Example: NearestFirst(6, 2, 3) gives 2, 3, then 4, 1, then 5, 0. An out-of-range
    // firstVisible starts from 0.
    if (firstVisible < 0 || firstVisible >= count) firstVisible = lastVisible = 0;
    lastVisible = std::clamp(lastVisible, firstVisible, count - 1);
    for (int i = firstVisible; i <= lastVisible; ++i) order.push_back(i);
    for (int step = 1; static_cast<int>(order.size()) < count; ++step) {
        if (lastVisible + step < count) order.push_back(lastVisible + step);
        if (firstVisible - step >= 0) order.push_back(firstVisible - step);
    }
    return order;
}

void CThumbLoader::Order(int firstVisible, int lastVisible) {
    if (jobs_.empty()) return;
    int count = 0;
    // count is the largest index plus 1, so rank covers every job index, even when some indexes
    // are skipped.
    for (const Job& job : jobs_) count = std::max(count, job.index + 1);
    std::vector<int> rank(static_cast<size_t>(count), 0);
    const std::vector<int> order = NearestFirst(count, firstVisible, lastVisible);
    for (size_t i = 0; i < order.size(); ++i)
        rank[static_cast<size_t>(order[i])] = static_cast<int>(i);
    // The stable sort keeps jobs with equal rank, such as duplicate indexes, in their given order.
    std::stable_sort(jobs_.begin(), jobs_.end(), [&rank](const Job& a, const Job& b) {
        return rank[static_cast<size_t>(a.index)] < rank[static_cast<size_t>(b.index)];
    });
}

void CThumbLoader::Start(std::vector<Job> jobs, int firstVisible, int lastVisible) {
    {
        const std::lock_guard lock(jobsLock_);
        // Raising the generation drops anything the running build still delivers.
        ++generation_;
        jobs_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        Order(firstVisible, lastVisible);
    }
    wake_.notify_all();
}

void CThumbLoader::Clear() {
    const std::lock_guard lock(jobsLock_);
    ++generation_;
    jobs_.clear();
}

void CThumbLoader::Pause() {
    std::unique_lock lock(jobsLock_);
    paused_ = true;
    ++generation_;
    jobs_.clear();
    // The wait releases the lock until the worker clears busy_ after its current build.
    idle_.wait(lock, [this] { return !busy_; });
}

void CThumbLoader::Resume() {
    {
        const std::lock_guard lock(jobsLock_);
        paused_ = false;
    }
    wake_.notify_all();
}

void CThumbLoader::Prioritize(int firstVisible, int lastVisible) {
    const std::lock_guard lock(jobsLock_);
    Order(firstVisible, lastVisible);
}

size_t CThumbLoader::pending() const {
    const std::lock_guard lock(jobsLock_);
    return jobs_.size();
}

void CThumbLoader::Run() {
    std::unique_ptr<CPageThumbnails> thumbnails;
    int builtFor = -1;
    while (true) {
        Job job;
        uint64_t generation = 0;
        {
            std::unique_lock lock(jobsLock_);
            // Sleeps until quitting, or until it is unpaused and jobs are waiting.
            wake_.wait(lock, [this] { return quit_ || (!paused_ && !jobs_.empty()); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            // The generation is read under the same lock as the job, so the two belong together.
            generation = generation_.load();
            // The first job always builds, since builtFor starts at -1 and folderVersion_ starts
            // at 0.
            if (builtFor != folderVersion_) {
                thumbnails =
                    std::make_unique<CPageThumbnails>(base_, folder_, box_.width(), box_.height());
                builtFor = folderVersion_;
            }
        }
        // Loads outside the lock. The stop check turns true on destruction or once Start, Clear or
        // Pause moves the generation.
        std::shared_ptr<const CThumbBmp> thumbnail = thumbnails->Load(
            job.row, [this, generation] { return quitting_ || generation_ != generation; });
        {
            const std::lock_guard lock(jobsLock_);
            busy_ = false;
        }
        // Notifies after the lock is released so a waiting Pause can return.
        idle_.notify_all();
        // A build whose generation moved is not posted.
        if (!thumbnail || generation_ != generation) continue;
        const int index = job.index;
        const int32_t pictureId = job.row.pictureId;
        QMetaObject::invokeMethod(
            this,
            [this, generation, index, pictureId, thumbnail] {
                // The generation is checked again on the window thread, because a Start or Clear
                // can come between posting and running.
                if (generation_ == generation) delivered_(index, pictureId, thumbnail);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace snap
