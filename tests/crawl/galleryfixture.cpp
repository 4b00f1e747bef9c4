#include "crawl/galleryfixture.h"

#include <algorithm>
#include <filesystem>

namespace snap::test {

void GalleryCrawlTest::SetUp() {
    CrawlFixture::SetUp();
    std::string error;
    ASSERT_TRUE(LoadGallery(GetParam(), gallery, error)) << GetParam() << ": " << error;
    const auto missing = MissingLibraries(gallery);
    if (!missing.empty()) GTEST_SKIP() << "not installed: /usr/share/javascript/" << missing[0];
    ASSERT_TRUE(ServeGallery(gallery, site, served)) << GetParam();
    ASSERT_TRUE(site.Start());
    settings.endWait = 0;
}

void GalleryCrawlTest::CrawlGallery(bool scripts, bool todaysPages) {
    AddTask(site.Url("/" + gallery.name + "/index.html"), [&](TaskRecord& task) {
        task.options.levels = -1;
        task.options.pageScope = 1;  // within the site
        task.options.pictureScope = 1;
        task.options.scripts = scripts ? 1 : 0;
        SetReadsTodaysPages(task, todaysPages);
    });
    ASSERT_EQ(Crawl(), MonitorState::Running);
}

std::multiset<std::string> GalleryCrawlTest::StoredPaths() const {
    std::multiset<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project.folder())) {
        const auto parent = entry.path().parent_path().filename().string();
        if (!entry.is_regular_file() || parent.size() != 1) continue;  // the "X/" folders
        const auto found = served.find(ReadBytes(entry.path().string()));
        paths.insert(found == served.end() ? "?" : found->second);
    }
    return paths;
}

std::set<std::string> GalleryCrawlTest::StoredFullPictures() const {
    const auto full = FullPictures(gallery);
    std::set<std::string> stored;
    for (const std::string& path : StoredPaths()) {
        if (full.count(path)) stored.insert(path);
    }
    return stored;
}

void GalleryCrawlTest::ExpectEachPictureStoredOnce() {
    const auto paths = StoredPaths();
    for (const std::string& path : std::set<std::string>(paths.begin(), paths.end())) {
        EXPECT_EQ(paths.count(path), 1u) << path;
    }
    EXPECT_EQ(project.pictures.rows.AllRows().size(), paths.size());
}

std::string GalleryTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

}  // namespace snap::test
