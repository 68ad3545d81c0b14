#pragma once
// Bit patterns of the 32-bit float equal to a 16-bit (1/5/10) or 24-bit
// (1/7/16) float; infinities become the largest finite value of their
// width, NaN becomes +0.
unsigned corvid_half_to_float_bits(unsigned h);
unsigned corvid_fp24_to_float_bits(unsigned v);
