/*
 * Fits a thumbnail view into a dock widget and reshapes it to the place it is docked: a single
 * row, wrapping cells at a side, or a free grid. The cell size drives the layout: setParams stores
 * it, has dockAreaChanged set the flow, scroll bars and size limits, and then lets narrowLeftDock
 * take up the slack. Resizing a floating strip moves its title bar, while showing, hiding and
 * closing are announced by signals.
 */
#include "thumbnails/kmo_filmstrip.h"

#include <QPersistentModelIndex>
#include <QTimer>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "thumbnails/kmo_thumb_view.h"

namespace {

constexpr int kNoLimit = 16777215;  // QWIDGETSIZE_MAX

}  // namespace

KMO_Filmstrip::KMO_Filmstrip(const QHash<QString, QString>& style, int scrollBarsHeight, const kmo_fontinfo_t& font,
                             KMO_ThumbView* view, QAction* action, QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(tr("Filmstrip"), style, font, Qt::AllDockWidgetAreas, true, action, parent, flags),
      scrollBarsHeight(scrollBarsHeight), view(view) {
  if (view)
    view->holder = this;
  titleLabel->setMinimumWidth(1);

  stack = new QStackedWidget(this);
  stack->setFocusPolicy(Qt::NoFocus);
  setWidget(stack);
  page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  stack->addWidget(page);
  if (view) {
    view->setViewMode(QListView::IconMode);
    view->setWrapping(false);
    view->setResizeMode(QListView::Adjust);
    view->setFrameShape(QFrame::NoFrame);
    layout->addWidget(view, 99);
  }
  if (sizeGrip)
    layout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
  messageLabel = new QLabel(this);
  messageLabel->setWordWrap(true);
  messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  stack->addWidget(messageLabel);
  if (QLayout* own = this->layout())
    own->setContentsMargins(0, 0, 0, 0);

  // Needs the stack, the view and the labels in place, since it runs dockAreaChanged. Passing the
  // current size leaves the width unchanged, so narrowLeftDock returns at once.
  setParams(cellSize);
  if (allowedAreas & (Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea))
    setLeftBar();
  else
    setTopBar();
}

KMO_Filmstrip::~KMO_Filmstrip() = default;

Qt::DockWidgetArea KMO_Filmstrip::currentArea() const {
  // Tested before the main window is asked, so a floating strip gets the free grid whatever area
  // it was docked in.
  if (isFloating())
    return Qt::NoDockWidgetArea;
  if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
    return window->dockWidgetArea(const_cast<KMO_Filmstrip*>(this));
  return Qt::NoDockWidgetArea;
}

void KMO_Filmstrip::switchOrientation(Qt::DockWidgetArea area, bool force) {
  KMO_DockWidget::switchOrientation(area, force);
}

// One row at a fixed height at the top or bottom, a column of wrapping
// cells at the sides, a free grid when floating.
void KMO_Filmstrip::dockAreaChanged(Qt::DockWidgetArea area) {
  const QModelIndex current = view ? view->currentIndex() : QModelIndex();
  const int w = cellSize.width();
  const int h = cellSize.height();
  if (area == Qt::BottomDockWidgetArea || area == Qt::TopDockWidgetArea) {
    titleLabel->setText(tr("Filmstrip"));
    if (!hasLeftBar())
      setLeftBar();
    if (view) {
      view->setFlow(QListView::LeftToRight);
      view->setWrapping(false);
      // Equal minimum and maximum lock the height to one row: with a scroll bar height of 15,
      // cells of 100 give 117 and cells of 130 give 151.
      const int height = h + scrollBarsHeight + 2 + (h > 120 ? 4 : 0);
      setMinimumHeight(height);
      setMaximumHeight(height);
      setMinimumWidth(0);
      setMaximumWidth(kNoLimit);
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
  } else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
    titleLabel->setText(tr("Filmstrip"));
    if (view) {
      view->setFlow(QListView::LeftToRight);
      view->setWrapping(true);
      // Both height limits are set anew here, as the row layout leaves them equal and would
      // otherwise keep the column at one row's height.
      setMinimumWidth(w + 20);
      setMinimumHeight(2 * h);
      setMaximumHeight(200 * h);
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
  } else {
    titleLabel->setText(tr("Thumbnails"));
    if (view) {
      view->setFlow(QListView::LeftToRight);
      view->setWrapping(true);
      setMinimumSize(0, 0);
      setMaximumSize(kNoLimit, kNoLimit);
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
  }
  KMO_DockWidget::dockAreaChanged(area);
  if (view && current.isValid()) {
    view->scrollTo(current, QAbstractItemView::EnsureVisible);
    // Once more after the new title bar and cell flow are laid out.
    const QPersistentModelIndex kept(current);
    // The persistent index follows its row if the model changes before the timer fires, and turns
    // invalid if the row is removed.
    QTimer::singleShot(0, view, [this, kept] {
      if (view && kept.isValid()) view->scrollTo(kept, QAbstractItemView::EnsureVisible);
    });
  }
}

void KMO_Filmstrip::setParams(QSize newCellSize) {
  // Read before the overwrite, because narrowLeftDock compares the two widths.
  const int oldWidth = cellSize.width();
  cellSize = newCellSize;
  dockAreaChanged(currentArea());
  // Lets the layout settle so that narrowLeftDock measures the real width; user input is held back
  // to keep clicks out of the half-finished change.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  narrowLeftDock(oldWidth);
}

// The main window's dock layout keeps a left dock's width when its cells
// shrink; a short cap on the width makes it narrow along with them. A
// large shrink is left alone.
void KMO_Filmstrip::narrowLeftDock(int oldCellWidth) {
  if (!view || isFloating() || !shownByUser() || !isVisible() || currentArea() != Qt::LeftDockWidgetArea ||
      cellSize.width() >= oldCellWidth)
    return;
  const int W = width();
  const int columns = qMax(1, (W - 15) / (oldCellWidth + 6));
  // At width 135 with one column, shrinking cells from 100 to 95 gives 124, above the limit of
  // 120, so the cap is applied. Shrinking to 90 gives 119 and the dock is left as it is.
  const int target = W + columns * (cellSize.width() - oldCellWidth - 6);
  if (target <= W - 15)
    return;
  setMaximumWidth(target);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The cap is needed only while the layout runs; lifting it lets the user widen the dock again.
  setMaximumWidth(kNoLimit);
}

// A floating strip puts its title bar where its proportions leave room.
void KMO_Filmstrip::resizeEvent(QResizeEvent* event) {
  KMO_DockWidget::resizeEvent(event);
  if (!isFloating())
    return;
  const int tall = 2 * cellSize.width();
  // Cells 100 wide put the bar on top above a height of 200 and at the left below it; at exactly
  // 200 the present bar stays. Checking the present bar avoids rebuilding it on each resize.
  if (height() > tall && !hasTopBar()) {
    setTopBar();
    dockMayChanged();
  } else if (height() < tall && !hasLeftBar()) {
    setLeftBar();
    dockMayChanged();
  }
}

void KMO_Filmstrip::showEvent(QShowEvent* event) {
  KMO_DockWidget::showEvent(event);
  emit filmstripVisibilityChanged(false);
  emit filmstripMadeVisible(true);
}

void KMO_Filmstrip::hideEvent(QHideEvent* event) {
  KMO_DockWidget::hideEvent(event);
  emit filmstripMadeVisible(false);
}

void KMO_Filmstrip::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (toggleAction)
    toggleAction->setChecked(false);
  emit visibilityChanged();
  // Qt hides a visible widget after an accepted close, so hideEvent can send this signal a second
  // time; receivers must accept the repeat.
  emit filmstripMadeVisible(false);
}
