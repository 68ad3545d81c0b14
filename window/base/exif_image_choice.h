#pragma once
// Which EXIF record the EXIF panel shows for the images the raw processor
// holds, and which record gives the GPS position; and which file the panel
// looks up in the metadata cache. Pure decisions.
#include <QString>
#include <QtGlobal>

struct kmo_exif_image_facts_t {
  quint32 flags = 0;     // bit 0 ready, bit 3 carries an EXIF record, bit 4 file information
  int tagCount = 0;      // tags of its EXIF record
  bool gpsPresent = false;
};

struct kmo_exif_image_choice_t {
  int shown = -1;  // the image whose record is shown; -1 none
  int gps = -1;    // the image whose record gives the GPS data; -1 none
};

// Images in the order raw data, embedded preview, external JPEG.
kmo_exif_image_choice_t kmo_chooseExifImages(const kmo_exif_image_facts_t images[3]);

// The file to look up: `path` when given; else `alternatePath` when the raw
// data is not ready while some of its flag bits are set; else none.
QString kmo_exifLookupFile(const QString& path, const QString& alternatePath, quint32 rawFlags);
