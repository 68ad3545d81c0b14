#pragma once
// Processor features the raw library's hot loops choose their variant by.

// True when the processor runs AVX2 instructions (checked once).
bool corvid_has_avx2();
// True when the processor runs the BMI2 shifts, LZCNT and MOVBE loads
// (checked once).
bool corvid_has_bmi2_lzcnt_movbe();
