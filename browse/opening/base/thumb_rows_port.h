#pragma once
// The rows of the thumbnail list as the filmstrip code sees them: the
// displayed (filtered) list of the thumbnail model.
#include <QList>
#include <QPoint>
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_ThumbRowsPort {
 public:
  virtual ~KMO_ThumbRowsPort() = default;
  virtual int rowCount() const = 0;
  // The files of the inclusive row range range.x()..range.y(), clamped to
  // the list; with `all` false only those whose metadata record is missing
  // or carries none of the bits of `mask`; with `reversed` in reverse row
  // order.
  virtual QList<DualFileInfo> filesOfRows(QPoint range, bool all, unsigned mask, bool reversed) const = 0;
  // The main path of a row; empty for a row outside the list.
  virtual QString pathOfRow(int row) const = 0;
  // The row of a main or paired path in any letter case; -1 when the path
  // is empty or not listed.
  virtual int rowOfPath(const QString& path) const = 0;
};
