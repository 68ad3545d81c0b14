#pragma once
// rawspeed spreads the entries of a table it applies (a tone curve, a
// linearisation table, the scaling of 8-bit samples to 16 bits) by a random
// part of the step to their neighbours, where the raw library takes the
// entry itself. These tell a frame so spread from the library's own.
#include <vector>

namespace kmo::test {

// The entries of the table a frame's values come from: its values, sorted,
// without repeats.
std::vector<unsigned short> tableSteps(std::vector<unsigned short> values);

// Whether `theirs` is what rawspeed may make of the library's value `ours`
// of that table: a table lookup with dither gives from a quarter of the
// span between the entry's neighbours below it (never below 0) over half
// that span; a scaling with dither before a lookup gives up to half a step
// either way (one sample of rounding allowed). A value that is not an
// entry must be equal.
bool rawspeedDithered(unsigned short ours, unsigned short theirs, const std::vector<unsigned short>& steps);

}  // namespace kmo::test
