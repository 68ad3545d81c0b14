#pragma once
// The hot-folder worker: lives on a thread of its own and reports the image
// files that arrive in the watched folder.
#include <QObject>
#include <QString>

#include "browse/filelist/base/dual_file_info.h"

class KMO_Hotfolder_thread : public QObject {
  Q_OBJECT

 public:
  explicit KMO_Hotfolder_thread(QObject* parent = nullptr);

  // The watched folder; empty while nothing is watched.
  QString folder;
  DualFileInfoList knownFiles;

 signals:
  // The first listing is done (`f` empty: nothing is watched).
  void folderInited(const QString& f, quint64 tm);
  void newFileFound(const DualFileInfoList& files);
  void noRefresh();
  void fileWaiting();

 public slots:
  void stop();
};
