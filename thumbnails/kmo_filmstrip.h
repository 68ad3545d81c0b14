#pragma once
// The dockable panel that holds the filmstrip view. Docked at the top or
// bottom it is one row of cells at a fixed height; at the left or right a
// column of wrapping cells; floating a free thumbnail grid. A second page
// shows a message in place of the thumbnails.
#include <QHash>
#include <QSize>
#include <QString>

#include "panels/kmo_dock_widget.h"

class KMO_ThumbView;
class QLabel;
class QStackedWidget;

class KMO_Filmstrip : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_Filmstrip(const QHash<QString, QString>& style, int scrollBarsHeight, const kmo_fontinfo_t& font,
                KMO_ThumbView* view, QAction* action, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_Filmstrip() override;

  // A new cell size of the filmstrip view: reshapes the dock for it.
  void setParams(QSize cellSize);

  QLabel* messageLabel = nullptr;    // page 1 of stack
  QSize cellSize = QSize(150, 100);
  qint32 scrollBarsHeight = 0;       // room for the horizontal scroll bar of the one-row shape
  QStackedWidget* stack = nullptr;
  QWidget* page = nullptr;           // page 0 of stack: the view and the size grip
  KMO_ThumbView* view = nullptr;

  void switchOrientation(Qt::DockWidgetArea area, bool force) override;

 signals:
  void filmstripVisibilityChanged(bool);
  void filmstripMadeVisible(bool);

 public slots:
  void dockAreaChanged(Qt::DockWidgetArea area) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The dock's area: none while floating or outside a main window.
  Qt::DockWidgetArea currentArea() const;
  void narrowLeftDock(int oldCellWidth);
};
