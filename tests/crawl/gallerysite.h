#pragma once

// Galleries in the styles of today's sites (tests/data/galleries/NAME/): our own pages, the
// manifest that lists their pictures and what finds each, served under /NAME/ by a CTestSite
// with generated pictures and the script libraries of the Debian packages.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "crawl/testsite.h"

namespace snap::test {

// One picture of a gallery, by its path inside the gallery's folder.
struct GalleryPicture {
    std::string path;
    // A full-size picture: the one the gallery exists to show.
    bool full = false;
    // The passes that find it, as named in the manifest: "html" (the markup pass), "script"
    // (the script pass, scripts on), "rules" (the markup and text rules of today's pages) and
    // "run" (only running the page's scripts finds it).
    std::set<std::string> foundBy;
};

struct Gallery {
    std::string name;
    std::vector<GalleryPicture> pictures;
    // Files under /usr/share/javascript/ that the pages load from /javascript/.
    std::vector<std::string> libraries;
    // (address path inside the gallery with any query, file of the gallery's folder): files
    // served besides index.html.
    std::vector<std::pair<std::string, std::string>> files;
};

// The folder that holds the galleries.
[[nodiscard]] std::string GalleriesFolder();
// The names of the galleries, sorted.
[[nodiscard]] std::vector<std::string> GalleryNames();
// Reads NAME/manifest.txt; false with a reason in error when it cannot be read or is malformed.
[[nodiscard]] bool LoadGallery(const std::string& name, Gallery& gallery, std::string& error);
// The libraries of the gallery missing on this machine.
[[nodiscard]] std::vector<std::string> MissingLibraries(const Gallery& gallery);
// The bytes of each picture served, and its path inside the gallery.
using ServedPictures = std::map<std::vector<uint8_t>, std::string>;
// Adds the gallery to the site under /NAME/: index.html, its files, a distinct picture for
// every picture of the manifest (JPEG or PNG by its extension) and the libraries under
// /javascript/. Returns false when a file cannot be read.
[[nodiscard]] bool ServeGallery(const Gallery& gallery, CTestSite& site, ServedPictures& served);
// The paths (inside the gallery) of all its full-size pictures.
[[nodiscard]] std::set<std::string> FullPictures(const Gallery& gallery);
// The paths of its full-size pictures that one of the passes finds.
[[nodiscard]] std::set<std::string> FullPicturesFoundBy(const Gallery& gallery,
                                                        const std::set<std::string>& passes);

}  // namespace snap::test
