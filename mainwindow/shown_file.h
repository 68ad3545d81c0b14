#pragma once
// The shown file and its folder as the window follows them: the current file
// and folder, the no-file and unsupported-image states, the EXIF panel's
// feed, the XMP values of the current file, the messages over the thumbnail
// area and the view position kept across a reload.
#include "mainwindow/kmo_mainwindow.h"

class KMO_MainWindowPrivate;

class KMO_ShownFile {
 public:
  KMO_ShownFile(KMO_MainWindow& window, KMO_MainWindowPrivate& state);

  // Wall-clock start of the current opening (ms since the epoch).
  qint64& openingTimeStamp() const;
  // The image index remembered from the last run (-1 none).
  int& rememberedImageIndex() const;
  // ---- The current file, its panels, status texts and controls ----
  QString currentFilePath() const;
  QString currentFolderPath() const;
  void setCurrentFolder(const QString& folder);
  void setCurrentFile(const QString& path, unsigned flags);
  void noFile(int mode, bool keepActive);
  void unsupportedImage(QString message, QString detail);
  void updateExif(const QString& path, const QString& pairedPath);
  void clearExifDisplay();
  void setMessageText(const QString& html);
  void disableMessage();
  void runVisualFeedback(int ms);
  void rememberViewPosition();
  void restoreViewPosition();
  void setXMPFromGrid();
  void initXMPValues(int rating, int label, int rotation, const QString& title, const QString& description);
  XMPData getXMPIntermediate(const QModelIndex& index, const QString& path);
  bool isRaw(const QString& path, int mode);
  void requestExifOf(const QString& file);

 private:
  KMO_MainWindow* const q;
  KMO_MainWindowPrivate* const d;
};
