#pragma once
// Which file each image window shows: the path and drag picture of the
// file of the primary window (-1) or of secondary window 0, 1 or 2, as the
// views need them to drag a file out, and the clean-up that empties
// secondary windows whose files have left the file list. It answers the
// views' questions about drags over the main window's host.
#include <QPixmap>
#include <QString>
#include <QVariant>

#include "views/view_window_port.h"

// The main window's state the answers come from.
class KMO_WindowFilesHost {
 public:
  virtual ~KMO_WindowFilesHost() = default;
  // Whether the main window has finished its start-up and is not closing.
  virtual bool startupFinished() const = 0;
  // The file of the primary window; empty when none is open.
  virtual QString currentFile() const = 0;
  // Whether the thumbnail grid is shown without reading raw data, and the
  // file selected in it.
  virtual bool gridWithoutRawRead() const = 0;
  virtual QString selectedThumbnailFile() const = 0;
  // The file of secondary window 0..2 as its title bar holds it.
  virtual QString secondaryFile(int window) const = 0;
  // Whether a path is a row of the thumbnail list, and its drag picture
  // (the second thumbnail) as the list answers it; invalid when not listed.
  virtual bool listed(const QString& path) const = 0;
  virtual QVariant dragPicture(const QString& path) const = 0;
  // Empties secondary window 0..2.
  virtual void clearSubwindow(int window) = 0;
  // Turns a file-reference URL into a plain file URL.
  virtual void patchUrl(QUrl& url) = 0;
};

class KMO_WindowFiles : public KMO_ViewWindowPort {
 public:
  explicit KMO_WindowFiles(KMO_WindowFilesHost& host) : host_(host) {}

  // KMO_ViewWindowPort
  bool dragSourceReady() const override { return host_.startupFinished(); }
  QString dragFilename(int window) override;
  QPixmap dragFilenameIcon(int window) override;
  void patchUrl(QUrl& url) override { host_.patchUrl(url); }

  // Empties every secondary window, shown or hidden, whose file is no
  // longer in the thumbnail list.
  void checkMultiwindowFiles();

 private:
  KMO_WindowFilesHost& host_;
};
