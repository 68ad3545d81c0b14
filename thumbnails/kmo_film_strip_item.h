#pragma once
// The item delegate of both thumbnail views: paints one cell per file from
// the thumbnail model's roles and the view's display options, reports the
// cell size and shows the cell's tooltip.
#include <QStyledItemDelegate>

class thumb_params_t;

class KMO_FilmStripItem : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit KMO_FilmStripItem(QObject* parent = nullptr);
  KMO_FilmStripItem(thumb_params_t* params, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // The caption font, alignment, file name below the thumbnail and
  // background of a cell (the base version is not called).
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  // The standard item view cell: background, selection look and the file
  // name below the thumbnail.
  void oldpaint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  // The view's display options (not owned).
  thumb_params_t* params = nullptr;
};
