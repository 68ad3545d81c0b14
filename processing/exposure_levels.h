#pragma once
// The white point of a histogram of rendered levels.
#include "processing/histogram.h"

// The largest channel white of a three-channel 8192-bin histogram: per
// channel the first bin, scanning from 8190 down to 33, at which the counts
// above it exceed `threshold` (32 when none does); one more when the
// threshold is 0 and the white is below 8191.
int hist2white(const level_histogram_t& hist, int threshold);
