/*
 * Checks how cpu_x86 turns raw CPUID and XCR0 values into feature flags, core counts and a printed
 * report. Most tests start from modernIntel(), change single leaves of the FakeProbe and pass it
 * to detect(), so results do not depend on the machine running them. The report tests set flags
 * directly and capture standard output. The last test uses the real processor and can therefore
 * compare detection paths only with one another.
 */
#include "vocab/feature_detector.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

using FeatureDetector::cpu_x86;

// A processor described by its CPUID leaves and XCR0.
class FakeProbe : public FeatureDetector::cpu_probe {
 public:
  // Registers are stored in the order EAX, EBX, ECX, EDX. The key is unsigned because extended
  // leaves such as 0x80000000 do not fit a positive int.
  std::map<unsigned, std::array<int, 4>> leaves;
  uint64_t xcr0 = 0;
  // Mutable because the probe methods are const, yet a test needs to see whether XGETBV was used.
  mutable int xgetbvCalls = 0;

  // A leaf that was not described reads as all zeros, so its features count as absent.
  void cpuid(int out[4], int leaf) const override {
    auto it = leaves.find(static_cast<unsigned>(leaf));
    for (int i = 0; i < 4; ++i) out[i] = it == leaves.end() ? 0 : it->second[i];
  }
  uint64_t xgetbv(unsigned) const override {
    ++xgetbvCalls;
    return xcr0;
  }

  // CPUID leaf 0 returns the twelve letters in EBX, EDX, ECX order, hence the indexes 1, 3, 2. EAX
  // carries the highest basic leaf, which decides what detection may ask for next.
  void vendor(const char name[13], int maxLeaf) {
    std::array<int, 4> r{maxLeaf, 0, 0, 0};
    std::memcpy(&r[1], name, 4);
    std::memcpy(&r[3], name + 4, 4);
    std::memcpy(&r[2], name + 8, 4);
    leaves[0] = r;
  }
};

// The shift is done on an unsigned value because bit 31 is used too and does not fit a signed int.
constexpr int bit(int n) { return static_cast<int>(1u << n); }
constexpr int kOsxsave = bit(27), kAvx = bit(28), kSse41 = bit(19), kF16c = bit(29), kSse3 = bit(0);

// A modern Intel part: AVX, AVX2, F16C, SSE4.1, 8 logical processors.
FakeProbe modernIntel() {
  FakeProbe p;
  p.vendor("GenuineIntel", 7);
  // Bits 16 to 23 of EBX hold the number of logical processors, here 8.
  p.leaves[1] = {0, 8 << 16, kSse3 | kSse41 | kOsxsave | kAvx | kF16c, bit(25) | bit(26)};
  // The top six bits of EAX hold the core count less one, so 3 means 4 physical cores.
  p.leaves[4] = {static_cast<int>(3u << 26), 0, 0, 0};
  p.leaves[7] = {0, bit(5) | bit(3) | bit(8), 0, 0};
  p.leaves[0x80000000u] = {static_cast<int>(0x80000001u), 0, 0, 0};
  p.leaves[0x80000001u] = {0, 0, bit(5), bit(29)};
  // Bits 0 to 2 say that the OS saves x87, SSE and AVX state. AVX counts as usable by the OS
  // through this value.
  p.xcr0 = 0x7;
  return p;
}

TEST(FeatureDetector, ReadsFlagsAndCoresOfAModernProcessor) {
  FakeProbe p = modernIntel();
  cpu_x86 f;
  f.detect(p);
  EXPECT_TRUE(f.Vendor_Intel);
  EXPECT_FALSE(f.Vendor_AMD);
  EXPECT_TRUE(f.OS_x64 && f.OS_AVX && f.HW_AVX && f.HW_AVX2 && f.HW_FC16 && f.HW_SSE3 && f.HW_SSE2);
  EXPECT_TRUE(f.HW_BMI1 && f.HW_BMI2 && f.HW_x64 && f.HW_ABM);
  EXPECT_FALSE(f.OS_AVX512);
  EXPECT_FALSE(f.HW_AVX512_F);
  EXPECT_EQ(f.logicalCores, 8);
  EXPECT_EQ(f.physicalCores, 4);
}

