/*
 * Queries the processor through CPUID and records which instruction sets it has and which register
 * states the operating system saves. Every query goes through a cpu_probe, so detect can run
 * against a substitute as well as the host. Hardware and OS flags are kept apart, and wide vector
 * code needs both. Fill a record with detect or detect_host before reading or printing it.
 */
#include "vocab/feature_detector.h"

#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define KMO_HAVE_CPUID 1
#endif

// Reads as all false and zero until a detect call fills it.
FeatureDetector::cpu_x86 cpuFeatures;

namespace FeatureDetector {
namespace {

constexpr bool bit(int reg, int n) { return (static_cast<unsigned>(reg) >> n) & 1u; }

class HostProbe final : public cpu_probe {
 public:
  void cpuid(int out[4], int leaf) const override {
#ifdef KMO_HAVE_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Subleaf 0 is passed explicitly because leaves 4 and 7 select their data by ECX.
    __cpuid_count(static_cast<unsigned>(leaf), 0, a, b, c, d);
    out[0] = static_cast<int>(a);
    out[1] = static_cast<int>(b);
    out[2] = static_cast<int>(c);
    out[3] = static_cast<int>(d);
#else
    (void)leaf;
    // Zeros make leaf 0 report no further leaves, so the hardware flags stay false.
    out[0] = out[1] = out[2] = out[3] = 0;
#endif
  }
  // The qualified name is needed: a plain xgetbv would find this member and recurse.
  uint64_t xgetbv(unsigned index) const override { return FeatureDetector::xgetbv(index); }
};

// The physical core count of an AMD package: logical processors of the
// package over threads per core.
int32_t amd_physical_cores(const cpu_probe& probe, uint32_t max_ext) {
  if (max_ext < 0x80000008u) return 2;
  int r[4];
  probe.cpuid(r, static_cast<int>(0x80000008u));
  // The low byte of ECX holds the count less one. A 15 there means 16 logical processors; with a
  // threads field of 1, meaning two per core, the result is 8 cores.
  int32_t logical = (r[2] & 0xff) + 1;
  int32_t per_core = 1;
  if (max_ext >= 0x8000001Eu) {
    probe.cpuid(r, static_cast<int>(0x8000001Eu));
    per_core = ((r[1] >> 8) & 0xff) + 1;
  }
  int32_t cores = logical / per_core;
  return cores > 0 ? cores : 1;
}

}  // namespace

uint64_t xgetbv(unsigned index) {
#ifdef KMO_HAVE_CPUID
  uint32_t eax = 0, edx = 0;
  // The processor raises an invalid-opcode fault here unless OSXSAVE is on, which is why os_avx
  // tests that bit first.
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(index));
  return (static_cast<uint64_t>(edx) << 32) | eax;
#else
  (void)index;
  return 0;
#endif
}

// The probe is built on first use, so other static initialisers can call this, and the reference
// stays valid until program exit.
const cpu_probe& host_probe() {
  static const HostProbe probe;
  return probe;
}

// Clearing raw memory is valid only while the class holds plain data; a member such as a string
// would be corrupted.
cpu_x86::cpu_x86() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void cpu_x86::cpuid(int out[4], int leaf) { host_probe().cpuid(out, leaf); }

bool cpu_x86::os_avx(const cpu_probe& probe) {
  int r[4];
  probe.cpuid(r, 1);
  // XGETBV may only run when the operating system enabled it (OSXSAVE).
  if (!(bit(r[2], 27) && bit(r[2], 28))) return false;
  // Bits 1 and 2 of XCR0 stand for the SSE and AVX register state; both must be enabled.
  return (probe.xgetbv(0) & 6) == 6;
}

bool cpu_x86::os_avx512(const cpu_probe& probe) {
  if (!os_avx(probe)) return false;
  // Adds bits 5 to 7, the AVX-512 mask and wide register state. Calling os_avx first also guards
  // this XGETBV.
  return (probe.xgetbv(0) & 0xE6) == 0xE6;
}

