#include "folders/kmo_filesystemunfiltered.h"

// The plain model is the stock one, which Qt keeps only for compatibility.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
KMO_FileSystemUnfiltered::KMO_FileSystemUnfiltered(QObject* parent) : QDirModel(parent) {}
QT_WARNING_POP

bool KMO_FileSystemUnfiltered::hasChildren(const QModelIndex& parent) const { return QDirModel::hasChildren(parent); }