// Hardware flags describe the processor alone, so AVX2 stays set. The OS flag and half-float
// support also need the saved state and must both drop.
TEST(FeatureDetector, WithoutOsSavedStateNoAvxAndNoHalfFloat) {
  FakeProbe p = modernIntel();
  p.leaves[1][2] &= ~kOsxsave;  // the OS never enabled extended state
  cpu_x86 f;
  f.detect(p);
  EXPECT_TRUE(f.HW_AVX2);
  EXPECT_FALSE(f.OS_AVX);
  EXPECT_FALSE(f.HW_FC16);
  EXPECT_EQ(p.xgetbvCalls, 0);  // XGETBV faults without OSXSAVE

  FakeProbe q = modernIntel();
  q.xcr0 = 0x1;  // the OS saves x87 state only
  f.detect(q);
  EXPECT_FALSE(f.OS_AVX);
  EXPECT_FALSE(f.HW_FC16);
}

TEST(FeatureDetector, Avx512NeedsEveryStateBitSaved) {
  FakeProbe p = modernIntel();
  p.leaves[7][1] |= bit(16) | bit(31);
  // 0xE7 adds bits 5 to 7, the three AVX-512 states, to the x87, SSE and AVX bits. 0x67 below
  // lacks bit 7, the upper sixteen registers, and one missing state is enough to refuse.
  p.xcr0 = 0xE7;
  cpu_x86 f;
  f.detect(p);
  EXPECT_TRUE(f.OS_AVX512 && f.HW_AVX512_F && f.HW_AVX512_VL);
  p.xcr0 = 0x67;
  // The same object is used again, so detect() has to clear the flag left set by the first run.
  f.detect(p);
  EXPECT_FALSE(f.OS_AVX512);
}

// Half floats are asked of leaf 1 only when the processor has it: with a
// highest leaf of 0 whatever leaf 1 would answer does not count.
TEST(FeatureDetector, HalfFloatNeedsLeafOne) {
  FakeProbe p = modernIntel();
  EXPECT_TRUE(cpu_x86::fc16(p));
  p.leaves[0][0] = 0;
  EXPECT_FALSE(cpu_x86::fc16(p));
  p.leaves[0][0] = -1;
  EXPECT_FALSE(cpu_x86::fc16(p));
}

// The fake still holds the leaf 7 data, so the flags stay off only if detection respects the
// highest leaf. AVX comes from leaf 1 and is unaffected.
TEST(FeatureDetector, HighestLeafSixGivesNoLeafSevenFlags) {
  FakeProbe p = modernIntel();
  p.leaves[0][0] = 6;
  cpu_x86 f;
  f.detect(p);
  EXPECT_FALSE(f.HW_AVX2 || f.HW_BMI1 || f.HW_AVX512_F);
  EXPECT_TRUE(f.HW_AVX);
}

// Leaf 4 still describes 4 cores, but it is not consulted for an unknown vendor and the count
// stays at 2.
TEST(FeatureDetector, OtherVendorsKeepTwoPhysicalCores) {
  FakeProbe p = modernIntel();
  p.vendor("SomeVendorID", 7);
  cpu_x86 f;
  f.detect(p);
  EXPECT_FALSE(f.Vendor_Intel || f.Vendor_AMD);
  EXPECT_EQ(f.physicalCores, 2);
}

