// CPU time of the transfer per megabyte received, against the curl command line fetching the
// same file from the same server: a picture streamed to disk and a page held in memory.
// The server (cpp-httplib) runs in this process on 127.0.0.1; only the CPU time of the
// fetching side is counted (the benchmark thread for ours, the child process for curl).
//
// Counters: cpu_ms_per_MB for each case. The ratios of BM_PictureToDisk to
// BM_CurlCommandPicture and of BM_PageToMemory to BM_CurlCommandPage are the figures to watch.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "net/xinternet.h"
#include "picture/headerfixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kPictureBytes = 32u << 20;
constexpr size_t kPageBytes = 262143;
constexpr double kMegabyte = 1024.0 * 1024.0;

std::string MakePicture() {
    std::vector<uint8_t> bytes = snap::test::MakeJpeg({});
    std::string picture(bytes.begin(), bytes.end());
    uint32_t state = 2463534242u;
    picture.reserve(kPictureBytes);
    while (picture.size() < kPictureBytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        picture.push_back(static_cast<char>(state));
    }
    return picture;
}

// One server for the whole program, serving the picture and a page from memory.
class Server {
public:
    Server() : picture_(MakePicture()), page_(kPageBytes, 'p') {
        server_.Get("/big.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture_, "image/jpeg");
        });
        server_.Get("/page.htm", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(page_, "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::string picture_;
    std::string page_;
    int port_ = 0;
    std::thread thread_;
};

Server& TheServer() {
    static Server server;
    return server;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(const timeval& value) {
    return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) * 1e-6;
}

fs::path Folder() {
    const fs::path folder =
        fs::temp_directory_path() / ("snap-transfer-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "Bench.files");
    return folder;
}

snap::ProfileRecord OpenProfile() {
    snap::ProfileRecord profile{};
    profile.getJpg = 1;
    return profile;
}

void BM_PictureToDisk(benchmark::State& state) {
    Server& server = TheServer();
    const fs::path folder = Folder();
    const std::string saveRoot = (folder / "Bench.files").string() + "/";
    snap::CXInternet net;
    snap::TransferOptions options;
    options.retries = 1;
    options.profileLimits = OpenProfile();
    net.Configure(std::move(options));
    if (net.OpenInternet(saveRoot) != 0) state.SkipWithError("no transfer handle");
    double cpu = 0;
    for (auto _ : state) {
        std::string url = server.Url("/big.jpg");
        const double before = ThreadCpuSeconds();
        if (net.Connect(url, {}) != 0 ||
            net.Download({}, {}) != static_cast<int64_t>(kPictureBytes)) {
            state.SkipWithError("download failed");
            break;
        }
        cpu += ThreadCpuSeconds() - before;
        state.PauseTiming();
        fs::remove_all(saveRoot);
        fs::create_directories(saveRoot);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureBytes));
    state.counters["cpu_ms_per_MB"] =
        cpu * 1000.0 / (static_cast<double>(state.iterations()) * kPictureBytes / kMegabyte);
    fs::remove_all(folder);
}

void BM_PageToMemory(benchmark::State& state) {
    Server& server = TheServer();
    const fs::path folder = Folder();
    snap::CXInternet net;
    snap::TransferOptions options;
    options.retries = 1;
    net.Configure(std::move(options));
    if (net.OpenInternet((folder / "Bench.files").string() + "/") != 0) {
        state.SkipWithError("no transfer handle");
    }
    double cpu = 0;
    for (auto _ : state) {
        std::string url = server.Url("/page.htm");
        const double before = ThreadCpuSeconds();
        if (net.Connect(url, {}) != 0 || net.Download({}, {}) != static_cast<int64_t>(kPageBytes)) {
            state.SkipWithError("download failed");
            break;
        }
        cpu += ThreadCpuSeconds() - before;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
    state.counters["cpu_ms_per_MB"] =
        cpu * 1000.0 / (static_cast<double>(state.iterations()) * kPageBytes / kMegabyte);
    fs::remove_all(folder);
}

// The curl command line writing the same file to disk; its CPU time from the child's resource
// usage (for the small page mostly the start of the program).
void CurlCommand(benchmark::State& state, const std::string& path, size_t size) {
    Server& server = TheServer();
    const fs::path folder = Folder();
    const std::string target = (folder / "curl.out").string();
    const std::string url = server.Url(path);
    double cpu = 0;
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("curl"),      const_cast<char*>("-s"),
                        const_cast<char*>("-o"),        const_cast<char*>(target.c_str()),
                        const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the curl command is not installed (scripts/install-deps)");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || fs::file_size(target) != size) {
            state.SkipWithError("curl failed");
            break;
        }
        cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["cpu_ms_per_MB"] =
        cpu * 1000.0 / (static_cast<double>(state.iterations()) * size / kMegabyte);
    fs::remove_all(folder);
}

void BM_CurlCommandPicture(benchmark::State& state) {
    CurlCommand(state, "/big.jpg", kPictureBytes);
}
void BM_CurlCommandPage(benchmark::State& state) {
    CurlCommand(state, "/page.htm", kPageBytes);
}

// Throughput is over wall time; the CPU figure to compare is the counter.
BENCHMARK(BM_PictureToDisk)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_CurlCommandPicture)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_PageToMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CurlCommandPage)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
