#pragma once
// A style that keeps what item views ask it to draw: the option of every
// item cell and the rectangle and state of every check box, so that a test
// sees the state a delegate draws a cell in.
#include <QProxyStyle>
#include <QStyleOptionViewItem>

#include <utility>
#include <vector>

class RecordingStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        cell && element == CE_ItemViewItem)
      cells.push_back(*cell);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorCheckBox) boxes.push_back({option->rect, option->state});
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  mutable std::vector<QStyleOptionViewItem> cells;
  mutable std::vector<std::pair<QRect, QStyle::State>> boxes;
};
