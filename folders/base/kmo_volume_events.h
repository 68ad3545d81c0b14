#pragma once
// The main window's reactions to volumes coming and going: opening a folder
// on an arrived removable medium, dropping what is held from departed
// volumes, ejecting on the user's request and reporting a failed eject.
// The window answers through KMO_VolumeEventsPort; everything runs on the
// GUI thread.
#include <QString>
#include <QStringList>

#include "folders/base/kmo_mountinfo.h"
#include "vocab/pref_key_t.h"

class KMO_VolumeEventsPort {
 public:
  virtual ~KMO_VolumeEventsPort() = default;
  // 1 once the start-up has finished, below 1 before it and while closing.
  virtual int runState() = 0;
  virtual int intPref(const pref_key_t& key) = 0;
  virtual QString stringPref(const pref_key_t& key) = 0;
  virtual QString currentFile() = 0;
  virtual QString currentFolder() = 0;
  virtual QString requestedFolder() = 0;
  // The question "Automated folder open" about opening `folder` of the
  // volume; true for Ok.
  virtual bool askOpen(const QString& volume, const QString& folder, const QString& extra) = 0;
  virtual void openWithSubfolders(const QString& folder, int levels) = 0;
  // Marks the folder in the folder tree, then opens it.
  virtual void markAndOpenFolder(const QString& folder) = 0;
  virtual void unloadImage(bool clearTreeMonitor) = 0;
  virtual void clearMetadataForVolume(const QString& volume) = 0;
  // The folder tree's monitor (when the tree runs) drops its watches inside
  // the volume.
  virtual void clearTreeMonitorForFolder(const QString& volume) = 0;
  virtual void collapseTree() = 0;
  virtual void refreshTree() = 0;
  // The image caches and the metadata cache drop what they hold of it.
  virtual void clearCacheForVolume(const QString& volume) = 0;
  virtual void clearProcessingLocks() = 0;
  // The file an opening under way waits for from the image caches; empty
  // while no opening holds the processing lock.
  virtual QString openingFile() = 0;
  // Asks the folder tree to eject; a failure comes back to ejectFailed.
  virtual void unmount(const QString& volume, const QString& fileToReopen) = 0;
  virtual bool hasTree() = 0;
  virtual void showEjectError(const QString& volume, const QString& message) = 0;
  virtual void openFile(const QString& path) = 0;
  virtual QString homeDir() = 0;
  virtual QString processCurrentDir() = 0;
  virtual void setProcessCurrentDir(const QString& folder) = 0;
  virtual void log(const QString& line) = 0;
};

class KMO_VolumeEvents {
 public:
  explicit KMO_VolumeEvents(KMO_VolumeEventsPort& port) : port_(port) {}

  void drivesMounted(const KMO_MountList& mounts);
  void drivesUnmounted(const QStringList& volumes);
  void doUnmount(const QString& volume);
  void unmountErrorHandler(const QString& volume, const QString& message, const QString& fileToReopen);

 private:
  // Asks unless "RemovableMediaWarn" is below 1.
  bool ask(const QString& volume, const QString& folder, const QString& extra);

  KMO_VolumeEventsPort& port_;
};
