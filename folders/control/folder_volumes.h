#pragma once
// Volumes coming and going: a folder opened on an arrived removable medium,
// what is held of a departed volume dropped, the eject command with its
// errors, and unloading the shown image (the "UnloadFile" command and the
// volume events' request). It is the port the widget-free volume events
// work through.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "folders/base/kmo_mountinfo.h"
#include "folders/base/kmo_volume_events.h"
#include "folders/control/folders_shared.h"

struct KMO_InstalledVolumeInfo;

class KMO_FolderVolumes : public QObject, public KMO_VolumeEventsPort, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  explicit KMO_FolderVolumes(const KMO_FoldersShared& shared);

  // Every mounted volume in the volume system's order, with the kind of
  // drive that volumeType gives for it; the per-volume settings table of
  // the preferences is filled from it each time the dialog opens.
  QList<KMO_InstalledVolumeInfo> systemVolumes();

 public slots:
  // The folder panel's reports and requests.
  void drivesUnmounted(const QStringList& paths);
  void drivesMounted(const QList<KMO_MountInfo>& mounts);
  void doUnmount(const QString& path);
  void unmountErrorHandler(const QString& path, int code, const QString& message, const QString& details);
  // The "UnloadFile" command: the shown image, its list and the caches'
  // work are unloaded, the folder tree's watches with them.
  void unloadImage();

 private:
  int runState() override;
  int intPref(const pref_key_t& key) override;
  QString stringPref(const pref_key_t& key) override;
  QString currentFile() override;
  QString currentFolder() override;
  QString requestedFolder() override;
  bool askOpen(const QString& volume, const QString& folder, const QString& extra) override;
  void openWithSubfolders(const QString& folder, int levels) override;
  void markAndOpenFolder(const QString& folder) override;
  void unloadImage(bool clearTreeMonitor) override;
  void clearMetadataForVolume(const QString& volume) override;
  void clearTreeMonitorForFolder(const QString& volume) override;
  void collapseTree() override;
  void refreshTree() override;
  void clearCacheForVolume(const QString& volume) override;
  void clearProcessingLocks() override;
  QString openingFile() override;
  void unmount(const QString& volume, const QString& fileToReopen) override;
  bool hasTree() override;
  void showEjectError(const QString& volume, const QString& message) override;
  void openFile(const QString& path) override;
  QString homeDir() override;
  QString processCurrentDir() override;
  void setProcessCurrentDir(const QString& folder) override;
  void log(const QString& line) override;

  const KMO_FoldersShared& shared_;
  KMO_VolumeEvents volumes_{*this};
};