TEST(FeatureDetector, AmdCountsCoresOfThePackage) {
  FakeProbe p = modernIntel();
  p.vendor("AuthenticAMD", 0xd);
  // The highest extended leaf is raised so that both leaves set below are within reach.
  p.leaves[0x80000000u] = {static_cast<int>(0x8000001Eu), 0, 0, 0};
  // ECX holds the thread count less one, so 15 means 16. The next leaf stores threads per core
  // less one in bits 8 to 15, so 1 means 2, and 16 / 2 gives 8 cores.
  p.leaves[0x80000008u] = {0, 0, 15, 0};       // 16 logical processors
  p.leaves[0x8000001Eu] = {0, 1 << 8, 0, 0};  // two threads per core
  cpu_x86 f;
  f.detect(p);
  EXPECT_TRUE(f.Vendor_AMD);
  EXPECT_EQ(f.physicalCores, 8);
}

// The label is padded to twelve columns so the equals signs line up: "AMD" gets nine spaces,
// "AVX512-VBMI" one.
TEST(FeatureDetector, PrintWritesPaddedYesNoLines) {
  testing::internal::CaptureStdout();
  cpu_x86::print("AMD", false);
  cpu_x86::print("AVX512-VBMI", true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "    AMD         = No\n    AVX512-VBMI = Yes\n");
}

// Sets one flag at a time and looks for its line, which catches a label printed from the wrong
// member. The table must follow the order of the report, because the search only moves forward.
TEST(FeatureDetector, TheReportShowsEachFlagOnItsOwnLine) {
  const std::pair<bool cpu_x86::*, const char*> flags[] = {
      {&cpu_x86::Vendor_AMD, "AMD"},         {&cpu_x86::Vendor_Intel, "Intel"},
      {&cpu_x86::OS_AVX, "OS AVX"},          {&cpu_x86::OS_AVX512, "OS AVX512"},
      {&cpu_x86::HW_MMX, "MMX"},             {&cpu_x86::HW_x64, "x64"},
      {&cpu_x86::HW_ABM, "ABM"},             {&cpu_x86::HW_RDRAND, "RDRAND"},
      {&cpu_x86::HW_BMI1, "BMI1"},           {&cpu_x86::HW_BMI2, "BMI2"},
      {&cpu_x86::HW_ADX, "ADX"},             {&cpu_x86::HW_MPX, "MPX"},
      {&cpu_x86::HW_PREFETCHWT1, "PREFETCHWT1"}, {&cpu_x86::HW_SSE, "SSE"},
      {&cpu_x86::HW_SSE2, "SSE2"},           {&cpu_x86::HW_SSE3, "SSE3"},
      {&cpu_x86::HW_SSSE3, "SSSE3"},         {&cpu_x86::HW_SSE4a, "SSE4a"},
      {&cpu_x86::HW_SSE41, "SSE4.1"},        {&cpu_x86::HW_SSE42, "SSE4.2"},
      {&cpu_x86::HW_AES, "AES-NI"},          {&cpu_x86::HW_SHA, "SHA"},
      {&cpu_x86::HW_AVX, "AVX"},             {&cpu_x86::HW_XOP, "XOP"},
      {&cpu_x86::HW_FMA3, "FMA3"},           {&cpu_x86::HW_FMA4, "FMA4"},
      {&cpu_x86::HW_AVX2, "AVX2"},           {&cpu_x86::HW_AVX512_F, "AVX512-F"},
      {&cpu_x86::HW_AVX512_CD, "AVX512-CD"}, {&cpu_x86::HW_AVX512_PF, "AVX512-PF"},
      {&cpu_x86::HW_AVX512_ER, "AVX512-ER"}, {&cpu_x86::HW_AVX512_VL, "AVX512-VL"},
      {&cpu_x86::HW_AVX512_BW, "AVX512-BW"}, {&cpu_x86::HW_AVX512_DQ, "AVX512-DQ"},
      {&cpu_x86::HW_AVX512_IFMA, "AVX512-IFMA"}, {&cpu_x86::HW_AVX512_VBMI, "AVX512-VBMI"},
  };
  for (const auto& [member, label] : flags) {
    SCOPED_TRACE(label);
    cpu_x86 f;
    // All listed flags are written first, so the outcome does not rest on the state a new object
    // starts in.
    for (const auto& other : flags) f.*(other.first) = false;
    f.*member = true;
    testing::internal::CaptureStdout();
    f.print();
    const std::string out = testing::internal::GetCapturedStdout();
    // Every flag has its line, in the order of the list; only this one says yes.
    size_t at = 0;
    int yes = 0;
    for (const auto& [otherMember, otherLabel] : flags) {
      char line[64];
      std::snprintf(line, sizeof line, "    %-12s= %s\n", otherLabel, otherMember == member ? "Yes" : "No");
      const size_t found = out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line;
      // Moving past the match makes the next label appear later in the output, which is how the
      // order is enforced.
      if (found != std::string::npos) at = found + 1;
      yes += otherMember == member;
    }
    EXPECT_EQ(yes, 1);
    // Counting over the whole report also notices a yes on a line that the table does not list.
    size_t count = 0;
    for (size_t i = out.find("= Yes"); i != std::string::npos; i = out.find("= Yes", i + 1)) ++count;
    EXPECT_EQ(count, 1u);
    // Holds for every single flag, AVX included, because the verdict needs processor and OS
    // support together.
    EXPECT_NE(out.find("Safe to use AVX:     No\n"), std::string::npos);
  }
  cpu_x86 f;
  f.HW_AVX = f.OS_AVX = true;
  f.HW_AVX512_F = true;
  f.OS_AVX512 = false;
  testing::internal::CaptureStdout();
  f.print();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Safe to use AVX:     Yes\n"), std::string::npos);
  EXPECT_NE(out.find("Safe to use AVX512:  No\n"), std::string::npos);
  f.OS_AVX512 = true;
  // With OS AVX off and OS AVX512 on, the two verdicts must differ, so each follows its own pair
  // of flags.
  f.OS_AVX = false;
  testing::internal::CaptureStdout();
  f.print();
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Safe to use AVX:     No\n"), std::string::npos);
  EXPECT_NE(out.find("Safe to use AVX512:  Yes\n"), std::string::npos);
}

