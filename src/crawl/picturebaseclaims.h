#pragma once

#include <string_view>

#include "net/pictureclaims.h"

namespace snap {

class CPictureBase;

// The claims of a crawl's downloads over the project's picture database: a name is taken when
// a recorded picture (deleted ones included) or a running download holds it.
class CPictureBaseClaims final : public PictureClaims {
public:
    explicit CPictureBaseClaims(CPictureBase& pictures) : pictures_(pictures) {}
    [[nodiscard]] bool ClaimName(std::string_view name) override;
    void ReleaseName(std::string_view name) override;

private:
    CPictureBase& pictures_;
};

}  // namespace snap
