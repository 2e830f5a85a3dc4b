#include "laterfixture.h"

// clang-format off
V_META_OBJECT(Later,
    V_SLOT(fire, ()))
// clang-format on
