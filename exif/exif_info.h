#pragma once
// EXIFInfo: the EXIF metadata of one image, whatever its format. A table of
// every tag read (and of the pseudo tags the system adds), plus the GPS
// values read into named fields.
//
// The parser reads the TIFF structure inside an EXIF segment: IFD0, the Exif,
// GPS and interoperability sub-directories and, for Panasonic, Leica and
// Yuneec files, the maker-note directory. It tests every offset against the
// end of the buffer it is given, never follows a next-directory link, never
// throws and never logs; it reports through its result code and keeps what
// it read before a failure.
#include <string>

#include <QFileInfo>
#include <QSize>
#include <QString>

#include "exif/exif_entry.h"
#include "exif/exif_table.h"

class Corvid;
struct corvid_gps_info_t;

// Result codes of the parser.
enum ExifParseResult : int {
  EXIF_PARSE_OK = 0,
  EXIF_NOT_JPEG = 1982,
  EXIF_NO_DATA = 1983,
  EXIF_BAD_BYTE_ORDER = 1984,
  EXIF_CORRUPT = 1985,
};

class EXIFInfo {
 public:
  EXIF_Table tags;
  qint32 byteOrder = 0;  // 0x4949 or 0x4D4D as found in the last segment parsed; kept by clear()

  // The GPS block: the order, widths and meaning of the raw library's GPS
  // record (copied over it by exif_set_gps).
  float gpsLatitude[3] = {0, 0, 0};   // degrees, minutes, seconds
  float gpsLongitude[3] = {0, 0, 0};  // degrees, minutes, seconds
  float gpsTime[3] = {0, 0, 0};       // hours, minutes, seconds (UTC)
  float gpsAltitude = 0;              // metres
  quint8 gpsAltitudeRef = 0;          // 0 above, 1 below sea level
  char gpsLatitudeRef = 0;            // 'N' or 'S'
  char gpsLongitudeRef = 0;           // 'E' or 'W'
  char gpsStatus = 0;
  quint8 gpsPresent = 0;              // a GPS directory with 1 to 1023 entries was met

  qint32 ifd0EntryCount = 0;  // entry counts of IFD0, added over the segments parsed since clear()

  // Finds the EXIF APP1 segment of a JPEG file held whole in memory and
  // parses it; clears the record first.
  int parseFrom(const unsigned char* data, unsigned length);
  int parseFrom(const std::string& data);
  // Parses a block that begins "Exif", 0, 0 and a TIFF header; does not
  // clear the record.
  int parseFromEXIFSegment(const unsigned char* data, unsigned length);
  // Reads the 12-byte directory entry at entryOffset into the table and
  // returns its key, or 0 when the entry was rejected. valueOffsetOut gets
  // the entry's value field when the value lies outside the entry (or the
  // type is 13), else 0. Offsets are relative to the segment; value offsets
  // in the file are relative to base.
  qint32 parseIFEntry(const unsigned char* data, unsigned entryOffset, bool littleEndian, unsigned base,
                      unsigned length, unsigned& valueOffsetOut, unsigned keyOffset);

  // Empties the table and the GPS block and the IFD0 count; byteOrder stays.
  void clear();

  // Pseudo tags (keys in exif/exif_pseudo_keys.h). The file's own tags come
  // first; fillPseudoTags last, because its combined values read the others.
  void fillFileInfoPseudoTags(const QFileInfo& file);
  // Unit 1 is centimetres, 2 millimetres, anything else inches.
  void fillPseudoTags(const QSize& size, int dpi, int unit);
  // Values of the raw library object (null: nothing) and of the raw file's
  // embedded XMP packet, and the library's GPS record over the GPS block.
  // preview is the EXIF of the file's embedded preview, when one was read.
  // Never throws: it runs on metadata workers.
  void fillCorvidPseudoTags(const Corvid* corvid, const EXIFInfo* preview) noexcept;
};

// The unsigned rational at p (8 bytes): numerator over denominator, 0 when
// the denominator is 0.
double parseEXIFRational(const unsigned char* p, bool littleEndian);

// The target's table becomes a shared copy of the source's and the GPS block
// is copied; byteOrder and ifd0EntryCount of the target stay.
void exif_copy_tags(EXIFInfo& target, const EXIFInfo& source);
// Copies the raw library's GPS record over the GPS block.
void exif_set_gps(EXIFInfo& target, const corvid_gps_info_t& gps);
// Enters a text under the key (type 2, count = length + 1).
void setAsciiTag(EXIFInfo& record, qint32 key, const QString& text);
