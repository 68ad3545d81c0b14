#pragma once
// What the opening feature offers the other features: its road (whose
// opening takes a file by its path), opening a row of the displayed list,
// the start-up folder or a recent folder, paging on, the filmstrip's
// prefetch, the empty list that unloads the shown folder, the drive type of
// a path's volume, the image caches' clearing and busy decodes, and the
// benchmark settings and drop record the start-up and closing use. The
// opening controller implements it.
#include <QString>
#include <QtGlobal>

class KMO_OpeningRoad;

class kmo_image_service {
 public:
  // The opening road of the main view; null before it is made and once
  // it has been let go at closing.
  virtual KMO_OpeningRoad* road() const = 0;
  // Opens the file of a row of the displayed list; the caller holds the
  // image-processing lock, which is passed on or released.
  virtual void goToFileByIndex(int row, int dir) = 0;
  // The "NextFile" command.
  virtual void nextFile() = 0;
  // The folder the start-up opens, and a folder of the recent-folders
  // list. A file opened by its path goes to the road's opening
  // (KMO_OpenByPath).
  virtual void openStartupFolder(const QString& path) = 0;
  virtual void openRecentFolder(const QString& path) = 0;
  // The filmstrip's visible rows changed; `doPrefetch` starts the
  // neighbours' prefetch.
  virtual void filmstripViewChanged(bool doPrefetch) = 0;
  // Hands the road an empty list, as for a folder without files: the shown
  // list and the views empty.
  virtual void clearFileList() = 0;
  // The drive type of a path's volume (KMO_DriveType).
  virtual int volumeType(const QString& path) = 0;
  // The raw and JPEG caches drop what they hold of a volume or folder; the
  // JPEG cache drops everything. Both run on threads of their own, so the
  // requests are queued.
  virtual void clearCachesForVolume(const QString& volume) = 0;
  virtual void clearJpegCache() = 0;
  // The raw decodes and JPEG reads the caches are running now.
  virtual int busyDecodes() = 0;

  // The views' GPU processing on or off.
  virtual void setGPURendering(bool on) = 0;

  // The filmstrip's visible rows are looked at again `ms` from now, with
  // or without the neighbours' prefetch; dropped if the window closes first.
  virtual void refreshFilmstripViewLater(int ms, bool doPrefetch) = 0;
  // The shown row and the list's length changed (-1: none).
  virtual void positionChanged(int row, int count) = 0;
  // How many files the prefetch may read at once from the shown folder's volume.
  virtual void setPrefetchVolumeCap(int cap) = 0;
  // The benchmark run's settings word, stored at close and restored at start.
  virtual quint32 benchmarkSettings() const = 0;
  virtual void restoreBenchmarkSettings(quint32 settings) = 0;
  // Whether a folder was dropped on the window or a file requested by its
  // path since start.
  virtual bool folderOpenedSinceStart() const = 0;

 protected:
  ~kmo_image_service() = default;
};
