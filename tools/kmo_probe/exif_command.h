#pragma once
// The road of `kmo_probe exif`: a file's EXIF record as the application
// builds it.
#include <QString>

#include "exif/exif_info.h"

namespace kmo_probe {

struct ExifReading {
  bool readable = false;  // the file could be read
  bool jpeg = false;      // the file begins as a JPEG file
  int result = 0;         // the parser's code for a JPEG file, the library's open code for a raw file
};

// A JPEG file is parsed from its EXIF segment; with pseudo, the file and
// image pseudo tags follow. A raw file (pseudo only) is opened with a plain
// library object whose values become pseudo tags, with the EXIF of its JPEG
// preview as the preview record.
ExifReading readExifRecord(const QString& path, bool pseudo, EXIFInfo& record);

}  // namespace kmo_probe
