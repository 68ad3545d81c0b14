#pragma once
// One image window of the view grid: the title bar above the window's image
// view. The primary window also holds the message label, as the second page
// of a stack whose first page is the view.
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

class KMO_DND_Label;
class KMO_ViewTitle;
class KMO_View_Base;
class QStackedWidget;
class QVBoxLayout;

class KMO_ViewGroupContainer : public QWidget {
  Q_OBJECT
 public:
  KMO_ViewGroupContainer(KMO_View_Base* view, KMO_DND_Label* label, KMO_ViewTitle* title, QWidget* parent);

  // The size the grid wants for the window; updates the geometry.
  void setSizeHint(QSize size);
  // The stored size when it is wider than 10 pixels, else the usual hint.
  QSize sizeHint() const override;
  QSizePolicy sizePolicy() const { return QWidget::sizePolicy(); }

  // Keys typed while the message page holds the focus go to the view.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QVBoxLayout* vlayout;
  KMO_DND_Label* label;
  QStackedWidget* pages = nullptr;
  KMO_ViewTitle* title;
  QSize hint{-1, -1};

 private:
  KMO_View_Base* view_;
};