// Each feature comes from its own bit of its own CPUID leaf and register
// (the positions the processor manuals give), and from nothing else.
TEST(FeatureDetector, EveryFeatureBitSetsItsOwnFlagOnly) {
  constexpr unsigned kExt = 0x80000001u;
  // These are positions in the CPUID output array; EAX, at 0, carries no feature in this table.
  enum { EBX = 1, ECX = 2, EDX = 3 };
  const struct {
    bool cpu_x86::*member;
    unsigned leaf;
    int reg, bit;
  } features[] = {
      {&cpu_x86::HW_MMX, 1, EDX, 23},          {&cpu_x86::HW_SSE, 1, EDX, 25},
      {&cpu_x86::HW_SSE2, 1, EDX, 26},         {&cpu_x86::HW_SSE3, 1, ECX, 0},
      {&cpu_x86::HW_SSSE3, 1, ECX, 9},         {&cpu_x86::HW_SSE41, 1, ECX, 19},
      {&cpu_x86::HW_SSE42, 1, ECX, 20},        {&cpu_x86::HW_AES, 1, ECX, 25},
      {&cpu_x86::HW_AVX, 1, ECX, 28},          {&cpu_x86::HW_FMA3, 1, ECX, 12},
      {&cpu_x86::HW_RDRAND, 1, ECX, 30},       {&cpu_x86::HW_AVX2, 7, EBX, 5},
      {&cpu_x86::HW_BMI1, 7, EBX, 3},          {&cpu_x86::HW_BMI2, 7, EBX, 8},
      {&cpu_x86::HW_ADX, 7, EBX, 19},          {&cpu_x86::HW_MPX, 7, EBX, 14},
      {&cpu_x86::HW_SHA, 7, EBX, 29},          {&cpu_x86::HW_PREFETCHWT1, 7, ECX, 0},
      {&cpu_x86::HW_AVX512_F, 7, EBX, 16},     {&cpu_x86::HW_AVX512_CD, 7, EBX, 28},
      {&cpu_x86::HW_AVX512_PF, 7, EBX, 26},    {&cpu_x86::HW_AVX512_ER, 7, EBX, 27},
      {&cpu_x86::HW_AVX512_VL, 7, EBX, 31},    {&cpu_x86::HW_AVX512_BW, 7, EBX, 30},
      {&cpu_x86::HW_AVX512_DQ, 7, EBX, 17},    {&cpu_x86::HW_AVX512_IFMA, 7, EBX, 21},
      {&cpu_x86::HW_AVX512_VBMI, 7, ECX, 1},   {&cpu_x86::HW_x64, kExt, EDX, 29},
      {&cpu_x86::HW_ABM, kExt, ECX, 5},        {&cpu_x86::HW_SSE4a, kExt, ECX, 6},
      {&cpu_x86::HW_FMA4, kExt, ECX, 16},      {&cpu_x86::HW_XOP, kExt, ECX, 11},
  };
  for (const auto& feature : features) {
    SCOPED_TRACE(testing::Message() << "leaf " << std::hex << feature.leaf << std::dec << " register "
                                    << feature.reg << " bit " << feature.bit);
    FakeProbe p;
    // A highest leaf of 7, with 0x80000001 as the highest extended one, lets detection read all
    // the leaves in the table. The unknown vendor keeps both vendor flags off.
    p.vendor("SomeVendorXY", 7);
    p.leaves[1] = {0, 0, 0, 0};
    p.leaves[7] = {0, 0, 0, 0};
    p.leaves[0x80000000u] = {static_cast<int>(kExt), 0, 0, 0};
    p.leaves[kExt] = {0, 0, 0, 0};
    p.leaves[feature.leaf][size_t(feature.reg)] = bit(feature.bit);
    cpu_x86 f;
    f.detect(p);
    // Comparing all flags in each round shows a bit that sets a second flag as well as one that
    // sets none.
    for (const auto& other : features) EXPECT_EQ(f.*(other.member), other.member == feature.member);
    // XCR0 and the OSXSAVE bit are zero here, so even the round with the AVX bit must not report
    // OS support or half floats.
    EXPECT_FALSE(f.HW_FC16 || f.OS_AVX || f.OS_AVX512 || f.Vendor_Intel || f.Vendor_AMD);
  }
}

