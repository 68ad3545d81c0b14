/*
 * Chooses how far a JPEG or bitmap may be reduced while it is decoded, fits the result to the
 * decode size and reads orientation codes. The functions keep no state and do not call each other.
 * A pitch from kmo_bitmapThumbPitch is always wide enough for the row check in
 * kmo_bitmapThumbToRGB32.
 */
#include "metadata/thumb_decode_steps.h"

#include "rawlib/core/corvid_types.h"

namespace {

// How close (in pixels) a scaled side may come to the decode size before
// the next larger scale is taken.
constexpr qint64 kScaleMargin = 20;

}  // namespace

int kmo_jpegScaleEighths(int width, int height, const QSize& decodeSize) {
  const qint64 w = width, h = height, dw = decodeSize.width(), dh = decodeSize.height();
  int n = 1;
  while (n < 8 && (n * w < 8 * dw || n * h < 8 * dh)) ++n;
  // For 6400 x 6400 and a decode size of 800 x 800, n = 1 gives exactly 800, which is within the
  // margin, so n becomes 2 and 1600 pixels a side are decoded.
  if (n * w / 8 <= dw + kScaleMargin || n * h / 8 <= dh + kScaleMargin) ++n;
  // n can leave the loop as 8 and still be raised to 9, hence the upper bound.
  return qBound(1, n, 8);
}

int kmo_bitmapSampleStep(int width, int height, const QSize& decodeSize) {
  const qint64 dw = qMax(1, decodeSize.width()), dh = qMax(1, decodeSize.height());
  int n = int(qMin(width / dw, height / dh));
  // 3200 x 2400 for 800 x 600 starts at 4, but 3200 / 4 is within 820, so the step drops to 3.
  if (n > 1 && (width / n <= dw + kScaleMargin || height / n <= dh + kScaleMargin)) --n;
  return qMax(1, n);
}

QImage kmo_fitDecodedImage(const QImage& decoded, const QSize& decodeSize, bool smoothForced) {
  const int w = decoded.width(), h = decoded.height();
  const int dw = decodeSize.width(), dh = decodeSize.height();
  if ((w == dw && h <= dh) || (h == dh && w <= dw)) return decoded.copy();
  if (dw < 1 || dh < 1) return QImage();
  const bool smooth = smoothForced || qint64(w) < 3 * qint64(dw);
  return decoded.scaled(decodeSize, Qt::KeepAspectRatio,
                        smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

int kmo_orientationRotation(int orientation) {
  switch (orientation) {
    case 3:
    case 4:
      return 180;
    case 5:
    case 6:
      return 90;
    case 7:
    case 8:
      return 270;
    default:
      return 0;
  }
}

qint64 kmo_bitmapThumbPitch(int width) {
  return ((qint64(width) + 4) & ~qint64(3)) * 4;
}

bool kmo_bitmapThumbToRGB32(const corvid_thumbnail_t& thumb, uchar* out, qint64 pitch) {
  const int colors = thumb.colors == 1 ? 1 : 3;
  const quint64 rowBytes = quint64(thumb.width) * colors;
  if (!thumb.data || quint64(thumb.length) < rowBytes * thumb.height || pitch < qint64(thumb.width) * 4)
    return false;
  const uchar* src = reinterpret_cast<const uchar*>(thumb.data);
  for (int y = 0; y < thumb.height; ++y) {
    const uchar* s = src + rowBytes * quint64(y);
    uchar* d = out + pitch * y;
    for (int x = 0; x < thumb.width; ++x, s += colors, d += 4) {
      // With one colour all three indices are 0 and the grey byte is repeated; with three they are
      // 2, 1 and 0.
      d[0] = s[colors - 1];
      d[1] = s[colors / 2];
      d[2] = s[0];
      d[3] = 255;
    }
  }
  return true;
}

int kmo_storedThumbOrientation(int nativeOrientation, int xmpOrientation) {
  const int stored = nativeOrientation & 0xFF;
  // With an XMP orientation of 3, 0x006 yields 3 while 0x106 keeps 6.
  if (!(nativeOrientation & 0x100) && xmpOrientation >= 1) return xmpOrientation;
  return stored;
}
