/*
 * Builds the custom title bar and keeps a panel's look, opacity and visibility in step with its
 * docking state. Show, hide, docking and theme changes all end in dockMayChanged(), which
 * re-derives styles, icons and button states from styleHash, the bar's orientation and
 * isFloating(). Visibility combines two independent inputs, manualVisible and the hideCauses bits,
 * and the toggle action mirrors the result. Exactly one of horizontalBar and verticalBar is set
 * once construction is done, and that pointer is the record of the orientation.
 */
#include "panels/kmo_dock_widget.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSizeGrip>
#include <QVariant>
#include <cmath>

#include "panels/style_sheet.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerPanelIcons() {
  // Resources in a static library are not reliably registered on their own, so they are
  // initialised by name.
  Q_INIT_RESOURCE(svg);
  Q_INIT_RESOURCE(icons);
}

namespace {

// The entries of the opacity menu, in percent.
constexpr int kOpacitySteps[] = {30, 50, 75, 100};

// Has to equal the initial value of currentArea. Qt's dock areas are 1, 2, 4 and 8, so no real
// area collides with it.
constexpr int kNoArea = 256;

// Top and bottom form one group of areas, every other value the other.
bool topOrBottom(int area) { return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea; }

// A child widget inherits its parent's cursor, so without the arrow set here the buttons would
// show the title bar's open hand.
QPushButton* titleButton(QWidget* parent, const QString& toolTip) {
  auto* button = new QPushButton(parent);
  button->setCursor(Qt::ArrowCursor);
  button->setFocusPolicy(Qt::NoFocus);
  if (!toolTip.isEmpty())
    button->setToolTip(toolTip);
  return button;
}

}  // namespace

// Virtual calls made in this constructor reach this class's versions, not a subclass's overrides.
// Subclass members do not exist yet at that point, so an override that needs them first runs
// later.
KMO_DockWidget::KMO_DockWidget(const QString& title, const QHash<QString, QString>& styleHash,
                               const kmo_fontinfo_t& fonts, QFlags<Qt::DockWidgetArea> areas, bool sizeGrip,
                               QAction* toggleAction, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), toggleAction(toggleAction), styleHash(styleHash) {
  Q_UNUSED(fonts);
  // The static initialiser runs once per process, when the first panel is built.
  static const bool iconsRegistered = (registerPanelIcons(), true);
  Q_UNUSED(iconsRegistered);
  setFocusPolicy(Qt::NoFocus);

  titleBar = new QWidget(this);
  titleBar->setObjectName(QStringLiteral("dockTopBar"));
  titleBar->setFocusPolicy(Qt::NoFocus);
  setTitleBarWidget(titleBar);

  if (sizeGrip) {
    this->sizeGrip = new QSizeGrip(this);
    this->sizeGrip->setAttribute(Qt::WA_MacOpaqueSizeGrip);
    this->sizeGrip->setVisible(false);  // shown while the panel floats
  }

  titleLabel = new QLabel(title, titleBar);
  titleLabel->setCursor(Qt::OpenHandCursor);
  titleLabel->setFocusPolicy(Qt::NoFocus);

  optionsButton = titleButton(titleBar, tr("Panel options"));
  optionsMenu = new QMenu(tr("Panel options"), this);
  optionsButton->setMenu(optionsMenu);
  opacityMenu = optionsMenu->addMenu(tr("Opacity"));
  for (int percent : kOpacitySteps) {
    QAction* entry = opacityMenu->addAction(QStringLiteral("  %1%").arg(percent));
    entry->setCheckable(true);
    // The handler reads the opacity back from this fraction: the 75 % entry carries 0.75.
    entry->setData(float(percent) / 100.0f);
    connect(entry, &QAction::triggered, this, &KMO_DockWidget::opacityMenuHandler);
    opacityActions << entry;
  }

  floatButton = titleButton(titleBar, QString());
  closeButton = titleButton(titleBar, tr("Close %1 panel").arg(title));
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  // Connected after close(), so the panel has been asked to close by the time this runs; the slot
  // only records the user's wish.
  connect(closeButton, &QPushButton::clicked, this, &KMO_DockWidget::closedByAction);
  connect(floatButton, &QPushButton::clicked, this, [this](bool) { switchFloat(); });
  // The slot is virtual: a subclass's override is the one reached.
  connect(this, &QDockWidget::dockLocationChanged, this, &KMO_DockWidget::dockAreaChanged);
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { topChanged(floating); });

  allowedAreas = areas;
  setAllowedAreas(areas);
  // Both bar pointers are still null here, so the chosen setter does its full work. Left and right
  // areas alone give the top bar; adding the top or bottom area gives the left bar.
  if (areas & (Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea))
    setLeftBar();
  else
    setTopBar();

  // The panel filters its own events, so eventFilter() sees a double click before QDockWidget
  // handles it.
  installEventFilter(this);

  // The panel's menu entry shows and hides it as the user's choice.
  if (toggleAction) {
    toggleAction->setCheckable(true);
    toggleAction->setChecked(true);
    // Connected to triggered, not toggled: the setChecked() calls in the show, hide and close
    // handlers do not emit triggered, so a program hide is not mistaken for the user's choice.
    connect(toggleAction, &QAction::triggered, this, &KMO_DockWidget::setManualVisible);
  }
  dockMayChanged();
}

