// Saving and opening a project with many tasks: every save rewrites the whole file safely.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "common/fixedtext.h"
#include "store/projectfile.h"

namespace {

// Builds a project in a new mkdtemp folder: one root record, then tasks more records, each with
// its own start URL, saved once. It returns the file's path, or an empty string when Create fails.
std::string MakeProject(int tasks) {
    char pattern[] = "/tmp/projectbench.XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string path = folder + "/Bench.SGP";
    snap::CProjectFile project;
    if (!project.Create(path)) return {};
    project.AddTask(snap::NewRootRecord());
    snap::TaskRecord task = snap::NewRootRecord();
    for (int i = 0; i < tasks; ++i) {
        task.id = 1;
        snap::SetText(task.startUrl, "http://example.test/gallery/" + std::to_string(i) + "/");
        project.AddTask(task);
    }
    (void)project.Save();
    return path;
}

// The project is opened once. Each iteration sets the modified flag again before saving, so every
// timed Save starts from the same marked state as the first.
void BM_ProjectSave(benchmark::State& state) {
    const std::string path = MakeProject(static_cast<int>(state.range(0)));
    snap::CProjectFile project;
    if (!project.Open(path, {})) state.SkipWithError("open failed");
    for (auto _ : state) {
        project.modified = true;
        benchmark::DoNotOptimize(project.Save());
    }
    project.Close();
    // Removing the parent folder also deletes the mkdtemp folder that MakeProject created.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_ProjectSave)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ProjectOpen(benchmark::State& state) {
    const std::string path = MakeProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new object each iteration, so each Open starts from an empty project.
        snap::CProjectFile project;
        benchmark::DoNotOptimize(project.Open(path, {}));
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_ProjectOpen)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
