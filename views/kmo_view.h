#pragma once
// KMO_View: the image view of every image window. Mouse buttons and wheel
// directions are looked up in the shortcut registry; six mouse actions are
// carried out here (context menu, hand drag, quick zoom and drag, panning,
// quick zoom and pan, white-balance pick), every other bound id goes to the
// main window by name. Keys let the main window's shortcuts win over the
// view's own arrow-key scrolling and pass navigation keys on. Dropped files
// and folders are handed on, and the shown file can be dragged out. Handlers
// live in files by topic: kmo_view_mouse.cpp, kmo_view_keys.cpp,
// kmo_view_drop.cpp.
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <functional>

#include "views/base/quick_zoom.h"
#include "views/kmo_view_base.h"

class KMO_Shortcuts;
class KMO_ViewWindowPort;
class QAction;
class QDrag;

class KMO_View : public KMO_View_Base {
  Q_OBJECT
 public:
  KMO_View(KMO_Shortcuts* shortcuts, KMO_Prefs* prefs, QWidget* parent = nullptr);

  // Starts a quick zoom to view scale `zoom`, centred on the clicked point
  // when `atMouse`.
  void mousezoom_internal(QMouseEvent* e, float zoom, bool atMouse);
  // One step of panning: the pointer's place in the view maps linearly onto
  // the image.
  void do_panning(QPoint p);
  // The special keys become the portable texts of the actions' shortcuts.
  void setSpecialKeys(const QMap<QString, QAction*>& actions);
  // The drag of the shown file out of the window, made ready to run: one
  // local-file URL and the file's picture; null when the window shows no
  // file or no main window is around (kmo_view_drop.cpp).
  QDrag* makeFileDrag();
  // Starts that drag once the pointer has moved from the drag start by more
  // than the system's drag distance; true when a drag ran.
  bool startFileDrag(QPoint position);
  // Runs a drag until it ends.
  static void runDrag(QDrag* drag);

  KMO_Shortcuts* shortcuts;                 // not owned
  int dragButton = 0;                       // button handed to the base class as a left press
  int quickZoomButton = 0;                  // button that started the last quick zoom
  int panButton = 0;                        // button that started panning
  bool panning = false;
  bool panWithinVisibleArea = false;
  QRectF visibleAreaAtPress;                // shown when a quick zoom and pan started
  KMO_WheelThrottle wheel;                  // wheel interval and last wheel action time
  bool rightClickContextMenu = false;       // plain right click bound to "FileContextMenu"
  QPoint dragStart{-1, -1};                 // where a file drag may start
  QSet<QString> specialKeys;                // portable texts of action shortcuts
  std::function<qint64()> clock;            // ms since the epoch
  KMO_ViewWindowPort* windowPort = nullptr;  // the main window around; not owned
  std::function<void(QDrag*)> execDrag = runDrag;

 signals:
  // A file dropped on the primary window; `fromInside` when the drag
  // started in this program.
  void ev_fileDropped(QString path, bool fromInside);
  void ev_fileDroppedtoSecondary(QString path, int window);
  void ev_folderDropped(QString path, int options);
  void ev_CustomWB(QPointF point);
  void ev_doubleclick();
  void ev_mouseclick(QString id, QPoint position);
  void ev_fileContextMenu(int window, const QPoint& globalPosition);
  void ev_KeyCaught(int key);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // The quick-zoom view scale for a value setting and its custom setting.
  float quickZoomScale(const char* valueKey, const char* customKey) const;
  // A left-button press or release at e's rounded positions, for the base
  // class's hand drag.
  void sendLeftToBase(QMouseEvent* e);
  // Runs the press of a bound id the view carries out; false when the id
  // goes to the main window.
  bool runViewAction(const QString& id, QMouseEvent* e, QPoint position);
};
