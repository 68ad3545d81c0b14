/*
 * Picks image indexes by testing flag bits in a fixed order of preference: an EXIF record, then
 * file information, then mere readiness. The GPS source is searched for separately and falls back
 * to the shown image.
 */
#include "window/base/exif_image_choice.h"

namespace {
constexpr quint32 kReady = 0x01;
constexpr quint32 kExif = 0x08;
constexpr quint32 kFileInfo = 0x10;
constexpr int kRawRecordMinTags = 11;

int firstWith(const kmo_exif_image_facts_t images[3], std::initializer_list<int> order, quint32 bit) {
  for (int i : order)
    if (images[i].flags & bit) return i;
  return -1;
}
}  // namespace

kmo_exif_image_choice_t kmo_chooseExifImages(const kmo_exif_image_facts_t images[3]) {
  kmo_exif_image_choice_t out;
  // A record of 10 tags in image 0 loses to an EXIF record in image 1 or 2; without one there,
  // image 0 can still win by its other bits.
  if ((images[0].flags & kExif) && images[0].tagCount >= kRawRecordMinTags)
    out.shown = 0;
  else if ((out.shown = firstWith(images, {1, 2}, kExif)) < 0 &&
           (out.shown = firstWith(images, {0, 1, 2}, kFileInfo)) < 0)
    out.shown = firstWith(images, {0, 1, 2}, kReady);
  for (int i = 0; i < 3 && out.gps < 0; ++i)
    if ((images[i].flags & kExif) && images[i].gpsPresent) out.gps = i;
  if (out.gps < 0) out.gps = out.shown;
  return out;
}

QString kmo_exifLookupFile(const QString& path, const QString& alternatePath, quint32 rawFlags) {
  if (!path.isEmpty()) return path;
  if (!(rawFlags & kReady) && rawFlags != 0 && !alternatePath.isEmpty()) return alternatePath;
  return QString();
}
