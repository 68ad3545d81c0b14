#pragma once
// The list view that shows the thumbnail model, as the filmstrip and as the
// thumbnail grid. It paints nothing itself (the cell delegate does) and
// changes no model data: it turns mouse, wheel and key input into signals.
// In its own check-mark mode the view keeps no selection and reads clicks
// and keys itself; in the standard mode Qt's extended selection runs
// through the shared selection model.
#include <QListView>
#include <QMap>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

class KMO_Filmstrip;
class KMO_Shortcuts;
class QAction;
class thumb_params_t;

// The key texts (native text form) of every shortcut of the action `name`;
// empty when the map has no such action.
QSet<QString> map2keys(QMap<QString, QAction*>& actions, const QString& name);

// The files a drag-out from `pressed` carries: only the pressed file with
// Alt held or when its row is not checked, otherwise the checked files that
// are displayed, in display order.
QStringList thumbDragPaths(const QModelIndex& pressed, bool altHeld);
// The drag image: the thumbnail scaled into 9h x 9h (h the font height),
// with a note of the other files when more than one is dragged.
QPixmap thumbDragImage(const QPixmap& thumbnail, int fontHeight, int fileCount);

class KMO_ThumbView : public QListView {
  Q_OBJECT

 public:
  KMO_ThumbView(thumb_params_t* params, KMO_Shortcuts* shortcuts, QWidget* parent);

  // Rebuilds the key sets from the named action map: the keys of the next
  // and previous file actions, of the mark-and-move actions and of every
  // action. Called again whenever the shortcuts change.
  void setSpecialKeys(QMap<QString, QAction*>& actions);
  // (first visible row, last visible row); (-1, -1) without rows in sight.
  QPoint _getVisibleRange();
  // Narrows the cell margin for a new thumbnail size and asks for a new layout.
  void shrinkMe();
  // Ends a drag or edit state left over from before the view was hidden.
  void clearInteractionState() { setState(NoState); }
  // A key another view did not use, handled as if pressed here.
  void forwardedKeyPress(QKeyEvent* event) { keyPressEvent(event); }
  // In the standard selection mode, moves the current file one step back or
  // forward as Shift with the left or right arrow key does here: the
  // selection runs from the anchor to the file arrived at. Without an open
  // delay, when the plain arrow is a next or previous file key, the step
  // pages instead, as that key does. The own check-mark mode is left as it is.
  void extendSelectionStep(bool forward);
  // Where a selection extended by Shift starts: the file the last move or
  // click that did not extend the selection made current.
  QModelIndex selectionAnchor() const { return selectionAnchor_; }

  KMO_Filmstrip* holder = nullptr;  // the filmstrip dock holding this view; null for the grid
  QSet<QString> nextFileKeys;
  QSet<QString> prevFileKeys;
  QSet<QString> selectNextKeys;
  QSet<QString> selectPrevKeys;
  QSet<QString> actionKeys;
  QSize checkIndicatorSize = QSize(-1, -1);  // sizes the check-mark hot spot
  QModelIndex dblClickIndex;
  QModelIndex clickIndex;
  QPoint pressPos = QPoint(0, 0);
  QModelIndex pressIndex;
  thumb_params_t* params = nullptr;
  QSize lastSize = QSize(-1, -1);
  bool ownSelectionMode = true;
  bool noOpenDelay = false;
  qint32 macDragOffset = 0;
  bool dragOutEnabled = true;
  KMO_Shortcuts* shortcuts = nullptr;
  // The main window's start-up marker, handed in when the main window is
  // the view's parent: drops are refused while it is 0 or less.
  const int* startupMarker = nullptr;

 signals:
  void ev_needResize();
  void panelScrolled(bool doPrefetch);
  void panelResized(int currentIndexRow);
  void ev_mouseclick(QString action, QPoint pos);
  void ev_fileDropped(QString path);
  void ev_folderDropped(QString path, int flags);
  void itemCheckChanged(QModelIndex index);
  void itemShiftClicked(QModelIndex index, bool invappend);
  void itemDCL(QModelIndex index);
  void itemCLK(QModelIndex index, bool urgent);
  void itemPrevSelect(QModelIndex index, bool urgent);
  void itemNextSelect(QModelIndex index, bool urgent);
  void fileContextMenuRequest(QModelIndex idx, QPoint globalpos);
  void nextFileFast();
  void prevFileFast();

 protected:
  void mousePressEvent(QMouseEvent* event) override;          // kmo_thumb_view_mouse.cpp
  void mouseReleaseEvent(QMouseEvent* event) override;        // kmo_thumb_view_mouse.cpp
  void mouseDoubleClickEvent(QMouseEvent* event) override;    // kmo_thumb_view_mouse.cpp
  void mouseMoveEvent(QMouseEvent* event) override;           // kmo_thumb_view_drag.cpp
  void wheelEvent(QWheelEvent* event) override;               // kmo_thumb_view_range.cpp
  void keyPressEvent(QKeyEvent* event) override;              // kmo_thumb_view_keys.cpp
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;       // kmo_thumb_view_drag.cpp
  void dragMoveEvent(QDragMoveEvent* event) override;         // kmo_thumb_view_drag.cpp
  void dropEvent(QDropEvent* event) override;                 // kmo_thumb_view_drag.cpp
  void keyboardSearch(const QString& search) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  // Moves the anchor along with every change that does not extend the
  // selection (kmo_thumb_view_keys.cpp).
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void ownModeKeyPress(QKeyEvent* event);
  void standardModeKeyPress(QKeyEvent* event);
  // Without an open delay: emits the fast page the key stands for; true then.
  bool pageFastByKey(int key, Qt::KeyboardModifiers modifiers);
  void ownModeMousePress(QMouseEvent* event);
  void ownModeMouseRelease(QMouseEvent* event);
  // Emits ev_mouseclick when the press is bound to an action; true then.
  bool emitBoundMouseAction(QMouseEvent* event);
  void startDragOut();
  bool lacksListModel() const;

  // While one lives, changes of the current file extend the selection and
  // leave every view's anchor where it is. The views share one selection.
  class ExtendingMove {
   public:
    explicit ExtendingMove(bool extending) : extending_(extending) { extendingMoves += extending_ ? 1 : 0; }
    ~ExtendingMove() { extendingMoves -= extending_ ? 1 : 0; }
    ExtendingMove(const ExtendingMove&) = delete;
    ExtendingMove& operator=(const ExtendingMove&) = delete;

   private:
    bool extending_;
  };
  static int extendingMoves;
  QPersistentModelIndex selectionAnchor_;
};
