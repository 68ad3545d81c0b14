#pragma once
// Decides whether an image file is handled as TIFF, JPEG, PNG or HEIC: by
// extension, and, when content analysis is on, by the signature in its first
// eight bytes, remembered per file in a process-wide cache. Also holds the
// list of camera makers whose TIFF-structured files are RAW files.
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class file_type_detector {
 public:
  // Type codes of file_detector and the cache.
  enum Code : int {
    TiffSignature = 1,
    JpegSignature = 2,
    PngSignature = 3,
    HeifSignature = 4,
    UnknownSignature = 5,  // extension may hold an image, no known signature
    NotAnalysable = 6,     // extension may hold an image, file cannot be read
    NotImageExt = 7,       // extension outside every image set
  };

  // Rebuilds the tables from the file-type preferences (GUI thread only).
  static void initExtTable(bool analyse, bool tiff, bool png, bool heic, const QString& tiffExts,
                           const QString& heicExts, const QString& rawTiffs);
  static void init_TIFF(const QString& text);
  static void init_HEIC(const QString& text);

  static bool isTIForTIFF(const QFileInfo& file);
  static bool isJPGorJPEG(const QFileInfo& file);
  static bool isPNG(const QFileInfo& file);
  static bool isHEIC(const QFileInfo& file);

  static int getOrSetCached(const QFileInfo& file);
  static int file_detector(const QFileInfo& file);
  static void clearFileTypeCache();

  // Snapshots of the current tables (each replaced whole, so readers on other
  // threads always see one consistent set).
  static QSet<QString> addTiffExt();
  static QSet<QString> heicExt();
  static QSet<QString> allRGBExt();
  static QMap<int, QStringList> knownRawTiffs();
  static bool fileContentAnalyzeMode();

  // The known-RAW-TIFF text parsed into samples-per-pixel -> maker names.
  static QMap<int, QStringList> parseKnownRawTiffs(const QString& text);
};

// The upper-case extensions of a user's list ("*.tif; .Tiff dng").
QSet<QString> extlist2set(const QString& text);

// True when a listed maker name for `count` occurs in the lower-cased maker.
bool contains_any_listed_substring(const QMap<int, QStringList>& map, int count, const QString& maker);