// Half-float conversion needs SSE4.1, OSXSAVE, AVX and F16C, and the wide
// registers it uses are only safe when the operating system saves them.
bool cpu_x86::fc16(const cpu_probe& probe) {
  int r[4];
  probe.cpuid(r, 0);
  if (r[0] <= 0) return false;
  probe.cpuid(r, 1);
  if ((static_cast<unsigned>(r[2]) & 0x38080000u) != 0x38080000u) return false;
  return os_avx(probe);
}

// CPUID spreads the name over EBX, EDX and ECX in that order, hence the indices 1, 3, 2. All-zero
// registers give an empty string.
std::string cpu_x86::vendor(const cpu_probe& probe) {
  int r[4];
  probe.cpuid(r, 0);
  char name[13];
  std::memcpy(name + 0, &r[1], 4);
  std::memcpy(name + 4, &r[3], 4);
  std::memcpy(name + 8, &r[2], 4);
  name[12] = '\0';
  return std::string(name);
}

bool cpu_x86::detect_OS_x64() { return true; }
bool cpu_x86::detect_OS_AVX() { return os_avx(host_probe()); }
bool cpu_x86::detect_OS_AVX512() { return os_avx512(host_probe()); }
bool cpu_x86::detect_FC16() { return fc16(host_probe()); }
std::string cpu_x86::get_vendor_string() { return vendor(host_probe()); }

void cpu_x86::detect_host() { detect(host_probe()); }

// Resets the record first so no flag survives from an earlier run. It is rewritten in place, so no
// other thread may read it meanwhile.
void cpu_x86::detect(const cpu_probe& probe) {
  *this = cpu_x86();
  OS_x64 = true;
  int leaf1[4];
  probe.cpuid(leaf1, 1);
  OS_AVX = os_avx(probe);
  OS_AVX512 = os_avx512(probe);

  int r[4];
  probe.cpuid(r, 0);
  // The highest basic leaf gates the later queries: asking an Intel processor for a leaf above it
  // returns another leaf's data, which would set false flags.
  const int max_basic = r[0];
  HW_FC16 = fc16(probe);
  // Stays at 2 unless a vendor branch below finds a better count.
  physicalCores = 2;

  const std::string name = vendor(probe);
  if (name.size() == 12) {
    if (name == "GenuineIntel") Vendor_Intel = true;
    else if (name == "AuthenticAMD") Vendor_AMD = true;
  }

  logicalCores = (leaf1[1] >> 16) & 0xff;
  if (Vendor_Intel && max_basic >= 4) {
    probe.cpuid(r, 4);
    // Bits 31 to 26 hold the count less one, so 7 means 8 cores. The unsigned cast keeps the shift
    // from spreading a set top bit.
    physicalCores = static_cast<int32_t>((static_cast<unsigned>(r[0]) >> 26) + 1);
  }

  probe.cpuid(r, static_cast<int>(0x80000000u));
  // Kept unsigned because extended leaf numbers have the top bit set and would compare as negative
  // integers.
  const uint32_t max_ext = static_cast<uint32_t>(r[0]);
  if (Vendor_AMD) physicalCores = amd_physical_cores(probe, max_ext);

  if (max_basic > 0) {
    const int ecx = leaf1[2], edx = leaf1[3];
    HW_MMX = bit(edx, 23);
    HW_SSE = bit(edx, 25);
    HW_SSE2 = bit(edx, 26);
    HW_SSE3 = bit(ecx, 0);
    HW_SSSE3 = bit(ecx, 9);
    HW_SSE41 = bit(ecx, 19);
    HW_SSE42 = bit(ecx, 20);
    HW_AES = bit(ecx, 25);
    HW_AVX = bit(ecx, 28);
    HW_FMA3 = bit(ecx, 12);
    HW_RDRAND = bit(ecx, 30);
  }
  // Leaf 7 supplies the AVX2, BMI and AVX-512 flags; on older processors they keep the false from
  // the reset.
  if (max_basic >= 7) {
    probe.cpuid(r, 7);
    const int ebx = r[1], ecx = r[2];
    HW_AVX2 = bit(ebx, 5);
    HW_BMI1 = bit(ebx, 3);
    HW_BMI2 = bit(ebx, 8);
    HW_ADX = bit(ebx, 19);
    HW_MPX = bit(ebx, 14);
    HW_SHA = bit(ebx, 29);
    HW_PREFETCHWT1 = bit(ecx, 0);
    HW_AVX512_F = bit(ebx, 16);
    HW_AVX512_CD = bit(ebx, 28);
    HW_AVX512_PF = bit(ebx, 26);
    HW_AVX512_ER = bit(ebx, 27);
    HW_AVX512_VL = bit(ebx, 31);
    HW_AVX512_BW = bit(ebx, 30);
    HW_AVX512_DQ = bit(ebx, 17);
    HW_AVX512_IFMA = bit(ebx, 21);
    HW_AVX512_VBMI = bit(ecx, 1);
  }
  if (max_ext >= 0x80000001u) {
    probe.cpuid(r, static_cast<int>(0x80000001u));
    const int ecx = r[2], edx = r[3];
    HW_x64 = bit(edx, 29);
    HW_ABM = bit(ecx, 5);
    HW_SSE4a = bit(ecx, 6);
    HW_FMA4 = bit(ecx, 16);
    HW_XOP = bit(ecx, 11);
  }
}

