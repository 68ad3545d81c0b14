// The thumbnail request window: visible rows first, then the prefetch rows.
#include "browse/opening/base/thumb_request_window.h"

#include <QDebug>
#include <QRect>
#include <QSet>
#include <QtGlobal>

#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/thumb_controller_port.h"
#include "browse/opening/base/thumb_decoder_port.h"
#include "browse/opening/base/thumb_panels_port.h"
#include "browse/opening/base/thumb_rows_port.h"
#include "vocab/pref_keys.h"

namespace {

// Caps the setting, so that adding the depth to a row number stays far from overflow in lists of
// ordinary size.
constexpr int maxPrefetchDepth = 999999;

// How many cells of `cell` pixels fit into `extent` pixels, with the two
// pixels of spacing the views put between cells.
int cellsAcross(int extent, int cell) { return (extent + 2) / qMax(cell + 2, 1); }

// The one key for matching files. Gathering and the later removal of visible files from the
// prefetch list must both use it, or the same file could be requested twice.
QString lowerPath(const DualFileInfo& file) { return file.mainFile.filePath().toLower(); }

}  // namespace

// Keeps references only, so all five ports must outlive this object.
KMO_ThumbRequestWindow::KMO_ThumbRequestWindow(KMO_ThumbPanelsPort& panels, KMO_ThumbControllerPort& controller,
                                               KMO_ThumbRowsPort& rows, KMO_ThumbDecoderPort& decoder,
                                               KMO_SettingsPort& settings)
    : panels(panels), controller(controller), rows(rows), decoder(decoder), settings(settings) {}

// The point carries a row range, not a position. `seen` must belong to `into` and be passed along
// with it: a second call for the other view then adds only files the first did not find.
void KMO_ThumbRequestWindow::gather(int first, int last, QList<DualFileInfo>& into, QSet<QString>& seen) const {
  for (const DualFileInfo& file : rows.filesOfRows(QPoint(first, last), false, KMO_TRW_COMPLETE_MASK, false)) {
    const QString key = lowerPath(file);
    if (seen.contains(key)) continue;
    seen.insert(key);
    into.append(file);
  }
}

