/*
 * Checks the reader that finds the colour description in an H.265 stream. A bit writer produces a
 * sequence parameter set from a plain struct, the set is wrapped as a NAL unit between two other
 * parameter sets, and the reader has to walk over every optional part to reach the colour fields
 * near the end. Since the fields have no fixed positions, one part measured wrongly shifts all
 * that follows, so correct colour values show that the walk was right. Sets with counts beyond the
 * limits, or cut short, must be refused.
 */
#include "decode/h265_sps_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decode_h265_sps_colour_test {

namespace {

// Writes a bit string with the highest bit first, as H.265 headers are laid out.
class BitWriter {
 public:
  void bits(int n, uint64_t v) {
    for (int i = n - 1; i >= 0; --i) bit(uint32_t(v >> i) & 1);
  }
  void bit(uint32_t b) {
    // A new zero byte is added only when the last one is full, so unused low bits of the final
    // byte stay zero.
    if (used_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() |= uint8_t(0x80 >> (used_ % 8));
    ++used_;
  }
  // Unsigned Exp-Golomb code: v + 1 in binary, behind as many zeros as it has digits after the
  // first. For v = 4 that is 101 behind two zeros, 00101. The sum is made in 64 bits so that the
  // largest v does not wrap to 0.
  void ue(uint32_t v) {
    const uint64_t code = uint64_t(v) + 1;
    int length = 0;
    while ((code >> length) > 1) ++length;
    bits(length, 0);
    bits(length + 1, code);
  }
  // Signed values alternate around zero: 1 becomes 1, -1 becomes 2, 2 becomes 3 and -3 becomes 6.
  void se(int32_t v) { ue(v > 0 ? uint32_t(2 * v - 1) : uint32_t(-2 * v)); }
  // The payload closed with its stop bit.
  std::vector<uint8_t> finish() {
    // Adds to the writer's own bytes, so it is to be called once, after the last field.
    bit(1);
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t used_ = 0;
};

// A NAL unit behind a four-byte start code, emulation prevention bytes in.
void appendNal(std::vector<uint8_t>& stream, int type, const std::vector<uint8_t>& payload) {
  // The unit type sits above the lowest bit of the first header byte, so type 33 is written as
  // 0x42.
  stream.insert(stream.end(), {0, 0, 0, 1, uint8_t(type << 1), 1});
  int zeros = 0;
  for (uint8_t b : payload) {
    // Two zeros followed by a byte up to 3 could be taken for a start code or an escape, so a 3
    // goes between them: 0 0 1 becomes 0 0 3 1. The reader has to drop it again before counting
    // bits.
    if (zeros >= 2 && b <= 3) {
      stream.push_back(3);
      // The inserted 3 breaks the run of zeros, so counting starts afresh with the byte that
      // follows.
      zeros = 0;
    }
    stream.push_back(b);
    zeros = b == 0 ? zeros + 1 : 0;
  }
}

// The fields of a sequence parameter set the reader walks over.
struct Sps {
  uint32_t subLayers = 0;  // max_sub_layers_minus1
  // Must hold at least subLayers entries, since the writer indexes it without a check.
  std::vector<std::pair<bool, bool>> subLayerPresent;  // profile, level present per sub-layer
  uint32_t chroma = 1;
  bool conformance = false;
  // The width of a picture order count less 4. The default gives 8 bits, 12 gives the largest
  // width of 16, and 13 must be refused.
  uint32_t pocLsbMinus4 = 4;
  bool allSubLayerOrdering = true;
  bool scalingEnabled = false, scalingData = false;
  bool pcm = false;
  // Short-term sets: each either explicit (negative, positive) or
  // predicted from the one before, with its used/use-delta bits.
  struct ShortTerm {
    bool predicted = false;
    uint32_t negative = 0, positive = 0;
    // Needs one pair more than the set before it has deltas. The reader derives that number
    // itself, so a wrong length here shifts all later fields.
    std::vector<std::pair<bool, bool>> flags;  // used, use delta (when not used)
  };
  std::vector<ShortTerm> shortTerm;
  bool longTerm = false;
  uint32_t longTermCount = 0;
  bool vui = true;
  int aspectIdc = -1;  // none
  int overscan = -1;   // none, else the flag
  bool signalType = true, fullRange = true, colourDescription = true;
  uint8_t primaries = 9, transfer = 16, matrix = 9;
  // Cut from the finished bytes, rounded up to whole ones.
  int cutBits = 0;  // bits dropped from the end before the stop bit
};

// Writes the fields in the order of the H.265 syntax. The conditions have to match those of the
// reader: a field written under another condition would move everything after it.
std::vector<uint8_t> spsPayload(const Sps& s) {
  BitWriter w;
  w.bits(4, 0);
  w.bits(3, s.subLayers);
  w.bit(1);
  w.bits(2 + 1 + 5 + 32 + 48, 0x123456789ULL);  // general profile
  w.bits(8, 153);                            // general level
  // The presence flags of all sub-layers come first and their data only after the padding, hence
  // two loops.
  for (uint32_t i = 0; i < s.subLayers; ++i) {
    w.bit(s.subLayerPresent[i].first);
    w.bit(s.subLayerPresent[i].second);
  }
  // Flags and padding together always fill 16 bits: three sub-layers use 6 for flags and 10 for
  // padding.
  if (s.subLayers > 0) w.bits(2 * (8 - int(s.subLayers)), 0);
  for (uint32_t i = 0; i < s.subLayers; ++i) {
    if (s.subLayerPresent[i].first) w.bits(88, 0xABCDEF);
    if (s.subLayerPresent[i].second) w.bits(8, 0x5A);
  }
  w.ue(0);
  w.ue(s.chroma);
  // The flag for separate colour planes exists only with chroma format 3.
  if (s.chroma == 3) w.bit(1);
  w.ue(4032);
  w.ue(3024);
  w.bit(s.conformance);
  if (s.conformance)
    for (uint32_t v : {0u, 4u, 2u, 6u}) w.ue(v);
  w.ue(2);
  w.ue(2);
  w.ue(s.pocLsbMinus4);
  w.bit(s.allSubLayerOrdering);
  // One triple for each layer, or a single one for the highest: with subLayers at 3 this runs four
  // times if the flag is set, and once if not.
  for (uint32_t i = s.allSubLayerOrdering ? 0 : s.subLayers; i <= s.subLayers; ++i)
    for (uint32_t v : {4u, 2u, 0u}) w.ue(v);
  for (uint32_t v : {0u, 3u, 0u, 3u, 1u, 1u}) w.ue(v);
  w.bit(s.scalingEnabled);
  if (s.scalingEnabled) {
    w.bit(s.scalingData);
    if (s.scalingData) {
      // Sizes 0 to 2 have six lists each. The largest size has only two, numbers 0 and 3, so the
      // step changes to 3.
      for (int sizeId = 0; sizeId < 4; ++sizeId)
        for (int matrixId = 0; matrixId < 6; matrixId += sizeId == 3 ? 3 : 1) {
          // Alternately predicted and given.
          const bool given = (sizeId + matrixId) % 2 == 0;
          w.bit(given);
          if (!given) {
            w.ue(uint32_t(matrixId));
            continue;
          }
          // Only the two larger sizes carry a separate first coefficient.
          if (sizeId > 1) w.se(-3);
          // 16 values for the smallest size and 64 for the others. They run from -2 to 2, which
          // mixes code lengths, so that a reader skipping a fixed number of bits would lose its
          // place.
          for (int i = 0; i < (sizeId == 0 ? 16 : 64); ++i) w.se(i % 5 - 2);
        }
    }
  }
  w.bit(1);  // asymmetric motion partitions
  w.bit(0);  // sample adaptive offset
  w.bit(s.pcm);
  if (s.pcm) {
    w.bits(8, 0x77);
    w.ue(0);
    w.ue(2);
    w.bit(1);
  }
  w.ue(uint32_t(s.shortTerm.size()));
  for (size_t idx = 0; idx < s.shortTerm.size(); ++idx) {
    const Sps::ShortTerm& t = s.shortTerm[idx];
    // The first set has none before it to be predicted from, so the flag is not written for it.
    if (idx != 0) w.bit(t.predicted);
    if (t.predicted) {
      // Sign and size of the shift against the set before.
      w.bit(1);
      w.ue(0);
      for (const auto& [used, useDelta] : t.flags) {
        w.bit(used);
        // The second bit follows only when the first is 0, so each pair takes one or two bits.
        if (!used) w.bit(useDelta);
      }
    } else {
      w.ue(t.negative);
      w.ue(t.positive);
      for (uint32_t i = 0; i < t.negative + t.positive; ++i) {
        w.ue(i);
        w.bit(i % 2);
      }
    }
  }
  w.bit(s.longTerm);
  if (s.longTerm) {
    w.ue(s.longTermCount);
    for (uint32_t i = 0; i < s.longTermCount; ++i) {
      // The one field whose width comes from an earlier value; a reader that forgets pocLsbMinus4
      // goes astray here.
      w.bits(int(s.pocLsbMinus4) + 4, 0x5555);
      w.bit(1);
    }
  }
  w.bit(1);  // temporal motion vector prediction
  w.bit(1);  // strong intra smoothing
  w.bit(s.vui);
  if (s.vui) {
    w.bit(s.aspectIdc >= 0);
    if (s.aspectIdc >= 0) {
      w.bits(8, uint32_t(s.aspectIdc));
      // Only the value 255 is followed by an explicit ratio, two numbers of 16 bits each.
      if (s.aspectIdc == 255) w.bits(32, 0x00030002);
    }
    w.bit(s.overscan >= 0);
    if (s.overscan >= 0) w.bit(uint32_t(s.overscan));
    w.bit(s.signalType);
    if (s.signalType) {
      w.bits(3, 5);
      w.bit(s.fullRange);
      w.bit(s.colourDescription);
      if (s.colourDescription) {
        w.bits(8, s.primaries);
        w.bits(8, s.transfer);
        w.bits(8, s.matrix);
      }
    }
    w.bit(0);  // chroma location
    w.bits(7, 0);  // the flags after it
  }
  std::vector<uint8_t> bytes = w.finish();
  // Behind the matrix come 8 flag bits, the stop bit and up to 7 bits of padding, 16 at most.
  // Cutting 24 bits therefore always reaches into the colour description.
  if (s.cutBits) bytes.resize(bytes.size() - size_t((s.cutBits + 7) / 8));
  return bytes;
}

// The set stands between units of types 32 and 34, so the reader has to pass over one unit and
// must stop at the end of the right one.
std::vector<uint8_t> streamOf(const Sps& s) {
  std::vector<uint8_t> stream;
  appendNal(stream, 32, {0x0C, 0x01, 0xFF, 0xFF, 0x01, 0x60, 0, 0, 3, 0, 0x90});  // a parameter set before it
  appendNal(stream, 33, spsPayload(s));
  appendNal(stream, 34, {0xC1, 0x72, 0xB4, 0x62, 0x40});
  return stream;
}

// Only read has no default; Expect{true} thus means a successful read with the colour values that
// Sps writes by default.
struct Expect {
  bool read;
  bool signalType = true, fullRange = true, colourDescription = true;
  uint16_t primaries = 9, transfer = 16, matrix = 9;
};

Sps::ShortTerm explicitSet(uint32_t negative, uint32_t positive) {
  Sps::ShortTerm t;
  t.negative = negative;
  t.positive = positive;
  return t;
}

// The pairs are used as given; the caller has to match their number to the set before.
Sps::ShortTerm predictedSet(std::vector<std::pair<bool, bool>> flags) {
  Sps::ShortTerm t;
  t.predicted = true;
  t.flags = std::move(flags);
  return t;
}

TEST(H265SpsColour, EveryOptionalPartIsWalkedToTheColourOfTheVideoInformation) {
  const Expect colour{true};
  struct Case {
    const char* name;
    // Changes a default set in place, so each case names only what differs from the plainest one.
    std::function<void(Sps&)> set;
    Expect expect;
  } cases[] = {
      {"the plainest set", [](Sps&) {}, colour},
      {"sub-layers with and without their profile and level",
       [](Sps& s) {
         s.subLayers = 3;
         s.subLayerPresent = {{true, false}, {false, true}, {true, true}};
       },
       colour},
      {"six sub-layers and the ordering of the highest alone",
       [](Sps& s) {
         s.subLayers = 6;
         s.subLayerPresent = {{true, true}, {false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
         s.allSubLayerOrdering = false;
       },
       colour},
      {"separate colour planes and a conformance window",
       [](Sps& s) {
         s.chroma = 3;
         s.conformance = true;
       },
       colour},
      {"scaling lists on without their data", [](Sps& s) { s.scalingEnabled = true; }, colour},
      {"scaling lists given and predicted",
       [](Sps& s) {
         s.scalingEnabled = true;
         s.scalingData = true;
       },
       colour},
      {"pulse-code modulation", [](Sps& s) { s.pcm = true; }, colour},
      {"short-term sets given and predicted",
       [](Sps& s) {
         // The explicit set has 2 + 1 = 3 deltas, so the next one needs four pairs. One of these
         // is neither used nor kept as a delta, which leaves 3 again and gives the third set four
         // pairs as well.
         s.shortTerm = {explicitSet(2, 1), predictedSet({{true, false}, {false, true}, {false, false}, {true, false}}),
                        predictedSet({{false, true}, {true, false}, {false, false}, {true, false}})};
       },
       colour},
      {"the largest delta counts", [](Sps& s) { s.shortTerm = {explicitSet(32, 0), explicitSet(0, 32)}; }, colour},
      {"long-term pictures of 16-bit order counts",
       [](Sps& s) {
         s.pocLsbMinus4 = 12;
         s.longTerm = true;
         // 32 long-term pictures are still accepted; the case with 33 further down is refused.
         s.longTermCount = 32;
       },
       colour},
      {"an extended sample aspect ratio and overscan",
       [](Sps& s) {
         s.aspectIdc = 255;
         s.overscan = 1;
       },
       colour},
      {"a listed sample aspect ratio", [](Sps& s) { s.aspectIdc = 1; s.overscan = 0; }, colour},
      {"limited range, other primaries",
       [](Sps& s) {
         s.fullRange = false;
         s.primaries = 1;
         s.transfer = 1;
         s.matrix = 1;
       },
       {true, true, false, true, 1, 1, 1}},
      {"a signal type without a colour description", [](Sps& s) { s.colourDescription = false; },
       {true, true, true, false, 2, 2, 2}},
      {"no signal type", [](Sps& s) { s.signalType = false; }, {true, false, false, false, 2, 2, 2}},
      {"no video usability information", [](Sps& s) { s.vui = false; }, {true, false, false, false, 2, 2, 2}},
      {"seven sub-layers are more than there can be",
       [](Sps& s) {
         s.subLayers = 7;
         s.subLayerPresent.assign(7, {false, false});
       },
       {false}},
      {"picture order counts of 17 bits", [](Sps& s) { s.pocLsbMinus4 = 13; }, {false}},
      {"65 short-term sets", [](Sps& s) { s.shortTerm.assign(65, explicitSet(0, 0)); }, {false}},
      {"64 short-term sets", [](Sps& s) { s.shortTerm.assign(64, explicitSet(1, 0)); }, colour},
      {"33 negative deltas", [](Sps& s) { s.shortTerm = {explicitSet(33, 0)}; }, {false}},
      {"33 positive deltas", [](Sps& s) { s.shortTerm = {explicitSet(0, 33)}; }, {false}},
      {"33 deltas together", [](Sps& s) { s.shortTerm = {explicitSet(17, 16)}; }, {false}},
      {"33 long-term pictures",
       [](Sps& s) {
         s.longTerm = true;
         s.longTermCount = 33;
       },
       {false}},
      {"cut inside the colour description", [](Sps& s) { s.cutBits = 24; }, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sps s;
    c.set(s);
    const std::vector<uint8_t> stream = streamOf(s);
    h265_sps_colour_t got;
    // A value that no case expects: if it is still there afterwards, the reader did not reset its
    // output, not even on failure.
    got.primaries = 77;
    const bool read = h265_sps_colour(stream.data(), stream.size(), got);
    EXPECT_EQ(read, c.expect.read);
    // After a wrong result the fields would only add misleading failures.
    if (read != c.expect.read) continue;
    if (!read) {
      // A set that cannot be read leaves the defaults.
      EXPECT_FALSE(got.signalType);
      EXPECT_EQ(got.primaries, 2);
      continue;
    }
    EXPECT_EQ(got.signalType, c.expect.signalType);
    EXPECT_EQ(got.fullRange, c.expect.fullRange);
    EXPECT_EQ(got.colourDescription, c.expect.colourDescription);
    EXPECT_EQ(got.primaries, c.expect.primaries);
    EXPECT_EQ(got.transfer, c.expect.transfer);
    EXPECT_EQ(got.matrix, c.expect.matrix);
  }
}

TEST(H265SpsColour, OnlyASequenceParameterSetBehindAStartCodeIsRead) {
  Sps s;
  const std::vector<uint8_t> payload = spsPayload(s);
  // Three-byte start codes, and the set as the stream's last unit.
  std::vector<uint8_t> three = {0xFF};
  appendNal(three, 33, payload);
  // Removes one of the three zeros, which leaves FF 00 00 01: a three-byte start code that does
  // not begin at the first byte.
  three.erase(three.begin() + 1);
  h265_sps_colour_t got;
  ASSERT_TRUE(h265_sps_colour(three.data(), three.size(), got));
  EXPECT_EQ(got.transfer, 16);

  std::vector<uint8_t> none;
  // The payload is a valid set but stands under types 32 and 34, so it must be the unit type that
  // decides.
  appendNal(none, 32, payload);
  appendNal(none, 34, payload);
  EXPECT_FALSE(h265_sps_colour(none.data(), none.size(), got));
  // Two bytes are fewer than a start code; the search must not look beyond the given size.
  EXPECT_FALSE(h265_sps_colour(none.data(), 2, got));
  EXPECT_FALSE(h265_sps_colour(nullptr, 0, got));

  // An Exp-Golomb code of more than 31 leading zeros is broken data.
  std::vector<uint8_t> broken;
  appendNal(broken, 33, {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80});
  EXPECT_FALSE(h265_sps_colour(broken.data(), broken.size(), got));
}

}  // namespace
}  // namespace decode_h265_sps_colour_test
