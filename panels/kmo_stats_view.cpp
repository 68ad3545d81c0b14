/*
 * Sets up a table that only displays its model, and swaps its style sheet by state. A press on
 * empty space still gets the normal table handling, while one on a cell is consumed.
 */
#include "panels/kmo_stats_view.h"

#include <QMouseEvent>

KMO_StatsView::KMO_StatsView(QAbstractItemModel* model, QWidget* parent) : QTableView(parent) {
  setModel(model);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setCursor(Qt::ArrowCursor);
  setSortingEnabled(false);
  setAutoScroll(false);
  setWordWrap(false);
  setAlternatingRowColors(true);
  setTextElideMode(Qt::ElideNone);
  setFocusPolicy(Qt::NoFocus);
}

void KMO_StatsView::setSheetState(int state) {
  // Setting sheetState to -1 beforehand gets past this test and forces the sheet to be applied
  // again.
  if (state == sheetState) return;
  sheets.apply(normalSheet, dimSheet, state == 1);
  sheetState = state;
}

// A press on a cell neither selects it nor makes it current.
void KMO_StatsView::mousePressEvent(QMouseEvent* event) {
  if (indexAt(event->pos()).isValid()) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}
