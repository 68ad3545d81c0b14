/*
 * Cuts stored H.265 streams into NAL units and packs them again in the forms decoder tests need.
 * The type number sorts the units: parameter sets go into hvcCRecord, pictures into
 * lengthPrefixed. The formulas at the end give the expected sample at a position.
 */
#include "tests/support/decode/h265_fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kmo::test {

std::vector<uint8_t> h265Stream(const std::string& name) {
  const std::string path = std::string(KMO_H265_FIXTURES) + "/" + name + ".hevc";
  std::ifstream in(path, std::ios::binary);
  // Throws, so that a missing file is reported by its path and not taken for an empty stream.
  if (!in) throw std::runtime_error("missing fixture " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::vector<uint8_t>> nalUnits(const std::vector<uint8_t>& s) {
  std::vector<std::vector<uint8_t>> out;
  size_t i = 0, start = std::string::npos;
  while (i + 3 <= s.size()) {
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
      if (start != std::string::npos) {
        // Zeros before a start code belong to the code, not to the unit. In 00 00 00 01 40 01 00
        // 00 00 01 the second code is found at index 7, and the end moves back to 6, leaving 40
        // 01.
        size_t end = i;
        while (end > start && s[end - 1] == 0) --end;
        out.emplace_back(s.begin() + long(start), s.begin() + long(end));
      }
      i += 3;
      start = i;
    } else {
      ++i;
    }
  }
  if (start != std::string::npos) out.emplace_back(s.begin() + long(start), s.end());
  return out;
}

// The type is the six bits below the top bit of the first byte: 0x40 gives 32, a VPS.
int nalType(const std::vector<uint8_t>& nal) { return nal.empty() ? -1 : (nal[0] >> 1) & 0x3F; }

std::vector<std::vector<uint8_t>> parameterSets(const std::vector<uint8_t>& stream) {
  std::vector<std::vector<uint8_t>> out;
  for (auto& n : nalUnits(stream))
    if (nalType(n) >= 32 && nalType(n) <= 34) out.push_back(n);
  return out;
}

std::vector<std::vector<uint8_t>> pictureNals(const std::vector<uint8_t>& stream) {
  std::vector<std::vector<uint8_t>> out;
  // Types from 35 up, such as delimiters and SEI, end up neither here nor in parameterSets.
  for (auto& n : nalUnits(stream))
    if (nalType(n) < 32) out.push_back(n);
  return out;
}

std::vector<uint8_t> lengthPrefixed(const std::vector<std::vector<uint8_t>>& nals) {
  std::vector<uint8_t> out;
  for (const auto& n : nals) {
    const uint32_t len = uint32_t(n.size());
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(len >> s));
    out.insert(out.end(), n.begin(), n.end());
  }
  return out;
}

QByteArray asBytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

std::vector<uint8_t> hvcCRecord(const std::vector<uint8_t>& stream) {
  // 22 bytes of profile and format fields (not read by the decoders), the
  // length size (4) in byte 21, then the parameter-set arrays.
  std::vector<uint8_t> out(23, 0);
  out[0] = 1;
  // The low two bits hold the length size minus one, so 3 means the four bytes that lengthPrefixed
  // writes.
  out[21] = 0xFC | 3;
  const auto sets = parameterSets(stream);
  out[22] = uint8_t(sets.size());
  for (const auto& n : sets) {
    // Each set gets an array of its own: the type with the top bit marking it complete, a count of
    // 1, then a 16-bit size.
    out.push_back(uint8_t(0x80 | nalType(n)));
    out.push_back(0);
    out.push_back(1);
    out.push_back(uint8_t(n.size() >> 8));
    out.push_back(uint8_t(n.size()));
    out.insert(out.end(), n.begin(), n.end());
  }
  return out;
}

// Stays within 16 to 235, the limited range of 8-bit luma.
int tile8Luma(int seed, int x, int y) { return (x * 3 + y * 2 + seed * 40) % 220 + 16; }
int tile8Cb(int seed, int x, int) { return (x * 5 + seed * 60) % 200 + 28; }
int tile8Cr(int seed, int, int y) { return (y * 6 + seed * 30) % 200 + 28; }
int pic10Luma(int x, int y) { return (x * 13 + y * 7) % 880 + 64; }
int pic10Cb(int x, int) { return (x * 9) % 800 + 112; }
int pic10Cr(int, int y) { return (y * 11) % 800 + 112; }

}  // namespace kmo::test
