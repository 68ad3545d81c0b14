#pragma once
// Processor features, read once at start from CPUID and XGETBV. The kernels of
// the decoders, the processing pipeline and the texture upload pick their
// SSE, AVX2 or half-float variants from the process-wide record.
#include <cstdint>
#include <string>

namespace FeatureDetector {

// Reads extended control register `index` (EDX:EAX).
uint64_t xgetbv(unsigned index);

// What detection reads from the processor. The host probe runs the real
// instructions; tests hand in register contents of their own.
class cpu_probe {
 public:
  virtual ~cpu_probe() = default;
  // CPUID for `leaf`, sub-leaf 0: EAX, EBX, ECX, EDX.
  virtual void cpuid(int out[4], int leaf) const = 0;
  virtual uint64_t xgetbv(unsigned index) const = 0;
};

const cpu_probe& host_probe();

struct cpu_x86 {
  // Vendor
  bool Vendor_AMD;
  bool Vendor_Intel;
  // Operating system
  bool OS_x64;
  bool OS_AVX;
  bool OS_AVX512;
  // Miscellaneous
  bool HW_MMX;
  bool HW_x64;
  bool HW_ABM;
  bool HW_RDRAND;
  bool HW_BMI1;
  bool HW_BMI2;
  bool HW_ADX;
  bool HW_PREFETCHWT1;
  bool HW_MPX;
  // 128-bit
  bool HW_SSE;
  bool HW_SSE2;
  bool HW_SSE3;
  bool HW_SSSE3;
  bool HW_SSE41;
  bool HW_SSE42;
  bool HW_SSE4a;
  bool HW_AES;
  bool HW_SHA;
  // 256-bit
  bool HW_AVX;
  bool HW_FC16;  // half-float conversion usable
  bool HW_XOP;
  bool HW_FMA3;
  bool HW_FMA4;
  bool HW_AVX2;
  // 512-bit
  bool HW_AVX512_F;
  bool HW_AVX512_PF;
  bool HW_AVX512_ER;
  bool HW_AVX512_CD;
  bool HW_AVX512_VL;
  bool HW_AVX512_BW;
  bool HW_AVX512_DQ;
  bool HW_AVX512_IFMA;
  bool HW_AVX512_VBMI;

  int32_t physicalCores;
  int32_t logicalCores;

  cpu_x86();

  void detect_host();
  // Fills every member from the given probe.
  void detect(const cpu_probe& probe);

  static void cpuid(int out[4], int leaf);
  static bool detect_OS_x64();
  static bool detect_OS_AVX();
  static bool detect_OS_AVX512();
  static bool detect_FC16();
  static std::string get_vendor_string();

  void print() const;
  static void print_host();
  static void print(const char* label, bool value);

  // The conditions of the OS flags and the half-float flag, for one probe.
  static bool os_avx(const cpu_probe& probe);
  static bool os_avx512(const cpu_probe& probe);
  static bool fc16(const cpu_probe& probe);
  static std::string vendor(const cpu_probe& probe);
};

}  // namespace FeatureDetector

// The process-wide record, filled once by KMO_MainWindow::initCPU before any
// window or worker thread exists; only read afterwards.
extern FeatureDetector::cpu_x86 cpuFeatures;
