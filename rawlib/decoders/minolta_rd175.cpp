// The Minolta RD175: three sensors' 8-bit rows of fixed size merged into
// one mosaic of fixed geometry.
#include "rawlib/core/corvid_class.h"

namespace {

constexpr int kStoredRows = 1481;
constexpr int kRowBytes = 768;
constexpr int kRows = 986;     // target rows 0 to 985
constexpr int kColumns = 1534; // target columns 0 to 1533
constexpr int kBoxRows = 82;

}  // namespace

void Corvid::minolta_rd175_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // The geometry is fixed: a raw area that cannot hold it is not this camera.
  if (S.raw_width < kColumns || S.raw_height < kRows)
    corvid_fail(CORVID_EXC_BAD_FILE, -1, "RD175: raw size %ux%u below the sensor's", S.raw_width,
                S.raw_height);
  unsigned char pixel[kRowBytes];
  const unsigned w = S.raw_width;
  unsigned short* raw = imgdata.raw.raw_image;
  auto at = [&](unsigned row, unsigned col) -> unsigned short& { return raw[(size_t)row * w + col]; };
  for (int irow = 0; irow < kStoredRows; irow++) {
    checkCancel();
    read_or_derror(pixel, 1, kRowBytes);
    if (irow == 1477 || irow == 1479) continue;
    unsigned box = irow / kBoxRows;
    unsigned row = irow % kBoxRows * 12 + (box < 12 ? box | 1 : (box - 12) * 2);
    if (irow == 1476) row = 984;
    if (irow == 1478) {
      row = 985;
      box = 1;
    }
    if (irow == 1480) row = 985;
    if ((box < 12) && (box & 1)) {
      // Columns 0 and 2 to 1532: even ones in the target row, odd ones in
      // its neighbour; the neighbour's columns 1 and 1533 from the ends.
      for (unsigned col = 0; col < kColumns - 1; col++) {
        if (col == 1) continue;
        const unsigned target = (col & 1) ? row ^ 1 : row;
        const unsigned v = ((col + 1) & 2) ? pixel[col / 2 - 1] + pixel[col / 2 + 1]
                                           : pixel[col / 2] << 1;
        at(target, col) = (unsigned short)v;
      }
      at(row ^ 1, 1) = (unsigned short)(pixel[1] << 1);
      at(row ^ 1, kColumns - 1) = (unsigned short)(pixel[765] << 1);
    } else {
      for (unsigned col = row & 1; col < kColumns; col += 2)
        at(row, col) = (unsigned short)(pixel[col / 2] << 1);
    }
  }
  imgdata.color.maximum = 0xFF << 1;
}