void cpu_x86::print(const char* label, bool value) {
  std::printf("    %-12s= %s\n", label, value ? "Yes" : "No");
}

void cpu_x86::print() const {
  std::printf("CPU Vendor:\n");
  print("AMD", Vendor_AMD);
  print("Intel", Vendor_Intel);
  std::printf("\nOS Features:\n");
  print("OS AVX", OS_AVX);
  print("OS AVX512", OS_AVX512);
  std::printf("\nHardware Features:\n");
  print("MMX", HW_MMX);
  print("x64", HW_x64);
  print("ABM", HW_ABM);
  print("RDRAND", HW_RDRAND);
  print("BMI1", HW_BMI1);
  print("BMI2", HW_BMI2);
  print("ADX", HW_ADX);
  print("MPX", HW_MPX);
  print("PREFETCHWT1", HW_PREFETCHWT1);
  std::printf("\nSIMD: 128-bit\n");
  print("SSE", HW_SSE);
  print("SSE2", HW_SSE2);
  print("SSE3", HW_SSE3);
  print("SSSE3", HW_SSSE3);
  print("SSE4a", HW_SSE4a);
  print("SSE4.1", HW_SSE41);
  print("SSE4.2", HW_SSE42);
  print("AES-NI", HW_AES);
  print("SHA", HW_SHA);
  std::printf("\nSIMD: 256-bit\n");
  print("AVX", HW_AVX);
  print("XOP", HW_XOP);
  print("FMA3", HW_FMA3);
  print("FMA4", HW_FMA4);
  print("AVX2", HW_AVX2);
  std::printf("\nSIMD: 512-bit\n");
  print("AVX512-F", HW_AVX512_F);
  print("AVX512-CD", HW_AVX512_CD);
  print("AVX512-PF", HW_AVX512_PF);
  print("AVX512-ER", HW_AVX512_ER);
  print("AVX512-VL", HW_AVX512_VL);
  print("AVX512-BW", HW_AVX512_BW);
  print("AVX512-DQ", HW_AVX512_DQ);
  print("AVX512-IFMA", HW_AVX512_IFMA);
  print("AVX512-VBMI", HW_AVX512_VBMI);
  std::printf("\nSummary:\n");
  // Combines the processor's flag with the OS flag, since either alone doesn't make the registers
  // usable.
  std::printf("    Safe to use AVX:     %s\n", HW_AVX && OS_AVX ? "Yes" : "No");
  std::printf("    Safe to use AVX512:  %s\n", HW_AVX512_F && OS_AVX512 ? "Yes" : "No");
  std::printf("\n");
}

// Detects into a local record, leaving the global cpuFeatures untouched.
void cpu_x86::print_host() {
  cpu_x86 features;
  features.detect_host();
  features.print();
}

}  // namespace FeatureDetector
