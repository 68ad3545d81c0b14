#pragma once
// An element of the QFileInfo sorts: the file with its sort keys, computed
// once per element rather than once per comparison.
#include <QFileInfo>
#include <QString>

struct fileSortKey {
  QString name;
  QString suffix;
  QFileInfo info;
};
