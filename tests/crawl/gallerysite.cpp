#include "crawl/gallerysite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/fileio.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxFileBytes = size_t{4} << 20;
const char kLibraryFolder[] = "/usr/share/javascript/";

std::string Extension(const std::string& path) {
    const size_t query = path.find('?');
    const std::string bare = path.substr(0, query);
    const size_t dot = bare.rfind('.');
    return dot == std::string::npos ? std::string() : bare.substr(dot + 1);
}

std::string ContentType(const std::string& file) {
    const std::string extension = Extension(file);
    if (extension == "html") return "text/html";
    if (extension == "js") return "application/javascript";
    if (extension == "json") return "application/json";
    if (extension == "css") return "text/css";
    return "text/plain";
}

std::optional<std::string> FileText(const std::string& path) {
    const auto bytes = ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

const std::set<std::string> kPasses = {"html", "script", "rules", "run"};
// A full-size picture that no pass finds yet; the gallery keeps it so that the gap stays seen.
const std::string kMissed = "missed";

// Paths of a manifest stay inside the gallery's folder (or the library folder).
bool InsideFolder(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos;
}

// One manifest line: "full PATH PASS...", "picture PATH", "library PATH" or
// "file PATH [SOURCE]"; empty lines and lines starting with # are skipped.
bool ReadLine(const std::string& line, Gallery& gallery, std::string& error) {
    std::istringstream words(line);
    std::string kind, path;
    if (!(words >> kind)) return true;
    if (kind[0] == '#') return true;
    if (!(words >> path) || !InsideFolder(path)) {
        error = "no path inside the folder in \"" + line + "\"";
        return false;
    }
    if (kind == "full" || kind == "picture") {
        GalleryPicture picture{path, kind == "full", {}};
        for (std::string pass; words >> pass;) picture.foundBy.insert(pass);
        const bool known = std::all_of(
            picture.foundBy.begin(), picture.foundBy.end(),
            [](const std::string& pass) { return kPasses.count(pass) || pass == kMissed; });
        if (!known || picture.full == picture.foundBy.empty()) {
            error = "full pictures need passes, others none, in \"" + line + "\"";
            return false;
        }
        gallery.pictures.push_back(picture);
    } else if (kind == "library") {
        gallery.libraries.push_back(path);
    } else if (kind == "file") {
        std::string source = path;
        words >> source;
        if (!InsideFolder(source)) {
            error = "no source inside the folder in \"" + line + "\"";
            return false;
        }
        gallery.files.emplace_back(path, source);
    } else {
        error = "unknown kind in \"" + line + "\"";
        return false;
    }
    return true;
}

}  // namespace

std::string GalleriesFolder() {
    return SNAP_TEST_DATA "/galleries/";
}

std::vector<std::string> GalleryNames() {
    std::vector<std::string> names;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(GalleriesFolder(), failed)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool LoadGallery(const std::string& name, Gallery& gallery, std::string& error) {
    gallery = Gallery{};
    gallery.name = name;
    std::ifstream manifest(GalleriesFolder() + name + "/manifest.txt");
    if (!manifest) {
        error = "no manifest.txt";
        return false;
    }
    for (std::string line; std::getline(manifest, line);) {
        if (!ReadLine(line, gallery, error)) return false;
    }
    return true;
}

std::vector<std::string> MissingLibraries(const Gallery& gallery) {
    std::vector<std::string> missing;
    for (const std::string& library : gallery.libraries) {
        if (!fs::is_regular_file(kLibraryFolder + library)) missing.push_back(library);
    }
    return missing;
}

bool ServeGallery(const Gallery& gallery, CTestSite& site, ServedPictures& served) {
    const std::string folder = GalleriesFolder() + gallery.name + "/";
    const std::string prefix = "/" + gallery.name + "/";
    std::vector<std::pair<std::string, std::string>> files = gallery.files;
    files.emplace_back("index.html", "index.html");
    for (const auto& [path, source] : files) {
        const auto text = FileText(folder + source);
        if (!text) return false;
        SiteResource resource;
        resource.contentType = ContentType(source);
        resource.body = *text;
        site.Resource(prefix + path, resource);
    }
    for (const std::string& library : gallery.libraries) {
        const auto text = FileText(kLibraryFolder + library);
        if (!text) return false;
        SiteResource resource;
        resource.contentType = ContentType(library);
        resource.body = *text;
        site.Resource("/javascript/" + library, resource);
    }
    // Sizes and seeds differ from picture to picture, so no two files are equal.
    int seed = 1;
    for (const GalleryPicture& picture : gallery.pictures) {
        const int width = picture.full ? 160 + seed : 48 + seed;
        const int height = picture.full ? 120 : 36;
        const bool png = Extension(picture.path) == "png";
        const auto bytes = png ? TestPng(width, height, seed) : TestJpeg(width, height, seed);
        site.Picture(prefix + picture.path, bytes, png ? "image/png" : "image/jpeg");
        served[bytes] = picture.path;
        seed += 1;
    }
    return true;
}

std::set<std::string> FullPicturesFoundBy(const Gallery& gallery,
                                          const std::set<std::string>& passes) {
    std::set<std::string> found;
    for (const GalleryPicture& picture : gallery.pictures) {
        const bool byOne = std::any_of(picture.foundBy.begin(), picture.foundBy.end(),
                                       [&](const std::string& pass) { return passes.count(pass); });
        if (picture.full && byOne) found.insert(picture.path);
    }
    return found;
}

std::set<std::string> FullPictures(const Gallery& gallery) {
    return FullPicturesFoundBy(gallery, kPasses);
}

}  // namespace snap::test
