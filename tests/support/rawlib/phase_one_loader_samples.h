#pragma once
// The medium-format loaders' synthetic inputs for the shared loader table
// (Phase One, Hasselblad, Imacon, Leaf, Sinar and the Fujifilm DBP back),
// and what their setup carries beyond the common fields.
#include <cstdint>
#include <vector>

#include "tests/support/rawlib/loader_samples.h"

namespace kmo::test {

// Phase One: slices[0] is the format, slices[1] the key offset (plain
// words) or the strip table's (S format), slices[2] the column black
// table's; the S format's data start at stored_row_bytes and strip_step is
// their length.
void phase_one_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
long long phase_one_s_data_offset(const LoaderSetup& s);
// slices[0] is the samples per pixel (Hasselblad, Leaf), slices[1] the
// rows per Leaf strip; rows_per_strip is the chosen shot.
void medium_format_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);

// One input per loader, in the table's order: Phase One plain, compressed
// and S; Hasselblad coded, blue-first and Imacon RGB; Leaf strips, Sinar
// four shots, DBP bands.
void add_phase_one_samples(std::vector<LoaderSample>& out, uint8_t& i);

}  // namespace kmo::test
