#pragma once
// The thumbnail controller and its two views as the filmstrip code uses
// them. Rows are rows of the displayed list; -1 stands for no row.
#include <QRect>
#include <QSize>
#include <QString>

// The views a scroll applies to: 0 both.
enum : unsigned {
  KMO_TV_FILMSTRIP = 0x1,
  KMO_TV_GRID = 0x2,
};

class KMO_ThumbControllerPort {
 public:
  virtual ~KMO_ThumbControllerPort() = default;

  // The visible rows of both views: left..right of the filmstrip, top..bottom
  // of the grid; a hidden view gives -2 for both of its values.
  virtual QRect visibleRange() const = 0;
  // The row of the current file, -1 when there is none.
  virtual int activeRow() const = 0;
  // Files activated in the views and not yet opened are waiting.
  virtual bool openRequestsQueued() const = 0;
  virtual bool isStandardSelectionMode() const = 0;

  // Sizes in pixels: one cell of each view, the filmstrip view, the width
  // of the grid view and of the filmstrip's vertical scroll bar.
  virtual QSize filmstripCellSize() const = 0;
  virtual QSize gridCellSize() const = 0;
  virtual QSize filmstripViewSize() const = 0;
  virtual int gridViewWidth() const = 0;
  virtual int filmstripScrollBarWidth() const = 0;
  // The rectangle of a row in the filmstrip view's coordinates.
  virtual QRect filmstripItemRect(int row) const = 0;

  // Scrolls the chosen views so that the row sits in the centre, without
  // changing the current file.
  virtual void scrollToCentre(int row, unsigned views) = 0;
  // Scrolls the grid view just far enough to show the row.
  virtual void ensureGridRowVisible(int row) = 0;
  virtual void blockThumbSignals(bool block) = 0;
  virtual void thumbIndexChanged(int row, bool urgent) = 0;
  virtual void moveToFileByIndex(bool selectInView, int row, bool fast, bool urgent) = 0;
  virtual void setFileActivationState(const QString& path, int state, bool setViewCurrent) = 0;
  // How many thumbnails the last request pass asked for.
  virtual void setThumbnailsRequested(int count) = 0;
};
