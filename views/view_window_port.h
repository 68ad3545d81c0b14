#pragma once
// What the image views ask of the main window around them when files are
// dragged out of a window or dropped onto one.
#include <QPixmap>
#include <QString>

class QUrl;

class KMO_ViewWindowPort {
 public:
  virtual ~KMO_ViewWindowPort() = default;
  // Whether the main window has finished its start-up and is not closing.
  virtual bool dragSourceReady() const = 0;
  // The file shown in a window (-1 primary, 0..2 secondary) and its drag
  // picture; empty when the window shows none.
  virtual QString dragFilename(int window) = 0;
  virtual QPixmap dragFilenameIcon(int window) = 0;
  // Turns a dropped file-reference URL into a plain file URL.
  virtual void patchUrl(QUrl& url) = 0;
};
