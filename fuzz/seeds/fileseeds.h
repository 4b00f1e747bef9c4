#pragma once
// Seeds of the readers of the program's own files, written by the program's own writers in a
// temporary folder: project files, profile files, pause files, the picture and thumbnail
// databases and the error log. Times the writers would take from the clock are fixed, so the
// same code makes the same bytes (the error log's time column excepted).

#include "seeds/seed.h"

namespace snap::seeds {

[[nodiscard]] Seeds ProjectSeeds();
[[nodiscard]] Seeds ProfileSeeds();
// The fingerprint file and the link file in one input, as the pause fuzzer splits it: the
// first byte is the length of the fingerprint part, which that byte opens.
[[nodiscard]] Seeds PauseSeeds();

struct DatabaseSeeds {
    Seeds pictures;    // "SnapInfo.dat" images
    Seeds thumbnails;  // "Thumbnail.dat" images and one thumbnail on its own
};
[[nodiscard]] DatabaseSeeds MakeDatabaseSeeds();

[[nodiscard]] Seeds ErrorLogSeeds();

}  // namespace snap::seeds
