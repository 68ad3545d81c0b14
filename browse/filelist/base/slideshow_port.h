#pragma once
// What the slideshow needs of the main window: the thumbnail list, the
// parameter dialog, the settings, the feedback overlay and paging.
#include <QModelIndex>
#include <QString>

class QAbstractItemModel;

class KMO_SlideshowPort {
 public:
  virtual ~KMO_SlideshowPort() = default;

  // The thumbnail list (file path under role 256) and its current index in
  // the filmstrip; null or invalid when there is none.
  virtual QAbstractItemModel* thumbModel() = 0;
  virtual QModelIndex filmstripIndex() = 0;
  // The file on screen, and its index in the thumbnail list.
  virtual QString currentFile() = 0;
  virtual QModelIndex indexOfPath(const QString& path) = 0;

  // The group "LastUsed".
  virtual int lastUsedInt(const QString& key, int def) = 0;
  virtual void storeLastUsedInt(const QString& key, int value) = 0;
  // Runs the parameter dialog filled with the three values; on acceptance
  // they hold the dialog's answer.
  virtual bool askParams(int& direction, int& fileLimit, int& delayMs) = 0;

  virtual void showFeedback(const QString& text, int ms) = 0;
  virtual void turnHotfolderOff(bool onlyIfActive) = 0;
  // Connects (or disconnects) the timeline's frames to the stepping.
  virtual void attachTimeline(bool on) = 0;
  // Whether an opening (a display, or a box about the file it shows) holds
  // the image-processing lock.
  virtual bool processingBusy() = 0;
  // Takes the lock and opens the row; the opening road passes the lock on
  // or releases it.
  virtual void goToFileByIndex(int row, int direction) = 0;
};
