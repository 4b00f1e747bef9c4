/*
 * Forwards each name claim and release of a crawl's downloads unchanged to the project's picture
 * database, which decides whether a name is free.
 */
#include "crawl/picturebaseclaims.h"

#include "store/picturebase.h"

namespace snap {

bool CPictureBaseClaims::ClaimName(std::string_view name) {
    return pictures_.ClaimPictureName(name);
}

void CPictureBaseClaims::ReleaseName(std::string_view name) {
    pictures_.ReleasePictureName(name);
}

}  // namespace snap
