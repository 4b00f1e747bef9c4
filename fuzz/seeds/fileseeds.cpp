#include "seeds/fileseeds.h"

#include <cstdint>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "common/fixedtext.h"
#include "crawl/errorlog.h"
#include "crawl/linkbase.h"
#include "crawl/pictureentry.h"
#include "net/neterrors.h"
#include "net/picturefile.h"
#include "picture/decoding.h"
#include "picture/imageinfo.h"
#include "seeds/pictureseeds.h"
#include "store/profilelist.h"
#include "store/projectfile.h"
#include "store/projectlayout.h"
#include "support/tempdir.h"

namespace snap::seeds {
namespace {

using test::ReadBytes;
using test::TempDir;

constexpr int32_t kSeedTime = 1262304000;  // 2010-01-01 00:00 UTC

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(std::string("seed writer failed: ") + what);
}

Seed FileSeed(std::string name, const std::string& path) {
    return {std::move(name), ReadBytes(path)};
}

Seed Prefix(std::string name, const Seed& seed, size_t size) {
    return {std::move(name), std::vector<uint8_t>(seed.bytes.begin(), seed.bytes.begin() + size)};
}

TaskRecord Task(const char* name, const char* url) {
    TaskRecord task = NewRootRecord();
    task.id = 1;  // any non-zero id: the project gives the next one
    SetText(task.name, name);
    SetText(task.startUrl, url);
    return task;
}

// A project with its root record and the given tasks, saved.
void WriteProject(CProjectFile& project, const std::string& path,
                  const std::vector<TaskRecord>& tasks) {
    Require(project.Create(path) == 1, "project create");
    project.AddTask(NewRootRecord());
    for (const TaskRecord& task : tasks) project.AddTask(task);
    Require(project.Save() == 1, "project save");
}

// The project file at path, its creation time (the clock's when it was made) set to a fixed one.
Seed ProjectSeed(std::string name, const std::string& path) {
    Seed seed = FileSeed(std::move(name), path);
    Require(seed.bytes.size() >= project_layout::kOptions, "project read");
    StoreLE<int32_t>(seed.bytes, project_layout::kCreated, kSeedTime);
    return seed;
}

// Saves pictures (as a crawl worker would hand them over) with their thumbnails, then marks
// one checked and one deleted.
void AddPictures(CPictureBase& base) {
    const std::pair<const char*, const char*> pictures[] = {
        {"jpeg", "cat.jpg"}, {"gif-interlaced", "cat.gif"}, {"png-palette", "cat.png"}};
    int index = 0;
    for (const auto& [format, fileName] : pictures) {
        const Seed picture = PicturesOf(format).front();
        CImageInfo info;
        info.fileSize = static_cast<uint32_t>(picture.bytes.size());
        (void)info.InspectHeader(fileName, picture.bytes);
        CBitmap32 thumbnail;
        Require(DecodePicture(picture.bytes, thumbnail).ok(), "picture decode");
        LinkItem link;
        link.url = std::string("http://example.test/cats/") + fileName;
        link.referrer = "http://example.test/cats/index.htm";
        link.description = "cat number " + std::to_string(index);
        link.taskId = 1 + index % 2;
        CXURLInfo response;
        response.contentLength = static_cast<int64_t>(picture.bytes.size());
        const PictureFileRecord record =
            PictureRecordFor(link, StoredPictureName(info.storageName, fileName), info, response,
                             static_cast<int64_t>(picture.bytes.size()));
        auto row = base.AddPicture(record, &thumbnail);
        Require(row.has_value(), "picture add");
        row->downloaded = kSeedTime + index;
        row->state = static_cast<uint8_t>(index);  // normal, checked, deleted
        Require(base.UpdatePicture(*row, nullptr) == 1, "picture update");
        ++index;
    }
}

}  // namespace

Seeds ProjectSeeds() {
    TempDir dir;
    Seeds seeds;
    {
        CProjectFile project;
        WriteProject(project, dir.File("Root.SGP"), {});
        project.Close();
        seeds.push_back(ProjectSeed("root-only.sgp", dir.File("Root.SGP")));
        seeds.push_back(Prefix("header-only.sgp", seeds.back(), CProjectFile::kHeaderSize));
    }
    {
        TaskRecord filtered = Task("Filtered", "http://example.test/a/b/index.htm");
        SetText(filtered.options.pageInclude, "gallery;cats");
        SetText(filtered.options.pictureExclude, "thumb;small");
        SetText(filtered.options.siteUser, "anna");
        SetText(filtered.options.sitePassword, "pw");
        filtered.options.siteRequiresPassword = 1;
        filtered.options.pageScope = 1;
        filtered.options.pictureScope = 2;
        filtered.options.levels = 2;
        filtered.options.sequencePictures = 1;
        filtered.disabled = 1;
        CProjectFile project;
        WriteProject(project, dir.File("Tasks.SGP"),
                     {Task("Removed", "http://example.test/"), filtered});
        Require(project.RemoveTask(1) >= 0, "task remove");
        Require(project.Save() == 1, "project save");
        project.Close();
        seeds.push_back(ProjectSeed("one-task-after-a-removal.sgp", dir.File("Tasks.SGP")));
    }
    {
        CProjectFile project;
        WriteProject(project, dir.File("Locked.SGP"), {});
        Require(project.SetPassword("secret") == 1, "password");
        project.Close();
        seeds.push_back(ProjectSeed("password.sgp", dir.File("Locked.SGP")));
    }
    return seeds;
}

