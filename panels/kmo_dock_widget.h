#pragma once
// The base of every dockable side panel: a QDockWidget with a title bar of
// its own (a title label and the panel-options, float and close buttons),
// laid out horizontally on top or vertically at the left edge, a
// "Panel options" menu with an "Opacity" submenu for the floating panel, a
// size grip shown while floating, the action that shows and hides the
// panel, and the panel's visibility as the user's wish combined with the
// causes for which the program hides it.
#include <QDockWidget>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

#include "app/base/kmo_fontinfo.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSizeGrip;
class QVBoxLayout;

// The reasons for which the program hides a panel, apart from the user.
// The panel keeps them as a set of bits and treats them as opaque keys.
enum KMO_DW_HideCause : unsigned {
  KMO_DW_HideAll = 1,   // the hide-all-panels command
  KMO_DW_GridMode = 2,  // a floating panel over the main window while the grid shows
};

class KMO_DockWidget : public QDockWidget {
  Q_OBJECT

 public:
  KMO_DockWidget(const QString& title, const QHash<QString, QString>& styleHash, const kmo_fontinfo_t& fonts,
                 QFlags<Qt::DockWidgetArea> areas, bool sizeGrip, QAction* toggleAction, QWidget* parent,
                 Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_DockWidget() override;

  // Restyles the panel after a theme or font change; `tone` is the grey
  // level of the interface background (white icons at 118 and below).
  void applyStyle(const QHash<QString, QString>& styleHash, const QString& menuStyleSheet,
                  const kmo_fontinfo_t& fonts, int tone);
  // The translucency of the floating panel; ticks the opacity entries
  // within 0.1 of it.
  void setOpacity(float value);

  // The user wants the panel and no program hide cause is set.
  bool shownByUser() const { return manualVisible && hideCauses == 0; }
  bool hasLeftBar() const { return verticalBar != nullptr; }
  bool hasTopBar() const { return horizontalBar != nullptr; }

  // The window opacity of the panel while it floats where it is now: its
  // opacity, unless it lies outside its parent and should not be
  // translucent there.
  float floatingOpacity() const;
  // The icon file suffix for a background tone: "-white" on dark tones.
  static QString iconSuffix(int tone);
  // The size grip's style sheet for a side-bar line height and suffix.
  static QString sizeGripStyle(int lineHeight, const QString& suffix);
  // The resource path of a title-bar icon: `base` with the theme's
  // "DockSuffix" and ".svg".
  QString titleIconFile(const char* base) const;

  QPointer<QAction> toggleAction;  // not owned; checked while the panel shows
  QLabel* titleLabel = nullptr;
  QSizeGrip* sizeGrip = nullptr;  // null unless asked for; placed by the subclass
  QHash<QString, QString> styleHash;
  QHBoxLayout* horizontalBar = nullptr;  // the title bar's layout while horizontal
  QVBoxLayout* verticalBar = nullptr;    // the title bar's layout while vertical
  QFlags<Qt::DockWidgetArea> allowedAreas;
  QWidget* titleBar = nullptr;  // object name "dockTopBar"
  QPushButton* optionsButton = nullptr;
  QPushButton* floatButton = nullptr;
  QPushButton* closeButton = nullptr;
  QMenu* optionsMenu = nullptr;  // "Panel options"; subclasses and the owner add entries
  QMenu* opacityMenu = nullptr;  // "Opacity"
  QVector<QAction*> opacityActions;  // 30, 50, 75 and 100 %
  float floatOpacity = 1.0f;
  // The opacity applies also where the floating panel lies outside its
  // parent window; cleared, only while the two overlap.
  bool opacityOutsideParent = true;
  // The options button shows also while docked.
  bool alwaysShowOptions = false;
  int currentArea = 256;  // the area the title bar was last oriented for; 256 none yet
  bool manualVisible = true;  // the user's wish
  unsigned hideCauses = 0;    // KMO_DW_HideCause bits
  QList<QMenu*> styledMenus;  // submenus that take the menu style sheet too

  // Other names of members above, as the panels built on this base use them.
  QHash<QString, QString>& styles = styleHash;
  QHBoxLayout*& titleBarHLayout = horizontalBar;
  QVBoxLayout*& titleBarVLayout = verticalBar;
  // The panel was docked, not a separate window, when the owner built it.
  bool dockedAtCreation = false;

 signals:
  void visibilityChanged();

 public slots:
  virtual void switchOrientation(Qt::DockWidgetArea area, bool force);
  virtual void setManualVisible(bool visible);
  virtual void setProgramVisible(bool visible, KMO_DW_HideCause cause);
  // Re-applies styles, icons, button states and opacity.
  virtual void dockMayChanged();
  virtual void setLeftBar();
  virtual void setTopBar();
  virtual void switchFloat();
  virtual void dockAreaChanged(Qt::DockWidgetArea area);
  virtual void checkSetOpacity();
  virtual void opacityMenuHandler();
  virtual void topChanged(bool floating);
  virtual void expandClicked(bool checked);
  void closedByAction(bool checked);

 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void setVisible(bool visible) override;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void takeTitleBarLayout();
  // Gives a title-bar button the icon of `base` unless it shows it already.
  void setTitleIcon(QPushButton* button, const char* base);
};
