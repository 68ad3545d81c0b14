#pragma once
// Constant tables of the QuickTake 100 decoder.
extern const short quicktake_green_steps[16];
extern const short quicktake_rb_steps[6][4];
extern const unsigned short quicktake_curve[256];  // 8-bit plane values to 10-bit output
