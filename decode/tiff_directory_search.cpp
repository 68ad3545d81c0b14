#include "decode/tiff_directory_search.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxMainDirectories = 34;
constexpr int kSubDirectoryBudget = 20;

std::vector<quint64> subIFDOffsets(TIFF* tif) {
  quint16 count = 0;
  quint64* offsets = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_SUBIFD, &count, &offsets) || !offsets) return {};
  return std::vector<quint64>(offsets, offsets + count);
}

// Walks the chains headed by `offsets`; false once the budget is spent.
bool searchChains(TIFF* tif, const std::vector<quint64>& offsets, const QSize& target, qint32 directory,
                  IFDData_fit& best, TIFF_Format_Info_t& format, quint32 flags, int& budget) {
  for (quint64 head : offsets) {
    TIFFSetSubDirectory(tif, head);
    quint16 chainIndex = 0;
    for (;;) {
      doFit(target, ifdsize(tif, format, flags), directory, best, head, chainIndex);
      if (budget > kSubDirectoryBudget) return false;
      budget++;
      chainIndex++;
      if (!TIFFReadDirectory(tif)) break;
    }
    if (budget > kSubDirectoryBudget) return false;
    budget++;
  }
  return true;
}

}  // namespace

QSize ifdsize(TIFF* tif, TIFF_Format_Info_t& format, quint32 flags) {
  if (!checkTIFFFormat(tif, format, flags)) return QSize(-1, -1);
  quint32 width = 0, height = 0;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    return QSize(-1, -1);
  // Sides beyond the signed range cannot be held anyway.
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return QSize(-1, -1);
  return QSize(int(width), int(height));
}

void doFit(const QSize& target, const QSize& candidate, qint32 directory, IFDData_fit& best, quint64 subIFDOffset,
           quint16 chainIndex) {
  if (candidate.width() <= 0 || candidate.height() <= 0) return;
  bool take;
  if (best.directory < 0) take = true;
  else if (target.width() > 0 && target.height() > 0)
    take = candidate.width() >= target.width() && candidate.height() >= target.height() &&
           candidate.width() < best.size.width() && candidate.height() < best.size.height();
  else
    take = candidate.width() > best.size.width() && candidate.height() > best.size.height();
  if (!take) return;
  best.size = candidate;
  best.directory = directory;
  best.subIFDOffset = subIFDOffset;
  best.chainIndex = chainIndex;
}

IFDData_fit findGoodSubIFD(TIFF* tif, const QSize& target, bool firstOnly, TIFF_Format_Info_t& format,
                           quint32 flags) {
  IFDData_fit found;
  if (!tif) return found;
  qint32 n = 0;
  QSize mainSize;
  for (;; n++) {
    mainSize = ifdsize(tif, format, flags);
    if (mainSize.width() > 0 && mainSize.height() > 0) break;
    if (n + 1 >= kMaxMainDirectories || !TIFFReadDirectory(tif)) return IFDData_fit();
  }
  found.size = mainSize;
  found.directory = n;
  if (firstOnly) return found;

  if (!TIFFSetDirectory(tif, tdir_t(n))) return found;
  // A sub-directory already walked (a directory that lists itself, or a
  // loop of them) is not read again: each read of a hostile directory may
  // cost the library megabytes of strip tables.
  std::vector<quint64> walked;
  auto unwalked = [&walked](std::vector<quint64> offsets) {
    const auto seen = [&](quint64 o) { return std::find(walked.begin(), walked.end(), o) != walked.end(); };
    offsets.erase(std::remove_if(offsets.begin(), offsets.end(), seen), offsets.end());
    walked.insert(walked.end(), offsets.begin(), offsets.end());
    return offsets;
  };
  std::vector<quint64> offsets = unwalked(subIFDOffsets(tif));
  int budget = 0;
  while (!offsets.empty()) {
    if (!searchChains(tif, offsets, target, n, found, format, flags, budget)) break;
    // The last directory read may list sub-directories of its own.
    offsets = unwalked(subIFDOffsets(tif));
  }
  // The format record describes the chosen directory again once the caller
  // makes it current and checks it.
  return found;
}
