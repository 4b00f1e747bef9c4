#pragma once
// Seeds of the animated GIF model: GIFs of several frames with every block kind.

#include "seeds/seed.h"

namespace snap::seeds {

[[nodiscard]] Seeds AnimatedGifSeeds();

}  // namespace snap::seeds
