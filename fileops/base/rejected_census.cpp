/*
 * Sorts file names into sets of base names by extension, then matches the sets with one another to
 * count groups such as a RAW file with its JPEG and XMP. A base name is removed from the JPEG and
 * XMP sets as soon as a group claims it, so the order of the matching loops decides the result.
 * The second function words the resulting census for the confirmation box.
 */
#include "fileops/base/rejected_census.h"

#include <QSet>
#include <QVector>

#include "vocab/ext_file_list_info.h"

namespace {

// The kind names by index; index 0 is never counted.
const char* const kKindNames[] = {"Unknown",
                                  "RAW file",
                                  "RAW+JPEG pair",
                                  "RAW+JPEG+XMP triplet",
                                  "RAW+XMP pair",
                                  "JPEG/TIFF/PNG+XMP pair",
                                  "JPEG/TIFF/PNG file",
                                  "Alone XMP file",
                                  "Other file"};
// classifyRejectedFiles uses the positions 1 to 8 as plain numbers, so reordering the names would
// mislabel the counts.
constexpr int kKinds = int(sizeof(kKindNames) / sizeof(kKindNames[0]));

}  // namespace

QMap<QString, int> classifyRejectedFiles(const QStringList& names, const extFileListInfo_t& tables) {
  QSet<QString> raw, joined, image, xmp, other;
  for (const QString& name : names) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
    const QString base = dot < 0 ? name : name.left(dot);
    // The listing's RAW patterns take the JPEG files too: the image sets
    // are asked first, so that a JPEG counts as a JPEG.
    if (tables.pairingJpegExt.contains(suffix))
      joined.insert(base.toLower());
    else if (tables.standaloneExt.contains(suffix))
      image.insert(base.toLower());
    else if (tables.rawExt.contains(suffix))
      raw.insert(base.toLower());
    else if (suffix.endsWith(QLatin1String("XMP")))
      xmp.insert(base.toLower());
    else
      other.insert(base);
  }
  QVector<int> counts(kKinds, 0);
  // remove() tells whether the base was present and claims it in one step. A base in raw, joined
  // and xmp counts once at index 3; left in joined, it would count again below as an image.
  for (const QString& base : raw) {
    if (xmp.remove(base))
      ++counts[joined.remove(base) ? 3 : 4];
    else
      ++counts[joined.remove(base) ? 2 : 1];
  }
  // Sees only what the RAW loop left. A base in both joined and image with one XMP counts once at
  // 5 and once at 6.
  for (const QSet<QString>* set : {&joined, &image})
    for (const QString& base : *set) ++counts[xmp.remove(base) ? 5 : 6];
  // Other files keep their letter case, and "notes.txt" and "notes.pdf" share one base and count
  // as 1.
  counts[8] = other.size();
  counts[7] = xmp.size();
  QMap<QString, int> census;
  for (int kind = 1; kind < kKinds; ++kind)
    if (counts[kind] > 0) census.insert(QString::fromLatin1(kKindNames[kind]), counts[kind]);
  return census;
}

kmo_clear_confirm_texts_t clearRejectedConfirmTexts(const QMap<QString, int>& census, int total,
                                                    const QString& folder) {
  kmo_clear_confirm_texts_t texts;
  // The total counts files while the census counts groups, so one RAW+JPEG pair can stand beside a
  // total of 2.
  texts.text = QStringLiteral("You're going to <b><font color=red>remove %1 file(s)</font></b>").arg(total);
  QString part;
  if (census.size() == 1) {
    const int count = census.first();
    part = QStringLiteral("(%1 %2%3)<p>")
               .arg(count)
               .arg(census.firstKey(), count >= 2 ? QStringLiteral("s") : QString());
  } else if (census.size() > 1) {
    QStringList items;
    for (auto it = census.cbegin(); it != census.cend(); ++it)
      items << QStringLiteral("<li>%1 %2%3</li>")
                   .arg(it.value())
                   .arg(it.key(), it.value() > 1 ? QStringLiteral("s") : QString());
    part = QStringLiteral("Including: <ul>%1</ul><p>").arg(items.join(QLatin1Char(' ')));
  }
  texts.informative =
      QStringLiteral(
          "%1 From folder<p><b>%2</b><p>This operation can not be undone, files will be deleted forever.")
          .arg(part, folder);
  return texts;
}
