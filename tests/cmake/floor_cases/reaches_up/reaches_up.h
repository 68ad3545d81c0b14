#pragma once
// On the lowest floor, yet it includes a header from the floor above.
#include "high/high.h"

struct ReachesUp {
  High high;
};
