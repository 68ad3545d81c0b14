#pragma once
// The shown file and its folder as the window follows them: the current file
// and folder, the no-file and unsupported-image states, the EXIF panel's
// feed, the XMP values of the current file, the messages over the thumbnail
// area and the view position kept across a reload.
#include <QModelIndex>
#include <QObject>
#include <QString>

class KMO_WindowPrivate;
struct XMPData;

class KMO_ShownFile {
 public:
  explicit KMO_ShownFile(KMO_WindowPrivate& state);
  KMO_ShownFile(const KMO_ShownFile&) = delete;
  KMO_ShownFile& operator=(const KMO_ShownFile&) = delete;

  // Wall-clock start of the current opening (ms since the epoch).
  qint64& openingTimeStamp() const;
  // The image index remembered from the last run (-1 none).
  int& rememberedImageIndex() const;

  // The shown file and its folder (kept in the opening road's state); empty
  // while no file is shown.
  QString currentFilePath() const;
  QString currentFolderPath() const;
  // The folder becomes the tree's current one; outside subfolder and
  // fixed-list browsing the undo stack follows it.
  void setCurrentFolder(const QString& folder);
  // The file becomes the current one and the active thumbnail; a file in
  // another folder also changes the process's working folder. An empty
  // path leaves no current file.
  void setCurrentFile(const QString& path, unsigned flags);
  // The no-file state: panels cleared, single-image controls disabled,
  // names emptied unless `keepActive`. Nothing before the interface is up.
  void noFile(int mode, bool keepActive);
  void unsupportedImage(QString message, QString detail);
  // The EXIF panel's rows for the shown file, or an empty panel; a file's
  // metadata is asked of the metadata decoder, which the panel waits for.
  void updateExif(const QString& path, const QString& pairedPath);
  void requestExifOf(const QString& file);
  // The EXIF panel again for the shown file (or the grid's selected file
  // while the grid reads no raw data), once its metadata may have arrived.
  void timedUpdateExif();
  void clearExifDisplay();
  // The message over the thumbnail area, and over the filmstrip when it
  // fits there.
  void setMessageText(const QString& html);
  void disableMessage();
  // Shows the feedback overlay, its text set beforehand, over the grid or
  // the image for `ms` milliseconds.
  void runVisualFeedback(int ms);
  void rememberViewPosition();
  void restoreViewPosition();
  // The XMP values of the current file, or in the grid of its active file.
  void setXMPFromGrid();
  void initXMPValues(int rating, int label, int rotation, const QString& title, const QString& description);
  XMPData getXMPIntermediate(const QModelIndex& index, const QString& path);
  bool isRaw(const QString& path, int mode);

 private:
  // Installs the watch of `folder` once the primary view has shown its next
  // frame, if `folder` is still the current one then.
  void watchFolderAfterNextFrame(const QString& folder);

  KMO_WindowPrivate* const d;
  QMetaObject::Connection pendingWatch_;
  // The receiver of the queued watch calls: with it go the connection and
  // any call still queued.
  QObject watchContext_;
};
