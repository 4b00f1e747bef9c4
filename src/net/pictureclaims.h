#pragma once

#include <string_view>

namespace snap {

// What a download asks of the project about a picture's content-derived name (the storage
// name of its header inspection). The crawl implements it over the project's picture database;
// the transfer knows nothing more of the project.
//
// Threads: every worker of a crawl calls it at the same time; an implementation guards itself.
class PictureClaims {
public:
    virtual ~PictureClaims() = default;
    // Claims the name for a picture being downloaded. False when the name is taken: a recorded
    // picture holds it, or another download claimed it and has not given it up.
    [[nodiscard]] virtual bool ClaimName(std::string_view name) = 0;
    // Gives a claim up: the download failed, or its picture has been recorded (or refused).
    virtual void ReleaseName(std::string_view name) = 0;
};

}  // namespace snap