Seeds ProfileSeeds() {
    TempDir dir;
    const std::string path = dir.File(CProfileList::kFileName);
    CProfileList profiles;
    profiles.LoadProfiles(path);  // no file yet: the root profile
    profiles.modified = true;
    Require(profiles.SaveProfiles(path), "profile save");
    Seeds seeds = {FileSeed("root-only.prf", path)};

    ProfileRecord large = DefaultProfile();
    large.id = 1;
    SetText(large.name, "Large photos");
    large.minWidth = 800;
    large.minHeight = 600;
    large.minFileSize = 50000;
    large.minColorDepth = 24;
    large.minDpi = 72;
    large.getGif = 0;
    ProfileRecord movies = DefaultProfile();
    movies.id = 1;
    SetText(movies.name, "Animations and films");
    movies.animatedGifOnly = 1;
    movies.getMpg = movies.getAvi = movies.getAsf = movies.getRm = 1;
    movies.maxFileSize = 2000000;
    profiles.AddProfile(large);
    profiles.AddProfile(movies);
    profiles.modified = true;
    Require(profiles.SaveProfiles(path), "profile save");
    seeds.push_back(FileSeed("three-profiles.prf", path));
    seeds.push_back(Prefix("cut-inside-a-record.prf", seeds.back(), 4 + 124 + 60));
    return seeds;
}

Seeds PauseSeeds() {
    // The task entries the pause fuzzer loads with: tasks 1 and 2 with cleared options.
    std::vector<CrawlEntry> entries(2);
    for (int32_t i = 0; i < 2; ++i) {
        std::memset(&entries[i], 0, sizeof entries[i]);
        entries[i].taskId = i + 1;
        entries[i].options = ClearedOptions();
    }
    struct Queue {
        const char* name;
        std::vector<LinkItem> links;
    };
    const Queue queues[] = {
        {"pages-and-pictures",
         {{.url = "http://example.test/a/index.htm", .taskId = 1, .kind = kPage},
          {.url = "http://example.test/a/p/cat.jpg",
           .description = "A cat",
           .referrer = "http://example.test/a/index.htm",
           .taskId = 1,
           .kind = kPicture,
           .level = 1},
          {.url = "http://other.test/form.cgi",
           .description = "Search",
           .postData = "q=cats&page=2",
           .referrer = "http://example.test/a/index.htm",
           .taskId = 2,
           .kind = kPage,
           .level = 3}}},
        {"one-long-address",
         {{.url = "https://example.test/" + std::string(230, 'x') + ".htm",
           .description = std::string(80, 'd') + "[S]",
           .taskId = 2,
           .kind = kPage}}},
    };
    TempDir dir;
    Seeds seeds;
    for (const Queue& queue : queues) {
        CrawlStats stats;
        CLinkBase store(stats);
        store.SetCrawlEntries(entries);
        store.closed = false;
        for (const LinkItem& link : queue.links) (void)store.AddLink(link);
        const std::string base = dir.File(queue.name);
        Require(store.SavePaused(base) == 1, "pause save");
        std::vector<uint8_t> bytes = ReadBytes(base + ".m01");
        Require(!bytes.empty() && bytes.size() < 256, "pause fingerprints");
        bytes[0] = static_cast<uint8_t>(bytes.size());
        const std::vector<uint8_t> links = ReadBytes(base + ".m02");
        bytes.insert(bytes.end(), links.begin(), links.end());
        seeds.push_back({queue.name, std::move(bytes)});
    }
    return seeds;
}

DatabaseSeeds MakeDatabaseSeeds() {
    TempDir dir;
    DatabaseSeeds seeds;
    CProjectFile project;
    WriteProject(project, dir.File("Cats.SGP"), {Task("Cats", "http://example.test/cats/")});
    const std::string folder = project.folder();
    seeds.pictures.push_back(FileSeed("empty.dat", folder + CPictureBase::kFileName));
    seeds.thumbnails.push_back(FileSeed("empty.dat", folder + CThumbnailBase::kFileName));
    AddPictures(project.pictures);
    const auto entry = project.pictures.LoadThumbnailBytes(project.pictures.rows.AllRows().front());
    Require(entry.has_value(), "thumbnail read");
    project.Close();
    seeds.pictures.push_back(FileSeed("three-pictures.dat", folder + CPictureBase::kFileName));
    seeds.thumbnails.push_back(
        FileSeed("three-thumbnails.dat", folder + CThumbnailBase::kFileName));
    seeds.thumbnails.push_back({"one-thumbnail.jpg", *entry});
    return seeds;
}

Seeds ErrorLogSeeds() {
    TempDir dir;
    const std::string path = dir.File(CErrorLog::kFileName);
    CErrorLog log;
    Require(log.OpenLog(path) == 1, "log open");
    Seeds seeds;
    log.CloseLog();
    seeds.push_back(FileSeed("header-only.log", path));
    Require(log.OpenLog(path) == 1, "log open");
    const LinkItem page{.url = "http://example.test/missing.htm",
                        .referrer = "http://example.test/index.htm",
                        .taskId = 1,
                        .kind = kPage,
                        .level = 1};
    const LinkItem picture{.url = "http://example.test/p/\"quoted\",name.jpg",
                           .referrer = "http://example.test/<b>odd</b>.htm",
                           .taskId = 1,
                           .kind = kPicture,
                           .level = 2};
    const LinkItem start{.url = "https://other.test:8443/", .taskId = 2, .kind = kPage};
    (void)log.LogError(page, 404);
    (void)log.LogError(picture, 500);
    (void)log.LogError(start, kErrNoConnection);
    log.CloseLog();
    // The rows carry the time they were written; a fixed one keeps the seed the same.
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const std::string text =
        std::regex_replace(std::string(bytes.begin(), bytes.end()),
                           std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)"), "2010-01-01 00:00");
    seeds.push_back(TextSeed("three-rows.log", text));
    return seeds;
}

}  // namespace snap::seeds
