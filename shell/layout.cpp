#include "layout.h"

namespace lab {

static_assert(gridScale(50, 1024, 1024) == 50);
static_assert(gridScale(50, 800, 1024) == 39);
static_assert(gridScale(-50, 800, 1024) == -39);

} // namespace lab
