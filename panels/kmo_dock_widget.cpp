#include "panels/kmo_dock_widget.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>

namespace {

// The entries of the opacity menu, in percent.
constexpr int kOpacitySteps[] = {100, 90, 80, 70, 60, 50};

bool isTopOrBottom(int area) { return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea; }

bool isLeftOrRight(int area) { return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea; }

QToolButton* makeTitleButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

KMO_DockWidget::KMO_DockWidget(const QString& title, const QHash<QString, QString>& style, const kmo_fontinfo_t& font,
                               QFlags<Qt::DockWidgetArea> allowedAreas, bool sizeGrip, QAction* action,
                               QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), styles(style), fontInfo(font), allowedDockAreas(allowedAreas),
      action(action) {
  setAllowedAreas(allowedAreas);

  optionsMenu = new QMenu(tr("Panel options"), this);
  opacityMenu = optionsMenu->addMenu(tr("Opacity"));
  opacityGroup = new QActionGroup(this);
  opacityGroup->setExclusive(true);
  for (int percent : kOpacitySteps) {
    QAction* entry = opacityMenu->addAction(QString("%1%").arg(percent));
    entry->setCheckable(true);
    entry->setData(percent);
    entry->setChecked(percent == 100);
    opacityGroup->addAction(entry);
  }
  connect(opacityGroup, &QActionGroup::triggered, this, &KMO_DockWidget::opacityChosen);

  titleBar = new QWidget(this);
  titleBar->setObjectName("dockTopBar");
  titleLabel = new QLabel(title, titleBar);
  optionsButton = makeTitleButton(titleBar);
  optionsButton->setToolTip(tr("Panel options"));
  optionsButton->setMenu(optionsMenu);
  optionsButton->setPopupMode(QToolButton::InstantPopup);
  floatButton = makeTitleButton(titleBar);
  closeButton = makeTitleButton(titleBar);
  closeButton->setToolTip(tr("Close"));
  connect(floatButton, &QToolButton::clicked, this, &KMO_DockWidget::toggleFloating);
  connect(closeButton, &QToolButton::clicked, this, [this]() { setManualVisible(false); });
  setTitleBarWidget(titleBar);
  buildTitleBar(false);

  // The grip resizes the panel's own window: it shows only while the panel
  // floats. Docked, it would resize the main window and take a row of the
  // panel's height from its content.
  if (sizeGrip) {
    this->sizeGrip = new QSizeGrip(this);
    this->sizeGrip->setVisible(false);
  }
  if (action) {
    action->setCheckable(true);
    action->setChecked(true);
    connect(action, &QAction::triggered, this, &KMO_DockWidget::setManualVisible);
  }

  // By name, so that a subclass's override of the slot is the one reached.
  connect(this, SIGNAL(dockLocationChanged(Qt::DockWidgetArea)), this, SLOT(dockAreaChanged(Qt::DockWidgetArea)));
  connect(this, &QDockWidget::topLevelChanged, this, &KMO_DockWidget::topChanged);
  dockMayChanged();
}

KMO_DockWidget::~KMO_DockWidget() = default;

void KMO_DockWidget::setManualVisible(bool visible) {
  manualVisible = visible;
  if (visible)
    hideCauses = 0;
  applyVisibility();
}

void KMO_DockWidget::setProgramVisible(bool visible, KMO_DW_HideCause cause) {
  if (visible)
    hideCauses &= ~unsigned(cause);
  else
    hideCauses |= unsigned(cause);
  applyVisibility();
}

void KMO_DockWidget::applyVisibility() {
  const bool show = shownByUser();
  if (action)
    action->setChecked(show);
  setVisible(show);
}

void KMO_DockWidget::applyStyle(const QHash<QString, QString>& styles, const QString& styleSheet,
                                const kmo_fontinfo_t& font, int greyLevel) {
  Q_UNUSED(greyLevel);
  this->styles = styles;
  fontInfo = font;
  optionsMenu->setStyleSheet(styleSheet);
  titleLabel->setFont(kmo_interface_font(font.sideBarFontSize));
  dockMayChanged();
}

void KMO_DockWidget::setOpacity(float value) {
  floatOpacity = value;
  const int percent = qRound(value * 100.0f);
  for (QAction* entry : opacityGroup->actions())
    entry->setChecked(entry->data().toInt() == percent);
  checkSetOpacity();
}

void KMO_DockWidget::opacityChosen(QAction* chosen) { setOpacity(chosen->data().toInt() / 100.0f); }

// The title bar's widgets stay; only their layout is rebuilt. A vertical
// bar carries the buttons on top and no title text.
void KMO_DockWidget::buildTitleBar(bool vertical) {
  delete titleBar->layout();
  titleBarHLayout = nullptr;
  titleBarVLayout = nullptr;
  leftBar = vertical;
  QBoxLayout* layout = nullptr;
  if (vertical) {
    titleBarVLayout = new QVBoxLayout(titleBar);
    layout = titleBarVLayout;
    layout->addWidget(closeButton);
    layout->addWidget(floatButton);
    layout->addWidget(optionsButton);
    layout->addStretch(1);
    titleLabel->hide();
    titleBar->setCursor(Qt::ArrowCursor);
  } else {
    titleBarHLayout = new QHBoxLayout(titleBar);
    layout = titleBarHLayout;
    layout->addWidget(titleLabel, 1);
    layout->addWidget(optionsButton);
    layout->addWidget(floatButton);
    layout->addWidget(closeButton);
    titleLabel->show();
    titleBar->setCursor(Qt::OpenHandCursor);
  }
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
}

void KMO_DockWidget::setLeftBar() {
  if (leftBar && titleBarVLayout)
    return;
  buildTitleBar(true);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetVerticalTitleBar);
}

