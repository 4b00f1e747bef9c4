#pragma once

#include "net/linkresolver.h"

namespace snap {

// The base of the page and script link extractors: the page address, the base directory of
// the last resolution and ResolveLink.
class CXParser : public CLinkResolver {
public:
    virtual ~CXParser() = default;
};

}  // namespace snap