TEST(FeatureDetector, HostDetectionAgreesWithItsOwnQueries) {
  cpu_x86 f;
  f.detect_host();
  EXPECT_EQ(f.OS_AVX, cpu_x86::detect_OS_AVX());
  EXPECT_EQ(f.HW_FC16, cpu_x86::detect_FC16());
  EXPECT_EQ(cpu_x86::get_vendor_string().size() <= 12, true);
#if defined(__x86_64__)
  EXPECT_TRUE(f.HW_SSE2);  // every x86-64 processor has it
#endif
  EXPECT_TRUE(cpu_x86::detect_OS_x64());
  // The arrays start with different values, so they cannot compare equal unless both calls fill
  // them.
  int viaStatic[4] = {-1, -1, -1, -1}, viaProbe[4] = {-2, -2, -2, -2};
  cpu_x86::cpuid(viaStatic, 0);
  FeatureDetector::host_probe().cpuid(viaProbe, 0);
  EXPECT_EQ(std::vector<int>(viaStatic, viaStatic + 4), std::vector<int>(viaProbe, viaProbe + 4));

  // The host report is the report of the host's detection.
  testing::internal::CaptureStdout();
  f.print();
  const std::string detected = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  cpu_x86::print_host();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), detected);
  // Finding the text with rfind at position 0 means the report begins with it.
  EXPECT_EQ(detected.rfind("CPU Vendor:\n", 0), 0u);
}

}  // namespace