KMO_DockWidget::~KMO_DockWidget() = default;

QString KMO_DockWidget::iconSuffix(int tone) { return tone <= 118 ? QStringLiteral("-white") : QString(); }

// The height picks one of four icon sizes and, separately, the grip's size. With line height 34
// and suffix "-white" the image is arrow71-resize-16-white.png in a square of 34 / 2 + 1 = 18 px.
QString KMO_DockWidget::sizeGripStyle(int lineHeight, const QString& suffix) {
  int icon = 8;
  if (lineHeight >= 50)
    icon = 24;
  else if (lineHeight >= 34)
    icon = 16;
  else if (lineHeight >= 26)
    icon = 12;
  return QStringLiteral("QSizeGrip {image: url(:/icons/arrow71-resize-%1%3.png); width: %2px; height: %2px;\t}")
      .arg(icon)
      .arg(lineHeight / 2 + 1)
      .arg(suffix);
}

// A theme without a "DockSuffix" entry gives the plain file: ":/svg/settings" becomes
// ":/svg/settings.svg".
QString KMO_DockWidget::titleIconFile(const char* base) const {
  return QStringLiteral("%1%2.svg").arg(QLatin1String(base), styleHash.value(QStringLiteral("DockSuffix")));
}

// Showing by hand overrides the program and drops all its hide causes. Hiding leaves them set, so
// they still have to be lifted or overridden later.
void KMO_DockWidget::setManualVisible(bool visible) {
  manualVisible = visible;
  if (visible) {
    hideCauses = 0;
    show();
  } else {
    hide();
  }
  if (toggleAction)
    toggleAction->setChecked(visible);
}

// Each cause is its own bit, and the panel returns only when the last one is lifted. With both
// set, hideCauses is 3; lifting KMO_DW_GridMode leaves 1 and the panel stays hidden; lifting
// KMO_DW_HideAll gives 0 and shows it if manualVisible holds. The user's wish is never changed
// here.
void KMO_DockWidget::setProgramVisible(bool visible, KMO_DW_HideCause cause) {
  if (!visible) {
    hideCauses |= unsigned(cause);
    hide();
    if (toggleAction)
      toggleAction->setChecked(false);
    return;
  }
  hideCauses &= ~unsigned(cause);
  if (manualVisible && hideCauses == 0) {
    show();
    if (toggleAction)
      toggleAction->setChecked(true);
  }
}

// The close button: the panel stays closed when the program later lifts
// its own reasons for hiding it.
void KMO_DockWidget::closedByAction(bool checked) {
  Q_UNUSED(checked);
  manualVisible = false;
}

void KMO_DockWidget::applyStyle(const QHash<QString, QString>& styleHash, const QString& menuStyleSheet,
                                const kmo_fontinfo_t& fonts, int tone) {
  // Stored before dockMayChanged() runs, since that reads its styles and icon suffix from the
  // member.
  this->styleHash = styleHash;
  const QString suffix = iconSuffix(tone);
  kmo_setStyleSheet(optionsMenu, menuStyleSheet);
  for (QMenu* menu : styledMenus)
    kmo_setStyleSheet(menu, menuStyleSheet);
  if (sizeGrip)
    kmo_setStyleSheet(sizeGrip, sizeGripStyle(fonts.sideBarLineHeight, suffix));
  dockMayChanged();
}

