// Olympus ORF data: the 14-bit code under several parameter sets, its
// header and parameter checks, and the classic code that option bit 25
// selects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/olympus_encoder.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_olympus_test {

namespace {

using kmo::test::LoaderFixture;
namespace oly = kmo::test::oly;

// Equals 1 << 25. Passed to run14 as its options value; the default of 0 leaves the bit clear,
// which keeps the 14-bit code.
constexpr unsigned kClassic = 0x2000000;

// A sensor-like frame: a gradient with some noise, below 2^bits.
std::vector<uint16_t> frame(int w, int h, int bits, unsigned seed) {
  // Needs bits of at least 2, since the gradient wraps at 2^(bits - 2). The same arguments give
  // the same frame, so a failing case can be repeated.
  std::vector<uint16_t> v((size_t)w * h);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      seed = seed * 1664525u + 1013904223u;
      // The noise is the top six bits of the generator, 0 to 63, as its low bits repeat quickly.
      // With 14 bits the largest value is 200 + 4095 + 63 = 4358, so the mask below cuts nothing;
      // it matters only at small depths.
      const unsigned x = 200 + (unsigned)(r * 37 + c * 23) % (1u << (bits - 2)) + (seed >> 26);
      v[(size_t)r * w + c] = (uint16_t)(x & ((1u << bits) - 1));
    }
  return v;
}

// Serves both codes: p must be the set the data were encoded with, and options picks the decoder
// inside olympus_load_raw, so both are set before the run.
int run14(LoaderFixture& fx, const std::vector<uint8_t>& data, const oly::Params14& p, int w,
          int h, unsigned options = 0) {
  fx.geometry(w, h);
  oly::apply(fx.corvid(), p);
  fx.corvid().imgdata.options.options = options;
  fx.file(data);
  return fx.run(&Corvid::olympus_load_raw);
}

TEST(Olympus14, ParameterSetsRoundTrip) {
  struct Case {
    const char* what;
    oly::Params14 p;
  };
  std::vector<Case> cases;
  cases.push_back({"diff_mode 0", {}});
  oly::Params14 p1;
  p1.diff_mode = 1;
  p1.diff_shift = 1;
  p1.tail_bits = 2;
  p1.pred_init = 512;
  cases.push_back({"diff_mode 1 with carried difference and tail bits", p1});
  oly::Params14 p2;
  p2.diff_mode = 2;
  p2.diff_shift = 2;
  p2.run_limit = 1;
  p2.k_base_long = 2;
  p2.header_bytes = 5;
  cases.push_back({"diff_mode 2", p2});
  oly::Params14 esc;
  esc.k_base_short = esc.k_base_long = 15;
  esc.k_max = 15;
  esc.escape_at_k15 = true;
  cases.push_back({"escape at k = 15", esc});
  oly::Params14 u0;
  u0.unary_max = 0;  // counts as 1: every non-zero high part escapes
  u0.k_max = 6;
  cases.push_back({"unary_max 0", u0});
  for (const Case& k : cases) {
    const int w = 40, h = 12;
    // One frame for all the sets, so a mismatch points at the parameters and not at the pixels.
    const auto v = frame(w, h, 14, 5);
    LoaderFixture fx;
    ASSERT_EQ(run14(fx, oly::encode14(v, w, h, k.p), k.p, w, h), CORVID_SUCCESS)
        << k.what << " kind " << fx.kind();
    EXPECT_EQ(fx.raw_rows(h, w), v) << k.what;
    EXPECT_EQ(fx.data_errors(), 0) << k.what;
    // A lower bound: more than one check per row also passes.
    EXPECT_GE(fx.cancel_checks(), (unsigned long long)h) << k.what << ": a cancel is looked for on every row";
  }
}

TEST(Olympus14, BadHeadersAndUnservableParametersAreRefusedBeforeAnyPixel) {
  const int w = 8, h = 4;
  const auto v = frame(w, h, 14, 2);
  struct Case {
    const char* what;
    // Gets the parameters as well as the bytes, so a case can make the two disagree.
    void (*damage)(oly::Params14&, std::vector<uint8_t>&);
    const char* reason;  // how the reason given starts
  } cases[] = {
      {"header length 0", [](oly::Params14& p, std::vector<uint8_t>&) { p.header_bytes = 0; },
       "ORF: data header of 0 bytes"},
      {"header length 0 before two zero bytes",
       [](oly::Params14& p, std::vector<uint8_t>& d) {
         p.header_bytes = 0;
         d.insert(d.begin(), 2, 0);
       },
       "ORF: data header of 0 bytes"},
      {"header value 2", [](oly::Params14&, std::vector<uint8_t>& d) { d[1] = 2; }, "ORF: data header of "},
      {"non-zero byte after the header", [](oly::Params14&, std::vector<uint8_t>& d) { d[3] = 1; },
       "ORF: data header of "},
      {"k_max above 16", [](oly::Params14& p, std::vector<uint8_t>&) { p.k_max = 17; },
       "ORF: coding fields "},
      {"diff_mode above 16", [](oly::Params14& p, std::vector<uint8_t>&) { p.diff_mode = 17; },
       "ORF: coding fields "},
      {"tail_bits above 16", [](oly::Params14& p, std::vector<uint8_t>&) { p.tail_bits = 20; },
       "ORF: coding fields 20, "},
      {"no parameters at all",
       [](oly::Params14& p, std::vector<uint8_t>&) {
         // The zeros clear header_bytes as well, so the header is refused first and the reason
         // names it, not the coding fields.
         p = oly::Params14{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
       },
       "ORF: data header of 0 bytes"},
  };
  for (const Case& k : cases) {
    oly::Params14 p;
    std::vector<uint8_t> data = oly::encode14(v, w, h, p);
    // Damage comes after encoding; done earlier, the encoder would write data to match the changed
    // parameters.
    k.damage(p, data);
    LoaderFixture fx;
    EXPECT_EQ(run14(fx, data, p, w, h), CORVID_IO_ERROR) << k.what;
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA) << k.what;
    // rfind from position 0 can match only at the start, so this is a prefix test; the numbers
    // later in the message stay free.
    EXPECT_EQ(std::string(fx.corvid().error_reason()).rfind(k.reason, 0), 0u)
        << k.what << ": " << fx.corvid().error_reason();
  }
}

