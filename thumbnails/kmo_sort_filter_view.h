#pragma once
// The category tree of the sort and filter panel. A left click on the edit
// icon at the right end of a date-range row asks for that range's editor;
// every click is then handled as usual (ticking, expanding).
#include <QPoint>
#include <QTreeView>

class KMO_SortFilterView : public QTreeView {
  Q_OBJECT

 public:
  using QTreeView::QTreeView;

 signals:
  void editRequested(unsigned code, QPoint globalPos);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