void KMO_DockWidget::setOpacity(float value) {
  floatOpacity = value;
  // Every entry is set anew because clicking a checkable action flips its tick; choosing the
  // current entry again would otherwise leave it unticked. A value of 0.8 ticks 75 %, while 0.62
  // is more than 0.1 from each entry and ticks none.
  for (QAction* entry : opacityActions)
    entry->setChecked(std::fabs(entry->data().toFloat() - value) < 0.1f);
  if (isFloating())
    dockMayChanged();
}

void KMO_DockWidget::opacityMenuHandler() {
  // sender() is the clicked entry; when the slot is called directly rather than by a signal it is
  // null and nothing changes.
  if (auto* entry = qobject_cast<QAction*>(sender()))
    setOpacity(entry->data().toFloat());
}

// The title bar's widgets stay; only their layout goes.
void KMO_DockWidget::takeTitleBarLayout() {
  QLayout* old = titleBar->layout();
  if (!old)
    return;
  // Items taken out of a layout belong to the caller. Deleting a widget's item leaves the widget
  // itself alive.
  while (QLayoutItem* item = old->takeAt(0))
    delete item;
  // QWidget::setLayout() does not replace an installed layout, so the old one must be gone before
  // the setters install theirs.
  delete old;
}

void KMO_DockWidget::setTopBar() {
  if (horizontalBar)
    return;
  takeTitleBarLayout();
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  titleLabel->show();
  titleLabel->setMinimumWidth(20);
  bar->addWidget(titleLabel, 10);
  bar->addWidget(optionsButton);
  bar->addWidget(floatButton);
  bar->addWidget(closeButton);
  titleBar->setLayout(bar);
  titleBar->setCursor(Qt::OpenHandCursor);
  horizontalBar = bar;
  // takeTitleBarLayout() has already deleted the vertical layout, so its pointer must not survive.
  verticalBar = nullptr;
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

void KMO_DockWidget::setLeftBar() {
  if (verticalBar)
    return;
  takeTitleBarLayout();
  auto* bar = new QVBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  bar->addWidget(closeButton, 0, Qt::AlignTop);
  bar->addWidget(floatButton, 0, Qt::AlignTop);
  bar->addWidget(optionsButton, 0, Qt::AlignTop);
  // The stretch takes up the spare height and keeps the buttons together at the top.
  bar->addStretch(10);
  titleLabel->hide();
  titleBar->setLayout(bar);
  titleBar->setCursor(Qt::ArrowCursor);
  verticalBar = bar;
  horizontalBar = nullptr;
  // setFeatures() replaces the whole set, so the common flags are repeated. The vertical flag
  // makes QDockWidget place the title bar at the side; setTopBar() removes it by leaving it out.
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetVerticalTitleBar);
}

// Only a panel that may dock at the top or bottom switches: there its title
// bar goes to the left edge to leave the row's height to the content.
void KMO_DockWidget::switchOrientation(Qt::DockWidgetArea area, bool force) {
  // Floating reports NoDockWidgetArea, which keeps the present orientation. This test holds even
  // with force, which bypasses only the comparison below.
  if (area == Qt::NoDockWidgetArea || !(allowedAreas & (Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea)))
    return;
  // No area yet belongs to neither group: the first area always orients the bar.
  if (!force && currentArea != kNoArea && (area == currentArea || topOrBottom(area) == topOrBottom(currentArea)))
    return;
  if (topOrBottom(area))
    setLeftBar();
  else
    setTopBar();
  // Updated only when the bar is oriented, so it can lag behind the real area: moving from left to
  // right returns above and keeps left. The group it stands for remains correct.
  currentArea = area;
}

void KMO_DockWidget::dockAreaChanged(Qt::DockWidgetArea area) {
  // Orientation comes first because dockMayChanged() picks its style keys by which bar is set.
  switchOrientation(area, false);
  dockMayChanged();
}

// Docking is followed by the dock-location signal, which does the work.
void KMO_DockWidget::topChanged(bool floating) {
  if (floating)
    dockAreaChanged(Qt::NoDockWidgetArea);
}

