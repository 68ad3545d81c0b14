#pragma once
// The lossless-JPEG stream header kept by the caller of ljpeg_start, and the
// row layout that ljpeg_row returns.
//
// A decoded row holds line_width groups of components values, group after
// group; component c of group k is at k * components + c. Even rows use the
// first half of `rows`, odd rows the second half.

struct jhead {
  int sof_type;           // low byte of the last frame marker (0xC0, 0xC1, 0xC3)
  int precision;          // frame precision minus the scan's point transform
  int lines;              // lines of the frame
  int line_width;         // samples per line of the frame
  int components;         // components of the frame plus extra_luma
  int extra_luma;         // (H x V - 1) & 3 of the first component, 0xFFC3 frames only
  int predictor;          // predictor selection value of the scan (1..7)
  int restart_interval;   // 2147483647 when the stream has none
  int first_pred[6];      // running first-column predictor per component
  unsigned short quant[64];
  unsigned short dct_block[64];
  unsigned short* tables[20];        // look-up tables by identifier (0-3, 16-19)
  unsigned short* owned_tables[20];  // the same pointers as first stored, for release
  unsigned short* rows;              // two alternating decoded rows
};
