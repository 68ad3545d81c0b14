#pragma once
// Small H.265 streams made once from synthetic frames (committed under
// tests/decode/data/h265) and the forms the decoders take them in: NAL
// units, length-prefixed arrays, hvcC records. The synthetic frames are
// regenerated here, so lossless streams can be checked sample by sample.
#include <cstdint>
#include <string>
#include <vector>

#include <QByteArray>

namespace kmo::test {

// tile8_0..3 (64x64 4:2:0 8-bit, lossless), pic10 (64x64 4:2:0 10-bit,
// lossless), mono8 (64x64 4:0:0 8-bit, lossless), preview10_1620x1080.
std::vector<uint8_t> h265Stream(const std::string& name);

// The NAL units of an Annex-B stream, without start codes.
std::vector<std::vector<uint8_t>> nalUnits(const std::vector<uint8_t>& stream);
int nalType(const std::vector<uint8_t>& nal);
// VPS, SPS and PPS (types 32..34), and the others.
std::vector<std::vector<uint8_t>> parameterSets(const std::vector<uint8_t>& stream);
std::vector<std::vector<uint8_t>> pictureNals(const std::vector<uint8_t>& stream);

// NAL units each behind a 4-byte big-endian length.
std::vector<uint8_t> lengthPrefixed(const std::vector<std::vector<uint8_t>>& nals);
QByteArray asBytes(const std::vector<uint8_t>& v);
// An hvcC record carrying the stream's parameter sets (4-byte lengths).
std::vector<uint8_t> hvcCRecord(const std::vector<uint8_t>& stream);

// The source samples of the lossless streams.
int tile8Luma(int seed, int x, int y);
int tile8Cb(int seed, int x, int y);  // chroma coordinates
int tile8Cr(int seed, int x, int y);
int pic10Luma(int x, int y);
int pic10Cb(int x, int y);
int pic10Cr(int x, int y);

}  // namespace kmo::test