void KMO_DockWidget::expandClicked(bool checked) {
  Q_UNUSED(checked);
  dockMayChanged();
}

void KMO_DockWidget::switchFloat() { setFloating(!isFloating()); }

// Panels come here on every show, hide and move of the window.
void KMO_DockWidget::setTitleIcon(QPushButton* button, const char* base) {
  kmo_setIconFile(button, titleIconFile(base));
}

void KMO_DockWidget::dockMayChanged() {
  const auto style = [this](const char* key) { return styleHash.value(QLatin1String(key)); };
  const bool vertical = verticalBar != nullptr;
  const bool floating = isFloating();
  kmo_setStyleSheet(this, style("DockWidgetBg"));
  kmo_setStyleSheet(titleBar, style(vertical ? "topBarVertical" : "topBarHz"));

  const QString buttonStyle = style(vertical ? "buttonStyle" : "buttonStyleHz");
  kmo_setStyleSheet(optionsButton, buttonStyle);
  optionsButton->setVisible(floating || alwaysShowOptions);
  setTitleIcon(optionsButton, ":/svg/settings");
  closeButton->show();
  kmo_setStyleSheet(closeButton, buttonStyle);
  setTitleIcon(closeButton, ":/svg/dock-close");
  kmo_setStyleSheet(floatButton, buttonStyle);
  setTitleIcon(floatButton, floating ? ":/svg/dock-go-docked" : ":/svg/dock-go-float");
  floatButton->setToolTip(floating ? tr("Move back to dock area") : tr("Float this window"));
  // A docked panel is floated by dragging its title bar.
  floatButton->setEnabled(floating);
  floatButton->setVisible(floating);

  kmo_setStyleSheet(titleLabel, style("DockWidgetTitle"));
  checkSetOpacity();

  // A hidden panel skips this part and catches up when showEvent() calls dockMayChanged() again.
  if (isVisible()) {
    if (sizeGrip)
      sizeGrip->setVisible(floating);
    opacityMenu->menuAction()->setVisible(floating);
  }
}

// The two rectangles are comparable when the panel floats and its parent is a top-level window,
// both then being in screen coordinates. With floatOpacity 0.5 and opacityOutsideParent cleared,
// the result is 0.5 over the parent and 1.0 away from it or without a parent.
float KMO_DockWidget::floatingOpacity() const {
  const QWidget* owner = parentWidget();
  const bool overlaps = owner && geometry().intersects(owner->geometry());
  return opacityOutsideParent || overlaps ? floatOpacity : 1.0f;
}

void KMO_DockWidget::checkSetOpacity() {
  // windowHandle() is null until a native window exists. Showing the panel or moving it comes back
  // here.
  if (!isVisible() || !windowHandle())
    return;
  if (!isFloating()) {
    setWindowOpacity(1.0);
    return;
  }
  setWindowOpacity(floatingOpacity());
}

// Qt floats and docks a panel on a double click of its title; here that
// needs Shift, so a stray double click does not tear a panel off.
bool KMO_DockWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!(mouse->modifiers() & Qt::ShiftModifier))
      return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

void KMO_DockWidget::setVisible(bool visible) { QDockWidget::setVisible(visible); }

// A floating panel turns translucent while it is moved over its parent
// window and opaque away from it.
void KMO_DockWidget::moveEvent(QMoveEvent* event) {
  QDockWidget::moveEvent(event);
  checkSetOpacity();
}

// An accepted close is followed by a hide, so visibilityChanged can be emitted twice for one
// close.
void KMO_DockWidget::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (toggleAction)
    toggleAction->setChecked(false);
  emit visibilityChanged();
}

void KMO_DockWidget::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  if (toggleAction)
    toggleAction->setChecked(true);
  dockMayChanged();
  emit visibilityChanged();
}

void KMO_DockWidget::hideEvent(QHideEvent* event) {
  QDockWidget::hideEvent(event);
  if (toggleAction)
    toggleAction->setChecked(false);
  // After a real hide isVisible() is already false, so this restyles the panel but leaves the size
  // grip and the opacity submenu alone.
  dockMayChanged();
  emit visibilityChanged();
}
