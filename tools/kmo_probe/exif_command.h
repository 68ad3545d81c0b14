#pragma once
// The road of `kmo_probe exif`: a file's EXIF record as the application
// builds it.
#include <QString>

#include "exif/exif_info.h"
#include "exif/exif_panel_rows.h"
#include "exif/exif_window_settings.h"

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

// The record the EXIF panel formats: a JPEG file's as with pseudo; a raw
// file's own EXIF tags (as the library reports them while it parses the
// file) completed with the pseudo tags.
ExifReading readDisplayRecord(const QString& path, EXIFInfo& record);

// The rows the EXIF panel shows for a record with the given settings: the
// record's GPS position (no XMP position is read) merged as the settings'
// source mode says, the display table, and its rows in the checked order.
ExifPanelRows exifTableRows(const EXIFInfo& record, ExifWindowSettings& settings);

}  // namespace kmo_probe
