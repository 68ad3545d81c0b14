/*
 * Sorts image files into kinds by extension or by their first eight bytes. Two pieces of state are
 * shared between threads: a snapshot of the extension tables, which writers copy, change and swap
 * in whole, and a cache of content codes by path. The four kind tests ask the cache first when
 * analysis is on, and go by the extension when the content names no kind. Publishing new tables
 * does not touch the cache, so codes found under the old tables stay until clearFileTypeCache
 * runs.
 */
#include "vocab/file_type_detector.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>

#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_hash_map.h>
#pragma pop_macro("emit")

namespace {

// Everything initExtTable replaces, published whole.
struct tables_t {
  QSet<QString> addTiffExt;
  QSet<QString> heicExt;
  QSet<QString> allRGBExt;
  QMap<int, QStringList> knownRawTiffs;
  bool analyse = false;
};

// A function-local static, so the slot already holds an empty table set when the first reader
// comes, whatever the order in which other static objects are built.
std::shared_ptr<const tables_t>& tablesSlot() {
  static std::shared_ptr<const tables_t> slot = std::make_shared<tables_t>();
  return slot;
}

// The returned pointer keeps its snapshot alive even if publish replaces it meanwhile. Code that
// needs several fields to agree must take them from one call.
std::shared_ptr<const tables_t> tables() { return std::atomic_load(&tablesSlot()); }

void publish(tables_t next) { std::atomic_store(&tablesSlot(), std::shared_ptr<const tables_t>(std::make_shared<tables_t>(std::move(next)))); }

struct qstring_hash_compare {
  static size_t hash(const QString& s) { return qHash(s); }
  static bool equal(const QString& a, const QString& b) { return a == b; }
};

// The nodes come from the ordinary allocator, not oneTBB's own: the cache
// lives as long as the process and holds the paths it was asked about, and
// a leak checker sees into memory of the ordinary allocator only. A path
// held by a node it cannot see would be reported as leaked.
using type_cache_t =
    tbb::concurrent_hash_map<QString, int, qstring_hash_compare, std::allocator<std::pair<const QString, int>>>;

// Keyed by the full path: two files of one name in different folders may
// hold different kinds of image.
type_cache_t& fileTypeTableInstance() {
  static type_cache_t cache;
  return cache;
}

// The map's own locks cover lookups and insertions; emptying it is not safe
// beside them, so that takes this lock alone.
std::shared_mutex& cacheClearLock() {
  static std::shared_mutex m;
  return m;
}

QString upperExt(const QFileInfo& file) { return file.suffix().toUpper(); }

// Needs eight readable bytes. In a HEIF file the first four are the big-endian size of the opening
// box, so two leading zeros mean a size below 65536, as in 00 00 00 18 "ftyp". The brand after
// "ftyp" is not looked at.
int signatureCode(const unsigned char* b) {
  static const unsigned char png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  static const unsigned char tiffLE[4] = {0x49, 0x49, 0x2A, 0x00};
  static const unsigned char tiffBE[4] = {0x4D, 0x4D, 0x00, 0x2A};
  if (std::memcmp(b, png, 8) == 0) return file_type_detector::PngSignature;
  if (std::memcmp(b, tiffLE, 4) == 0 || std::memcmp(b, tiffBE, 4) == 0) return file_type_detector::TiffSignature;
  if (b[0] == 0 && b[1] == 0 && std::memcmp(b + 4, "ftyp", 4) == 0) return file_type_detector::HeifSignature;
  if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return file_type_detector::JpegSignature;
  return file_type_detector::UnknownSignature;
}

// The content code when analysis is on and the content names a kind; else 0.
int analysedCode(const QFileInfo& file) {
  if (!tables()->analyse) return 0;
  const int code = file_type_detector::getOrSetCached(file);
  // Codes 5 to 7 become 0, which sends the caller on to the extension test.
  return code >= 1 && code <= 4 ? code : 0;
}

}  // namespace

// "*.tif; .Tiff dng" gives TIF, TIFF and DNG. A bare "*." or "." has no extension left and is
// skipped, so the set never holds an empty string, which would match files without a suffix.
QSet<QString> extlist2set(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("\\s+|\\;"));
  QSet<QString> set;
  const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    QString ext;
    if (part.startsWith(QLatin1String("*."))) {
      if (part.size() < 3) continue;
      ext = part.mid(2);
    } else if (part.startsWith(QLatin1Char('.'))) {
      if (part.size() < 2) continue;
      ext = part.mid(1);
    } else {
      ext = part;
    }
    set.insert(ext.toUpper());
  }
  return set;
}

// Items have the form name:count, so "Abc:3;Xyz:3;q" gives 3 -> [abc, xyz], and q is dropped for
// want of a count. Names are lower-cased but not trimmed: a space before a name becomes part of
// the text searched for.
QMap<int, QStringList> file_type_detector::parseKnownRawTiffs(const QString& text) {
  QMap<int, QStringList> map;
  const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& item : items) {
    const QStringList pair = item.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pair.size() != 2) continue;
    bool ok = false;
    const int count = pair[1].toInt(&ok, 10);
    if (!ok) continue;
    map[count].append(pair[0].toLower());
  }
  return map;
}

bool contains_any_listed_substring(const QMap<int, QStringList>& map, int count, const QString& maker) {
  const auto it = map.constFind(count);
  if (it == map.constEnd()) return false;
  // Only the maker is lowered here; the listed names must already be lower case, as
  // parseKnownRawTiffs leaves them.
  const QString lower = maker.toLower();
  for (const QString& name : *it)
    if (lower.contains(name, Qt::CaseSensitive)) return true;
  return false;
}

