/*
 * Puts arbitrary coded bytes behind minimal version 6 and 9 headers and turns them into loader
 * samples. A trial run of the real loader finds how far it reads, and the sample is cut there.
 * Version 9 needs a second step, because its header stores the closing offset, which must agree
 * with the cut length.
 */
#include "tests/support/rawlib/smal_writers.h"

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace kmo::test {

namespace {

// A write past the end first grows the buffer with zeros; bytes already there outside the field
// keep their values.
void put_le32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  if (out.size() < at + 4) out.resize(at + 4, 0);
  for (int i = 0; i < 4; i++) out[at + i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> smal_v9_file(const std::vector<std::pair<uint32_t, uint32_t>>& segments,
                                  uint8_t holes, const std::vector<uint8_t>& data) {
  constexpr uint32_t kTable = 96;
  // Three segments give 96 + 24 = 120, the first byte after the table.
  const uint32_t data_at = kTable + 8 * (uint32_t)segments.size();
  std::vector<uint8_t> out(data_at, 0);
  put_le32(out, 67, kTable);
  out[71] = (uint8_t)segments.size();
  out[78] = holes;
  put_le32(out, 88, data_at + (uint32_t)data.size());
  for (size_t i = 0; i < segments.size(); i++) {
    put_le32(out, kTable + 8 * i, segments[i].first);
    put_le32(out, kTable + 8 * i + 4, data_at + segments[i].second);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> smal_v6_file(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(32, 0);
  out[16] = 32;
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

namespace {

// The file cut just after the last byte the loader reads.
std::vector<uint8_t> cut_to_use(const LoaderSetup& s, std::vector<uint8_t> file) {
  LoaderFixture fx;
  s.apply(fx, file);
  // A failed run, or a position of 0 or not short of the end, leaves the file whole.
  if (fx.run(loader_table()[s.loader].loader) == 0) {
    const long long used = fx.corvid().internal_data.input->tell();
    if (used > 0 && (size_t)used < file.size()) file.resize((size_t)used);
  }
  return file;
}

}  // namespace

void add_smal_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  std::vector<uint8_t> data;
  for (uint16_t v : values(1 << 15, 8, 80)) data.push_back((uint8_t)v);
  LoaderSetup s;
  s.raw_width = 40;
  s.raw_height = 20;
  s.options = 1;
  s.loader = i++;
  out.push_back({s, cut_to_use(s, smal_v6_file(data))});
  s.loader = i++;
  // Three segments; the last runs to the end of the file.
  std::vector<uint8_t> v9 = smal_v9_file({{0, 0}, {300, 4000}, {600, 8000}}, 0, data);
  // Only the length of the cut copy is used: its header still holds the old closing offset.
  const std::vector<uint8_t> cut = cut_to_use(s, v9);
  // The closing offset moves to the cut end, where the last segment stops.
  v9.resize(cut.size());
  for (int k = 0; k < 4; k++) v9[88 + k] = (uint8_t)(v9.size() >> (8 * k));
  out.push_back({s, v9});
}

}  // namespace kmo::test
