#pragma once
// Class-wide answers about the processor: the feature record filled once at
// start (`cpuFeatures`) and the "UseAVX2" switch. Safe to call from any thread.

// Fills the feature record; call once at start, before other threads ask.
// With the environment variable named below set (and not "0"), the record
// reports no SSE3: a process-level switch for testing the refusal of such
// processors.
void kmo_detect_cpu();
constexpr const char* kmo_cpu_without_sse3_variable = "KMO_TEST_CPU_WITHOUT_SSE3";
// True when the processor and the operating system support the half-float
// conversion instructions.
bool kmo_isFC16();
// True when AVX2 may be used: the processor and the operating system support
// it and the "UseAVX2" switch is on.
bool kmo_isAVX2();
// The "UseAVX2" switch (initially on).
void kmo_setAVX2Switch(int value);