TEST(Olympus14, ValuesAboveTheBitDepthPastTheVisibleWidthAreDataErrors) {
  const int w = 12, h = 4;
  std::vector<uint16_t> v = frame(w, h, 14, 3);
  // Column 11 lies past the visible width of 10 set below. The other values stay at or below 200 +
  // 364 + 63 = 627, well under 4096, so each row holds exactly one value that is too large.
  for (int r = 0; r < h; r++) v[(size_t)r * w + 11] = 9000;  // above 2^12
  oly::Params14 p;
  LoaderFixture fx;
  fx.geometry(w, h, 10, h);
  oly::apply(fx.corvid(), p, 12);
  std::vector<uint8_t> data = oly::encode14(v, w, h, p);
  data.resize(data.size() + 70000, 0);  // the reader's buffer does not reach the end
  fx.file(data);
  // Calls the 14-bit loader directly, so the option bits play no part in the choice.
  ASSERT_EQ(fx.run(&Corvid::olympus14_load_raw), CORVID_SUCCESS);
  // One error per row, 4 in all, while the run itself still succeeds.
  EXPECT_EQ(fx.data_errors(), h);
}

TEST(Olympus14, CarriedDifferencesOfHostileDataStayBounded) {
  // Without a shift the carried difference doubles along a row; the chain
  // wraps as a 32-bit value instead of overflowing.
  oly::Params14 p;
  p.diff_mode = 2;
  p.diff_shift = 0;
  p.k_max = 16;
  // 16 is the largest k_max accepted, as 17 is refused in the parameter test, so the run gets past
  // the checks to the data.
  p.k_base_short = p.k_base_long = 16;
  // A valid header start: the header test has data refused for a 2 in byte 1 or a 1 in byte 3.
  std::vector<uint8_t> data = {0, 1, 0, 0};
  // 151 is odd, so the bytes run through all 256 values before repeating: 7, 158, 53 and so on.
  for (int i = 0; i < 40000; i++) data.push_back((uint8_t)(i * 151 + 7));
  LoaderFixture fx;
  const int r = run14(fx, data, p, 400, 4);
  // Arbitrary bytes may decode or run out; a failure of another kind is not accepted.
  EXPECT_TRUE(r == CORVID_SUCCESS || fx.kind() == CORVID_EXC_END_OF_DATA) << r;
}

TEST(Olympus14, InputEndingEarlyIsReported) {
  const int w = 40, h = 12;
  oly::Params14 p;
  const auto data = oly::encode14(frame(w, h, 14, 6), w, h, p);
  for (const auto& cut : kmo::test::cut_points(data)) {
    LoaderFixture fx;
    const int r = run14(fx, cut, p, w, h);
    // A cut may fail the run or only be counted as data errors; what must not happen is success
    // with a count of zero.
    EXPECT_TRUE(r != CORVID_SUCCESS || fx.data_errors() > 0) << cut.size();
  }
}

TEST(OlympusClassic, OptionBit25SelectsTheClassicCode) {
  const int w = 36, h = 10;
  const auto v = frame(w, h, 12, 4);
  LoaderFixture fx;
  // encode_classic takes no parameter set, so the default one is only there to fill run14's
  // argument.
  ASSERT_EQ(run14(fx, oly::encode_classic(v, w, h), oly::Params14{}, w, h, kClassic),
            CORVID_SUCCESS)
      << fx.kind();
  EXPECT_EQ(fx.raw_rows(h, w), v);
  EXPECT_EQ(fx.data_errors(), 0);
  EXPECT_GE(fx.cancel_checks(), (unsigned long long)h) << "a cancel is looked for on every row";
  for (const auto& cut : kmo::test::cut_points(oly::encode_classic(v, w, h))) {
    // A new fixture for each cut keeps data errors of one run out of the next one's count.
    LoaderFixture cut_fx;
    const int r = run14(cut_fx, cut, oly::Params14{}, w, h, kClassic);
    EXPECT_TRUE(r != CORVID_SUCCESS || cut_fx.data_errors() > 0) << cut.size();
  }
}

}  // namespace
}  // namespace decoders_olympus_test
