#pragma once
// Running counts of the ratings, labels, titles and descriptions of the
// checked files.
#include <QHash>
#include <QSharedPointer>
#include <QString>

#include "thumbnails/base/selection_stats_same.h"

struct KMO_EXIFXMPItem;

enum : qint32 {
  SELSTAT_NOT_COMPUTED = 0,
  SELSTAT_INCOMPLETE = 1,
  SELSTAT_COMPLETE = 2,
};

struct KMO_SelectionStat {
  qint32 state = SELSTAT_NOT_COMPUTED;
  qint32 count = 0;
  QHash<int, int> ratings;
  QHash<int, int> labels;
  QHash<QString, int> titles;
  QHash<QString, int> descriptions;

  // Adds delta to the counts of the item's values; count follows the sign
  // of delta. A null item changes nothing.
  void change(QSharedPointer<KMO_EXIFXMPItem> item, int delta);
  // A batch command set a rating (flags & 0x2) and/or a label (flags & 0x4)
  // on `total` files; refused when that is not every counted file.
  bool setRatingLabel(int total, unsigned flags, int rating, int label);
  // The same for a title (flags & 0x80) and a description (flags & 0x100).
  bool setTitleDescr(int total, unsigned flags, const QString& title, const QString& description);
  // The common values, with the current file's added when asked.
  selectionStatsSame sameBits(bool addCurrent, QSharedPointer<KMO_EXIFXMPItem> current) const;
  void reset();
};

// Copies without the entries whose count is 0 or less.
QHash<int, int> sqHashI(const QHash<int, int>& hash);
QHash<QString, int> sqHashS(const QHash<QString, int>& hash);
