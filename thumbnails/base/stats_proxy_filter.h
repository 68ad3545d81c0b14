#pragma once
// Hides statistics rows and groups that say nothing under the panel's
// options.
#include <QSortFilterProxyModel>

enum : unsigned {
  STATS_SHOW_FILE_STATUS = 0x1,     // "Show File/Metadata status"
  STATS_SHOW_ZERO = 0x2,            // "Show zero values for complete fetched data"
  STATS_HIDE_SINGLE_VALUE = 0x4,    // "Hide groups with only one value"
  STATS_SHOW_SELECTED = 0x8,        // "Show Selected files"
};

class StatsProxyFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  unsigned options = STATS_SHOW_FILE_STATUS | STATS_SHOW_ZERO;
  bool showReject = false;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  bool acceptsCategory(const QModelIndex& source) const;
  bool acceptsGroup(const QModelIndex& source) const;
};