void KMO_DockWidget::setTopBar() {
  if (!leftBar && titleBarHLayout)
    return;
  buildTitleBar(false);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

// Only panels that may dock at the top or bottom switch: there the title
// bar goes to the left side to leave the row's height to the content.
void KMO_DockWidget::switchOrientation(Qt::DockWidgetArea area, bool force) {
  if (area == Qt::NoDockWidgetArea || !(allowedDockAreas & (Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea)))
    return;
  if (!force) {
    if (area == lastArea)
      return;
    if ((isTopOrBottom(area) && isTopOrBottom(lastArea)) || (isLeftOrRight(area) && isLeftOrRight(lastArea)))
      return;
  }
  if (isTopOrBottom(area))
    setLeftBar();
  else
    setTopBar();
  lastArea = area;
}

void KMO_DockWidget::dockAreaChanged(Qt::DockWidgetArea area) {
  switchOrientation(area, false);
  dockMayChanged();
}

void KMO_DockWidget::topChanged(bool floating) {
  if (sizeGrip) sizeGrip->setVisible(floating);
  if (floating)
    dockAreaChanged(Qt::NoDockWidgetArea);
  checkSetOpacity();
}

void KMO_DockWidget::toggleFloating() { setFloating(!isFloating()); }

void KMO_DockWidget::dockMayChanged() {
  setStyleSheet(styles.value("DockWidgetBg"));
  titleBar->setStyleSheet(styles.value(leftBar ? "topBarVertical" : "topBarHz"));
  titleLabel->setStyleSheet(styles.value("DockWidgetTitle"));
  styleButtons();
}

void KMO_DockWidget::styleButtons() {
  const QString buttonStyle = styles.value(leftBar ? "buttonStyle" : "buttonStyleHz");
  for (QToolButton* button : {optionsButton, floatButton, closeButton})
    button->setStyleSheet(buttonStyle);
  optionsButton->setVisible(isFloating() || alwaysShowOptions);
  optionsButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  floatButton->setIcon(style()->standardIcon(isFloating() ? QStyle::SP_TitleBarMaxButton
                                                          : QStyle::SP_TitleBarNormalButton));
  floatButton->setToolTip(isFloating() ? tr("Move back to dock area") : tr("Float this window"));
}

void KMO_DockWidget::checkSetOpacity() {
  if (!isFloating()) {
    setWindowOpacity(1.0);
    return;
  }
  const QWidget* owner = parentWidget();
  const bool overlaps = owner && frameGeometry().intersects(owner->window()->frameGeometry());
  setWindowOpacity(opacityOutsideParent || overlaps ? floatOpacity : 1.0);
}

void KMO_DockWidget::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  if (action)
    action->setChecked(true);
  dockMayChanged();
  emit visibilityChanged();
}

void KMO_DockWidget::hideEvent(QHideEvent* event) {
  QDockWidget::hideEvent(event);
  if (action)
    action->setChecked(false);
  dockMayChanged();
  emit visibilityChanged();
}

void KMO_DockWidget::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (action)
    action->setChecked(false);
  emit visibilityChanged();
}

// A floating panel turns translucent while it is moved over its parent
// window and opaque away from it.
void KMO_DockWidget::moveEvent(QMoveEvent* event) {
  QDockWidget::moveEvent(event);
  checkSetOpacity();
}
