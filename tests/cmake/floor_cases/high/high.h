#pragma once
// Above low/: includes it, as it may.
#include "low/low.h"

struct High {
  Low low;
};
