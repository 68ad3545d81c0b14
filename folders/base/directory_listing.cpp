/*
 * Filters and sorts the entries of a folder listing in place and words their sizes. The natural
 * comparisons share one collator and differ only in the sign they test, while the reverse locale
 * order bypasses it.
 */
#include "folders/base/directory_listing.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

#include "folders/base/kmo_collator.h"

namespace {

// One collator for every directory listing, made with the default locale of
// the program's start.
const KMO_Collator listingCollator;

int naturalCompare(const QFileInfo& a, const QFileInfo& b) {
  return listingCollator.compareAN(a.fileName(), b.fileName(), true);
}

// Looks the text up in the context of Qt's own QFileSystemModel, so Qt's translations of these
// size texts apply.
QString tr(const char* text) { return QCoreApplication::translate("QFileSystemModel", text); }

}  // namespace

bool compareFilesLessThan(const QFileInfo& a, const QFileInfo& b) { return naturalCompare(a, b) < 0; }

bool compareFilesLargerThan(const QFileInfo& a, const QFileInfo& b) { return naturalCompare(a, b) > 0; }

bool compareAlphaFilesLargerThan(const QFileInfo& a, const QFileInfo& b) {
  return QString::localeAwareCompare(a.fileName(), b.fileName()) > 0;
}

void applyDisableFilters(QFileInfoList& list, const QList<QRegularExpression>& filters) {
  if (filters.isEmpty()) return;
  // Walks from the end, so removing an entry doesn't shift the ones still to be tested.
  for (int i = list.size() - 1; i >= 0; --i) {
    const QString path = list.at(i).filePath();
    for (const QRegularExpression& re : filters)
      if (re.match(path).hasMatch()) {
        list.removeAt(i);
        // The entry is gone at this point; testing further filters could remove its neighbour at
        // the same index.
        break;
      }
  }
}

void orderListing(QFileInfoList& list, bool naturalSort, bool reverseSort) {
  if (naturalSort)
    std::stable_sort(list.begin(), list.end(), reverseSort ? compareFilesLargerThan : compareFilesLessThan);
  else if (reverseSort)
    std::stable_sort(list.begin(), list.end(), compareAlphaFilesLargerThan);
}

// Units are tried from the largest down. 1572864 bytes is at least one MB and gives 1.5 MB with
// one decimal in an English locale; 1536 bytes falls through to the last line, where integer
// division gives 1 KB.
QString sizeText(qint64 bytes) {
  constexpr qint64 kb = 1024, mb = kb * 1024, gb = mb * 1024, tb = gb * 1024;
  const QLocale locale;
  if (bytes >= tb) return tr("%1 TB").arg(locale.toString(double(bytes) / tb, 'f', 3));
  if (bytes >= gb) return tr("%1 GB").arg(locale.toString(double(bytes) / gb, 'f', 2));
  if (bytes >= mb) return tr("%1 MB").arg(locale.toString(double(bytes) / mb, 'f', 1));
  if (bytes < kb) return tr("%1 byte(s)").arg(locale.toString(bytes));
  return tr("%1 KB").arg(locale.toString(bytes / kb));
}

QString sizeText(const QFileInfo& info) {
  if (info.isDir()) return QStringLiteral("--");
  return sizeText(info.size());
}