// Collects the rows of both views into one visible list and one prefetch list, removes the
// overlap, and sends the visible files before the prefetch ones. Nothing is sent during start-up
// or while both views are hidden.
void KMO_ThumbRequestWindow::filmstripViewChanged(bool doPrefetch) {
  if (!panels.startupComplete()) return;
  const bool stripShown = panels.filmstripShown();
  const bool gridShown = panels.gridShown();
  if (!stripShown && !gridShown) return;

  const int prefetchSetting = settings.intValue(pref_key::ThumbnailPrefetch2, 0);
  // A setting of 0 or less gives depth 0, which keeps prefetch off even when the caller asks for
  // it.
  const int depth = prefetchSetting > 0 ? qMin(prefetchSetting, maxPrefetchDepth) : 0;
  const bool prefetchOn = doPrefetch && depth > 0;
  const bool prefetchBack = settings.intValue(pref_key::ThumbnailPrefetchBack, 0) > 0;

  const QRect range = controller.visibleRange();
  const int fFirst = range.left(), fLast = range.right();
  const int gFirst = range.top(), gLast = range.bottom();
  // A hidden view has -2 at both ends and so counts as one row. Filmstrip rows 5..24 with the grid
  // hidden give max(20, 1) = 20; the number reported is at least 10.
  decoder.setVisibleThumbnails(qMax(qMax(fLast - fFirst + 1, gLast - gFirst + 1), 10));

  const int count = rows.rowCount();
  QList<DualFileInfo> visible, prefetch;
  QSet<QString> visibleSeen, prefetchSeen;

  if (fFirst >= 0) {
    const Qt::DockWidgetArea area = panels.filmstripDockArea();
    const bool horizontal = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // A strip at the top or bottom gets a margin of one row. Otherwise the margin is the number of
    // cells across the panel plus one: a 400 pixel panel with 98 pixel cells gives 402 / 100 = 4,
    // plus 1, so 5.
    const int extra =
        horizontal ? 1 : cellsAcross(panels.filmstripPanelWidth(), controller.filmstripCellSize().width()) + 1;
    const int lo = qMax(fFirst - extra, 0);
    const int hi = qMin(fLast + extra, count);
    gather(lo, hi, visible, visibleSeen);
    if (prefetchOn && hi >= lo) {
      const int fwdFirst = qMin(lo + 1, count - 1), fwdLast = qMin(lo + depth, count - 1);
      if (fwdLast >= fwdFirst) gather(fwdFirst, fwdLast, prefetch, prefetchSeen);
      const int backFirst = qMax(hi - depth, 0), backLast = hi > 0 ? hi - 1 : 0;
      if (prefetchBack && backLast > backFirst) gather(backFirst, backLast, prefetch, prefetchSeen);
    }
  }

  // Adds to the same lists and sets as the filmstrip, so a file shown in both views is gathered
  // once.
  if (gFirst >= 0) {
    // The margin is one line of cells above and below. A 998 pixel view with 98 pixel cells has
    // 1000 / 100 = 10 columns, so in a long list rows 40..79 widen to 30..89.
    const int columns = cellsAcross(controller.gridViewWidth(), controller.gridCellSize().width());
    const int lo = qMax(gFirst - columns, 0);
    const int hi = qMin(gLast + columns, count);
    gather(lo, hi, visible, visibleSeen);
    if (prefetchOn && hi >= lo) {
      const int fwdFirst = qMin(lo + 1, count - 1), fwdLast = qMin(hi + depth, count - 1);
      if (fwdLast > fwdFirst) gather(fwdFirst, fwdLast, prefetch, prefetchSeen);
      // The backward range ends just before the widened visible range: with lo 30 and depth 20 it
      // is 10..29. At lo 0 both ends are 0 and nothing is gathered.
      const int backFirst = qMax(lo - depth, 0), backLast = lo > 0 ? lo - 1 : 0;
      if (prefetchBack && backLast > backFirst) gather(backFirst, backLast, prefetch, prefetchSeen);
    }
  }

  if (!visible.isEmpty()) {
    // A prefetch range can reach into rows that either view shows, so this filter has to wait
    // until both views are gathered.
    if (!prefetch.isEmpty()) {
      const int before = prefetch.size();
      QList<DualFileInfo> kept;
      for (const DualFileInfo& file : prefetch) {
        if (!visibleSeen.contains(lowerPath(file))) kept.append(file);
      }
      prefetch = kept;
      if (prefetch.size() != before) {
        qDebug() << "Do not prefetch" << before - prefetch.size() << "items out of " << before;
      }
    }
    // Visible files go first. Both flag words have their queue emptied, so each kind is sent in a
    // single call for both views; a second call would drop the first one's files.
    decoder.decodeFiles(visible, KMO_TRW_MASK, KMO_TRW_VISIBLE_FLAGS);
  }
  if (!prefetch.isEmpty()) decoder.decodeFiles(prefetch, KMO_TRW_MASK, KMO_TRW_PREFETCH_FLAGS);
  // Set even when nothing was sent, so the count drops to 0 once no file lacks data.
  controller.setThumbnailsRequested(visible.size() + prefetch.size());
}

void KMO_ThumbRequestWindow::filmGridResizeHandler(int currentIndexRow) {
  // The row is checked against the list, so -1 or a row past the end causes no scrolling.
  if (panels.gridShown() && settings.intValue(pref_key::GridScrollOnResize, 0) > 0 && currentIndexRow >= 0 &&
      currentIndexRow < rows.rowCount()) {
    controller.ensureGridRowVisible(currentIndexRow);
  }
  // Runs after the scroll, so that the visible range is read at the new position, and also when
  // the grid is hidden.
  filmstripViewChanged(true);
}
