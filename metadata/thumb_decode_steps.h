#pragma once
// Steps the thumbnail decoders share: the libjpeg scale, fitting a decoded
// image to the decode size, the rotation of an EXIF orientation and the
// conversion of a raw file's bitmap thumbnail into 32-bit rows.
#include <QImage>
#include <QSize>
#include <QtGlobal>

struct corvid_thumbnail_t;

// The libjpeg scale in eighths (1..8) for an image of width x height that is
// to cover the decode size: the least n whose n/8 of both sides reaches it,
// then one eighth more when n/8 of a side lies within 20 pixels of it.
int kmo_jpegScaleEighths(int width, int height, const QSize& decodeSize);

// The sample step (every n-th row and column) at which a bitmap of width x
// height still covers the decode size as the libjpeg scale does: the
// largest n whose 1/n of both sides reaches it, one less when 1/n of a side
// lies within 20 pixels of it; 1 for a bitmap no larger than that.
int kmo_bitmapSampleStep(int width, int height, const QSize& decodeSize);

// A deep copy of a decoded image that already fits the decode size with one
// side equal to it; otherwise the image scaled to fit within the decode size
// keeping its aspect ratio (a smaller one is enlarged), smoothly when asked
// or when the image is less than three times as wide as the decode size.
QImage kmo_fitDecodedImage(const QImage& decoded, const QSize& decodeSize, bool smoothForced);

// The rotation in degrees that an EXIF orientation applies: 180 for 3 and 4,
// 90 for 5 and 6, 270 for 7 and 8, 0 otherwise.
int kmo_orientationRotation(int orientation);

// The pixels of a bitmap thumbnail (R, G, B or grey bytes, rows back to
// back) as B, G, R, 255 words into `out`, whose rows are `pitch` bytes
// apart; a colour count other than 1 is read as 3. False, with nothing
// written, when the thumbnail holds fewer bytes than width x height x
// colours or the rows do not fit the pitch.
bool kmo_bitmapThumbToRGB32(const corvid_thumbnail_t& thumb, uchar* out, qint64 pitch);
// Bytes per row of the converted bitmap thumbnail: (width + 4) rounded down
// to a multiple of 4, times 4.
qint64 kmo_bitmapThumbPitch(int width);

// The orientation with which a stored thumbnail is shown: the orientation
// byte of its nativeOrientation, replaced by the file's XMP orientation
// (when that is 1 or more) unless bit 0x100 keeps the stored one.
int kmo_storedThumbOrientation(int nativeOrientation, int xmpOrientation);
