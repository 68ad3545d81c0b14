#pragma once
// The base of every dockable side panel: a QDockWidget with a title bar of
// its own (a title label and the panel-options, float and close buttons),
// laid out horizontally on top or vertically on the left side, a
// "Panel options" menu with the panel's opacity, an optional size grip for
// the subclass to place, the action that shows and hides the panel, and the
// panel's visibility as the user's wish combined with the causes for which
// the program hides it.
#include <QDockWidget>
#include <QFlags>
#include <QHash>
#include <QPointer>
#include <QString>

#include "app/base/kmo_fontinfo.h"

class QAction;
class QActionGroup;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSizeGrip;
class QToolButton;
class QVBoxLayout;

// The reasons for which the program hides a panel, apart from the user.
enum KMO_DW_HideCause : unsigned {
  KMO_DW_HideAll = 1,   // the hide-all command (and closing)
  KMO_DW_GridMode = 2,  // the thumbnail grid fills the window
};

class KMO_DockWidget : public QDockWidget {
  Q_OBJECT

 public:
  KMO_DockWidget(const QString& title, const QHash<QString, QString>& style, const kmo_fontinfo_t& font,
                 QFlags<Qt::DockWidgetArea> allowedAreas, bool sizeGrip, QAction* action, QWidget* parent,
                 Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_DockWidget() override;

  // The user shows or hides the panel; showing clears every program hide cause.
  virtual void setManualVisible(bool visible);
  // The program hides the panel for `cause` or lifts that cause; the panel
  // is shown only while the user wants it and no cause remains.
  virtual void setProgramVisible(bool visible, KMO_DW_HideCause cause);
  // The user wants the panel and no program hide cause is set.
  bool shownByUser() const { return manualVisible && hideCauses == 0; }

  // Stores the styles and the font record, then re-styles the panel.
  void applyStyle(const QHash<QString, QString>& styles, const QString& styleSheet, const kmo_fontinfo_t& font,
                  int greyLevel);
  // The panel's opacity while floating (not clamped); ticks the matching
  // entry of the opacity menu.
  void setOpacity(float value);

  // Rebuilds the title bar as a vertical bar on the left side.
  virtual void setLeftBar();
  // Rebuilds the title bar as a horizontal bar on top.
  virtual void setTopBar();
  bool hasLeftBar() const { return leftBar; }
  bool hasTopBar() const { return !leftBar; }
  // A top or bottom area gets the left bar, any other the top bar; see the .cpp.
  virtual void switchOrientation(Qt::DockWidgetArea area, bool force);
  // Re-styles the panel for its present title-bar orientation and state.
  virtual void dockMayChanged();
  // Floating: the panel's opacity; docked: fully opaque.
  virtual void checkSetOpacity();

  QHash<QString, QString> styles;
  kmo_fontinfo_t fontInfo;
  QFlags<Qt::DockWidgetArea> allowedDockAreas;
  // Shows and hides the panel; checked while shown. Guarded, since the
  // action may go before the panel when their owner is torn down.
  QPointer<QAction> action;
  QWidget* titleBar = nullptr;    // object name "dockTopBar"
  QLabel* titleLabel = nullptr;
  QHBoxLayout* titleBarHLayout = nullptr;  // set while the title bar is horizontal
  QVBoxLayout* titleBarVLayout = nullptr;  // set while the title bar is vertical
  QToolButton* optionsButton = nullptr;    // "Panel options"
  QToolButton* floatButton = nullptr;
  QToolButton* closeButton = nullptr;
  QMenu* optionsMenu = nullptr;  // "Panel options"; subclasses and the owner add entries
  QMenu* opacityMenu = nullptr;  // "Opacity"
  QSizeGrip* sizeGrip = nullptr;  // null unless asked for; placed by the subclass
  // The options button shows also while docked (set when entries beyond
  // the opacity were added to optionsMenu).
  bool alwaysShowOptions = false;
  // The floating opacity applies also where the panel lies outside its
  // parent window; cleared, it applies only while the two overlap.
  bool opacityOutsideParent = true;
  // The panel was docked, not a separate window, when the owner built it.
  bool dockedAtCreation = false;
  bool manualVisible = true;       // the user's wish
  unsigned hideCauses = 0;         // KMO_DW_HideCause bits
  float floatOpacity = 1.0f;

 signals:
  void visibilityChanged();

 public slots:
  virtual void dockAreaChanged(Qt::DockWidgetArea area);

 protected:
  // Each show, hide and close keeps the toggle action's check mark in step,
  // re-styles the panel and emits visibilityChanged().
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private slots:
  void topChanged(bool floating);
  void toggleFloating();
  void opacityChosen(QAction* chosen);

 private:
  void buildTitleBar(bool vertical);
  void applyVisibility();
  void styleButtons();

  QActionGroup* opacityGroup = nullptr;
  bool leftBar = false;
  int lastArea = -1;  // the area last handled by switchOrientation; -1 none yet
};
