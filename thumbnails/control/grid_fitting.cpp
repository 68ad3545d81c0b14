/*
 * On a timeline frame, measures the grid and adjusts the horizontal margin of its cells when a fit
 * is due. The size and cell width of the last pass are the memory between frames; gridWantResize
 * only sets a flag, and the next frame that gets through the checks does the work.
 */
#include "thumbnails/control/grid_fitting.h"

#include <QGuiApplication>
#include <QTimer>

#include "context/kmo_context.h"
#include "thumbnails/base/grid_fit.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

KMO_GridFitting::KMO_GridFitting(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailsGridSwitch& grid,
                                 QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), grid_(grid) {}

void KMO_GridFitting::recalculateGridSizeTimed(int) {
  if (initialised <= 0 || QGuiApplication::mouseButtons() != Qt::NoButton || !grid_.gridShown()) return;
  if (!thumbnailData || !thumbnailData->gridView || !context.listModel()) return;
  KMO_ThumbView* view = thumbnailData->gridView;
  thumb_params_t& params = thumbnailData->gridParams;
  const int width = view->width();
  const int height = view->height();
  if (!kmo_gridFitDue(lastGridSize_.width(), width, lastGridItemWidth_, params.itemWidth(),
                      gridResizeWanted_))
    return;
  // Leaves the remembered size and the flag untouched, so the fit is still due once the list has
  // rows.
  if (context.listModel()->rowCount() == 0) return;
  const int available = width - kmo_gridReservedWidth(prefInt(prefs, pref_key::ScrollBarsWidth));
  const int itemWidth = params.itemWidth();
  const int cellHeight = params.itemSize().height();
  // Asks the view for the cell under a point near its top left corner: with cells 200 wide and 160
  // high, the point is (100, 80).
  const int cellWidth = view->visualRect(view->indexAt(QPoint(itemWidth / 2, cellHeight / 2))).width();
  const int margin = kmo_gridFittedMargin(available, cellWidth, params.hMargin, params.thumbnailWidth);
  if (margin != params.hMargin) {
    params.hMargin = margin;
    context.listModel()->signalLayoutChanged();
    // The view is the timer's context object, so the repaint is dropped if the view is destroyed
    // within the 50 ms.
    QTimer::singleShot(50, view, [view] { view->viewport()->update(); });
  }
  lastGridSize_ = QSize(width, height);
  lastGridItemWidth_ = params.itemWidth();
  gridResizeWanted_ = false;
}

void KMO_GridFitting::gridWantResize() {
  gridResizeWanted_ = true;
}

#include "moc_grid_fitting.cpp"