void file_type_detector::initExtTable(bool analyse, bool tiff, bool png, bool heic, const QString& tiffExts,
                                      const QString& heicExts, const QString& rawTiffs) {
  // Starts from the current tables because an empty tiffExts or rawTiffs means keeping the earlier
  // list. The HEIC set is replaced on each call and is empty when heic is off.
  tables_t next = *tables();
  next.analyse = analyse;
  if (!tiffExts.isEmpty()) next.addTiffExt = extlist2set(tiffExts);
  next.heicExt = heic ? extlist2set(heicExts) : QSet<QString>();
  if (!rawTiffs.isEmpty()) next.knownRawTiffs = parseKnownRawTiffs(rawTiffs);
  // Derived from addTiffExt and heicExt, so it must be built after both are settled. JPG and JPEG
  // go in whatever the switches say.
  next.allRGBExt.clear();
  if (tiff) {
    next.allRGBExt << QStringLiteral("TIF") << QStringLiteral("TIFF");
    next.allRGBExt.unite(next.addTiffExt);
  }
  if (png) next.allRGBExt << QStringLiteral("PNG");
  if (heic) next.allRGBExt.unite(next.heicExt);
  next.allRGBExt << QStringLiteral("JPG") << QStringLiteral("JPEG");
  publish(std::move(next));
}

void file_type_detector::init_TIFF(const QString& text) {
  // Copy, change and publish are separate steps: two writers at once could lose one change, so
  // writers must not overlap. allRGBExt is not derived again here.
  tables_t next = *tables();
  next.addTiffExt = extlist2set(text);
  publish(std::move(next));
}

void file_type_detector::init_HEIC(const QString& text) {
  tables_t next = *tables();
  next.heicExt = extlist2set(text);
  publish(std::move(next));
}

QSet<QString> file_type_detector::addTiffExt() { return tables()->addTiffExt; }
QSet<QString> file_type_detector::heicExt() { return tables()->heicExt; }
QSet<QString> file_type_detector::allRGBExt() { return tables()->allRGBExt; }
QMap<int, QStringList> file_type_detector::knownRawTiffs() { return tables()->knownRawTiffs; }
bool file_type_detector::fileContentAnalyzeMode() { return tables()->analyse; }

int file_type_detector::file_detector(const QFileInfo& file) {
  // The extension is tested first, so files outside the image sets are never opened.
  if (!tables()->allRGBExt.contains(upperExt(file))) return NotImageExt;
  const bool regularOrLink = file.isFile() || file.isSymLink();
  // Files under 16 bytes are turned away although only eight are read. A link whose target is
  // missing fails exists().
  if (!file.exists() || !regularOrLink || !file.isReadable() || file.size() <= 15) return NotAnalysable;
  QFile f(file.absoluteFilePath());
  if (!f.open(QIODevice::ReadOnly)) return NotAnalysable;
  unsigned char head[8];
  if (f.read(reinterpret_cast<char*>(head), 8) != 8) return NotAnalysable;
  return signatureCode(head);
}

int file_type_detector::getOrSetCached(const QFileInfo& file) {
  const QString key = file.absoluteFilePath();
  type_cache_t& cache = fileTypeTableInstance();
  // Held through the file read and the insertion as well, so the cache cannot be emptied between
  // them. Many lookups may share it.
  std::shared_lock<std::shared_mutex> guard(cacheClearLock());
  {
    type_cache_t::const_accessor hit;
    // The accessor keeps its entry locked until it leaves scope; the code is copied out before
    // that.
    if (cache.find(hit, key)) return hit->second;
  }
  const int code = file_detector(file);
  // Failure codes are above 0 too, so they are remembered: a file found unreadable keeps code 6
  // until the cache is cleared. Two threads that miss together both read the file, and the later
  // one overwrites the entry.
  if (code > 0) {
    type_cache_t::accessor slot;
    cache.insert(slot, key);
    slot->second = code;
  }
  return code;
}

void file_type_detector::clearFileTypeCache() {
  // Waits for running lookups, including their file reads, and holds back new ones.
  std::unique_lock<std::shared_mutex> guard(cacheClearLock());
  fileTypeTableInstance().clear();
}

bool file_type_detector::isTIForTIFF(const QFileInfo& file) {
  // A content code settles the matter alone: with analysis on, PNG data named x.tif is not a TIFF,
  // whatever its extension.
  if (const int code = analysedCode(file)) return code == TiffSignature;
  const QString ext = upperExt(file);
  return ext == QLatin1String("TIF") || ext == QLatin1String("TIFF") || tables()->addTiffExt.contains(ext);
}

bool file_type_detector::isJPGorJPEG(const QFileInfo& file) {
  if (const int code = analysedCode(file)) return code == JpegSignature;
  const QString ext = upperExt(file);
  return ext == QLatin1String("JPG") || ext == QLatin1String("JPEG");
}

bool file_type_detector::isPNG(const QFileInfo& file) {
  if (const int code = analysedCode(file)) return code == PngSignature;
  return upperExt(file) == QLatin1String("PNG");
}

bool file_type_detector::isHEIC(const QFileInfo& file) {
  if (const int code = analysedCode(file)) return code == HeifSignature;
  // After initExtTable with HEIC off this set is empty, so the extension route answers false.
  return tables()->heicExt.contains(upperExt(file));
}
