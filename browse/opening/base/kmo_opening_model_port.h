#pragma once
// The thumbnail model and its controller as the opening entries see them:
// where a path lies in the displayed and in the complete list, the
// thumbnail display's request queue and the filmstrip's current row.
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_OpeningModelPort {
 public:
  virtual ~KMO_OpeningModelPort() = default;
  // The displayed (filtered) row of a path, any letter case; -1 when the
  // path is not shown.
  virtual int indexOfPath(const QString& path) = 0;
  // The displayed entry of a path, any letter case; an entry without a
  // path when the file is not shown.
  virtual DualFileInfo fileInfoByPath(const QString& path) = 0;
  // The entry of a path in the complete list, filtered-out files included;
  // an entry without a path when the file is not listed.
  virtual DualFileInfo fileDataForPath(const QString& path) = 0;
  // Empties the thumbnail display's request queue.
  virtual void clearFiles() = 0;
  // The filmstrip view's current row, -1 when none.
  virtual int filmstripCurrentRow() = 0;
  // Makes a row current and selected in the filmstrip view; the
  // filmstrip's own activation of the row then opens its file.
  virtual void selectFilmstripRow(int row) = 0;
};
