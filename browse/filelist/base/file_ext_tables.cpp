/*
 * Sorts the file-name masks into raw, pairing JPEG, HEIF and standalone lists according to the
 * preferences, and handles the associated-file suffixes. The mask tables start from the built-in
 * text, take additions by setting, lose the excluded masks last and are then reindexed. The
 * associated-file table is separate: it is parsed from a setting text and then read for one image
 * path at a time.
 */
#include "browse/filelist/base/file_ext_tables.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

const char builtinRawMaskText[] =
    "*.jpg *.jpeg *.arw *.arq *.cr2 *.cr3 *.crm *.crn *.crw *.dc2 *.dcr *.dng *.erf *.eip *.fff *.gpr "
    "*.hdr *.mos *.mrw *.nef *.nefx *.orf *.pef *.raf *.raw *.rdc *.sr2 *.srf *.rmf *.3fr *.cine *.ia "
    "*.kc2 *.mef *.nrw *.rw2 *.sti *.iiq *.srw *.x3f *.rwl *.drf *.dsc *.ptx *.cap *.bay *.pxn *.cs1 "
    "*.k25 *.kdc *.mdc *.qtk";

int intPref(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs.ints.value(key);
}

QString textPref(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs_string_value(prefs, key);
}

QStringList splitBlanks(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

void addTiffMasks(extFileListInfo_t& t) {
  t.standaloneMasks << QStringLiteral("*.tif") << QStringLiteral("*.tiff");
  // AdditionalRawExts may have put these masks among the raw ones; removing them keeps a TIFF mask
  // from standing in both lists.
  t.rawMasks.removeAll(QStringLiteral("*.tif"));
  t.rawMasks.removeAll(QStringLiteral("*.tiff"));
  for (const QString& ext : file_type_detector::addTiffExt()) {
    const QString mask = QStringLiteral("*.%1").arg(ext.toLower());
    t.rawMasks.removeAll(mask);
    t.standaloneMasks << mask;
  }
}

// Whole masks are compared, so "*.PNG" removes "*.png" while a bare "png" removes nothing.
// fileListMasks is not touched.
void excludeMasks(extFileListInfo_t& t, const QString& text) {
  for (const QString& part : splitBlanks(text)) {
    const QString mask = part.toLower();
    t.rawMasks.removeAll(mask);
    t.standaloneMasks.removeAll(mask);
    t.pairingJpegMasks.removeAll(mask);
    t.heifMasks.removeAll(mask);
  }
}

}  // namespace

QStringList builtinRawMasks() { return splitBlanks(QString::fromLatin1(builtinRawMaskText)); }

extFileListInfo_t buildFileExtData(const KMO_Prefs& prefs) {
  extFileListInfo_t t;
  t.rawMasks = builtinRawMasks();
  const QString addRaw = textPref(prefs, pref_key::AdditionalRawExts);
  // A text shorter than two characters counts as unset. Each part goes to the front, so "*.aaa
  // *.bbb" leaves "*.bbb" first.
  if (addRaw.size() >= 2)
    for (const QString& part : splitBlanks(addRaw)) t.rawMasks.prepend(part.toLower());
  const QString listExts = textPref(prefs, pref_key::FileListExtensions);
  if (listExts.size() >= 2) t.fileListMasks = splitBlanks(listExts);
  // The setting decides which list gets "*.jpg"; "*.jpeg" is standalone either way.
  if (intPref(prefs, pref_key::JoinRawAndJpeg) > 0)
    t.pairingJpegMasks << QStringLiteral("*.jpg");
  else
    t.standaloneMasks << QStringLiteral("*.jpg");
  t.standaloneMasks << QStringLiteral("*.jpeg");
  if (intPref(prefs, pref_key::PNGSupport) > 0) t.standaloneMasks << QStringLiteral("*.png");
  if (intPref(prefs, pref_key::HEICSupport) > 0) {
    // Blanks, semicolons and commas all separate, and empty parts are dropped, so "*.heic; *.heif"
    // gives two masks.
    static const QRegularExpression separators(QStringLiteral("\\s|;|,"));
    t.heifMasks << textPref(prefs, pref_key::HEICExtensions).toLower().split(separators, Qt::SkipEmptyParts);
  }
  if (intPref(prefs, pref_key::TIFFSupport) > 0) addTiffMasks(t);
  const QString exclude = textPref(prefs, pref_key::ExcludeExtFromBrowsing);
  // Runs after all additions, so an exclusion also beats a mask that another setting has just
  // added.
  if (exclude.size() >= 2) excludeMasks(t, exclude);
  t.reindex();
  t.rebuildCaches();
  return t;
}

QMap<QString, QStringList> parseAdditionalExtensions(const QString& text) {
  QMap<QString, QStringList> table;
  for (const QString& item : splitBlanks(text)) {
    const QStringList parts = item.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (parts.size() != 2) continue;
    const QString& a = parts[0];
    const QString& b = parts[1];
    if (a.startsWith(QLatin1Char('.')) || (b.startsWith(QLatin1Char('.')) && b.size() < 2)) continue;
    // Repeated keys collect their suffixes in order: "*+.dop *+acr" gives "*" the list ".dop",
    // "acr". The key is lower-cased, the suffix keeps its spelling.
    table[a.toLower()] << b;
  }
  return table;
}

namespace {

void expandInto(QStringList& out, const QStringList& entries, const QString& suffix) {
  for (const QString& e : entries) out << (e.startsWith(QLatin1Char('.')) ? suffix + e : e);
}

}  // namespace

QStringList file2additionalSuff(const QString& path, const QMap<QString, QStringList>& table) {
  QStringList out;
  if (table.isEmpty()) return out;
  const QString suffix = QFileInfo(path).suffix();
  // Entries for every file come before those of the image's own suffix; a suffix present in both
  // is returned twice.
  const auto all = table.constFind(QStringLiteral("*"));
  if (all != table.constEnd()) expandInto(out, all.value(), suffix);
  const auto own = table.constFind(suffix.toLower());
  if (own != table.constEnd()) expandInto(out, own.value(), suffix);
  return out;
}
