#include "browse/filelist/base/kmo_hotfolder_controller.h"

#include <QDebug>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimeLine>

#include "browse/filelist/base/kmo_hotfolder_thread.h"

KMO_Hotfolder_controller::KMO_Hotfolder_controller(QObject* parent)
    : QObject(parent), workerThread(new QThread), worker(new KMO_Hotfolder_thread) {
  registerFileListMetaTypes();
  worker->moveToThread(workerThread);
  workerThread->start(QThread::InheritPriority);
  ticker = new QTimeLine(1000, this);
  ticker->setEasingCurve(QEasingCurve::Linear);
  ticker->setFrameRange(0, 20);
  ticker->setLoopCount(0);
  watcher = new QFileSystemWatcher(this);
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, &KMO_Hotfolder_controller::fswturn);
  connect(worker, &KMO_Hotfolder_thread::fileWaiting, this, &KMO_Hotfolder_controller::fileWaiting,
          Qt::QueuedConnection);
  connect(worker, &KMO_Hotfolder_thread::newFileFound, this, &KMO_Hotfolder_controller::threadFileFound,
          Qt::QueuedConnection);
}

KMO_Hotfolder_controller::~KMO_Hotfolder_controller() {
  // Once its thread has ended the worker is touched by nobody else.
  workerThread->quit();
  workerThread->wait();
  delete worker;
  delete workerThread;
}

void KMO_Hotfolder_controller::stop() {
  active = 0;
  ticker->stop();
  const QStringList watched = watcher->directories() + watcher->files();
  if (!watched.isEmpty()) watcher->removePaths(watched);
}

void KMO_Hotfolder_controller::fswturn(const QString&) { ++changeCount; }

void KMO_Hotfolder_controller::fileWaiting() { ++changeCount; }

void KMO_Hotfolder_controller::threadFileFound(const DualFileInfoList& fi) {
  if (!fi.isEmpty()) qDebug() << "Hofolder file found" << fi.first().mainFile.filePath();
  emit hotfolder_openHotfolderFile(fi, 0);
}
