/*
 * Builds a dock panel with a tree view above a favourites list and turns its menu switches into
 * signals. The constructor lays out the widgets, adds the menu entries and wires each to a slot,
 * which emits the matching panel signal or, for the horizontal scroll bar, changes the view
 * directly. setOptionChecks() goes the other way, from given options to ticks, with signals
 * blocked. Hiding the panel can pin the content's height, and the next show event releases it
 * through a queued signal. The favourites toggle follows favouritesVisible while the panel shows
 * and is cleared when it hides or closes.
 */
#include "folders/kmo_folders.h"

#include <QAction>
#include <QBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>

#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "panels/kmo_folder_filter.h"
#include "panels/style_sheet.h"

// The view parameter hides the member of the same name, but both hold the same pointer once the
// initialiser list has run. Adding the view to treeLayout further down makes treeArea its Qt
// parent.
KMO_Folders::KMO_Folders(const QHash<QString, QString>& theme, const kmo_fontinfo_t& fontinfo, KMO_DirView* view,
                         QAction* toggleAction, bool simpleMode, QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(tr("Folders"), theme, fontinfo, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true,
                     toggleAction, parent, flags),
      view(view) {
  favoritePanel = new KMO_FavoritePanel(this);
  connect(favoritePanel, &KMO_FavoritePanel::closePressed, this, &KMO_Folders::favoritesClosePressed);
  // Queued, so that unfixHeight() runs from the event loop after the show event has returned. A
  // direct call would lift the fixed height before the dock layout could use it.
  connect(this, &KMO_Folders::doUnfixHeight, this, &KMO_Folders::unfixHeight, Qt::QueuedConnection);

  content = new QWidget(this);
  content->setFocusPolicy(Qt::ClickFocus);
  setWidget(content);
  splitter = new QSplitter(Qt::Vertical, content);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setSpacing(0);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addWidget(splitter, 99);
  if (sizeGrip) contentLayout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
  if (layout()) layout()->setContentsMargins(0, 0, 0, 0);

  treeArea = new QWidget(splitter);
  treeLayout = new QVBoxLayout(treeArea);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(0);
  folderFilter = new KMO_FolderFilter(treeArea);
  folderFilter->hide();
  connect(folderFilter, &KMO_FolderFilter::clearPressed, this, &KMO_Folders::folderFilterClear);
  connect(folderFilter, &KMO_FolderFilter::upPressed, this, &KMO_Folders::folderFilterUp);
  treeLayout->addWidget(folderFilter);
  treeLayout->addWidget(view);
  splitter->addWidget(treeArea);
  splitter->addWidget(favoritePanel);

  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  // The view sets new ranges as its contents or size change, which overwrites any padding, so the
  // slots add it again after each change.
  connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &KMO_Folders::dirViewRangeChanged);
  connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &KMO_Folders::dirViewHRangeChanged);

  // The order of these calls is the menu order. The two flags after the text ask for a separator
  // above the entry and for hiding it in simple mode.
  refreshAction = addOption(tr("Refresh folder tree"), true, false, simpleMode);
  refreshAction->setCheckable(false);
  monitoringAction = addOption(tr("Monitor removable media changes"), true, true, simpleMode);
  showAllAction = addOption(tr("Show system/special files"), true, true, simpleMode);
  showIconsAction = addOption(tr("Show Drive/Folder icons"), false, true, simpleMode);
  cutNamesAction = addOption(tr("Shorten long folder names"), false, true, simpleMode);
  hScrollBarAction = addOption(tr("Show horizontal scrollbar"), false, false, simpleMode);
  naturalSortAction = addOption(tr("Use natural folder sort order"), false, true, simpleMode);
  reverseSortAction = addOption(tr("Reverse sort order"), false, true, simpleMode);
  enableEditAction = addOption(tr("Enable add/rename/remove folders"), true, true, simpleMode);
  enableDropAction = addOption(tr("Enable file drops to folder tree"), false, true, simpleMode);
  enableExpandAction = addOption(tr("Folder tree autoexpand on drop target selection"), false, false, simpleMode);
  // Autoexpand has a use only while drops are accepted, so it starts disabled until
  // setOptionChecks() or enableDropSlot() enables it.
  enableExpandAction->setEnabled(false);

  // The slots hang on triggered, which setChecked() does not emit, so ticking an entry from code
  // does not come back as a user's choice.
  connect(refreshAction, &QAction::triggered, this, &KMO_Folders::refreshFoldersSlot);
  connect(monitoringAction, &QAction::triggered, this, &KMO_Folders::folderMonitoringSlot);
  connect(showAllAction, &QAction::triggered, this, &KMO_Folders::showAllFilesSlot);
  connect(showIconsAction, &QAction::triggered, this, &KMO_Folders::showIconsSlot);
  connect(cutNamesAction, &QAction::triggered, this, &KMO_Folders::cutFoldernamesSlot);
  connect(hScrollBarAction, &QAction::triggered, this, &KMO_Folders::useHscrollbarSlot);
  connect(naturalSortAction, &QAction::triggered, this, &KMO_Folders::naturalFolderSortSlot);
  connect(reverseSortAction, &QAction::triggered, this, &KMO_Folders::reverseFolderSortSlot);
  connect(enableEditAction, &QAction::triggered, this, &KMO_Folders::enableFolderEditSlot);
  connect(enableDropAction, &QAction::triggered, this, &KMO_Folders::enableDropSlot);
  connect(enableExpandAction, &QAction::triggered, this, &KMO_Folders::enableExpandSlot);
}

// An entry hidden in simple mode is still created, so its pointer stays valid and its tick can be
// set and read like the others.
QAction* KMO_Folders::addOption(const QString& text, bool separator, bool hiddenInSimpleMode, bool simpleMode) {
  if (separator) optionsMenu->addSeparator();
  QAction* action = optionsMenu->addAction(text);
  action->setCheckable(true);
  if (simpleMode && hiddenInSimpleMode) action->setVisible(false);
  alwaysShowOptions = true;
  return action;
}

void KMO_Folders::setOptionChecks(const folder_panel_options_t& o) {
  const std::pair<QAction*, bool> checks[] = {
      {showAllAction, o.systemFiles},       {showIconsAction, o.icons},         {enableEditAction, o.enableEdit},
      {enableDropAction, o.enableDrop},     {enableExpandAction, o.enableExpand}, {cutNamesAction, o.cutNames},
      {hScrollBarAction, o.useHScrollBar},  {monitoringAction, o.mediaMonitoring}, {naturalSortAction, o.naturalSort},
      {reverseSortAction, o.reverseSort},
  };
  for (const auto& [action, on] : checks) {
    // setChecked() emits toggled and changed; both are held back here. The earlier blocking state
    // is put back rather than plain false, so an outer block survives.
    const bool blocked = action->blockSignals(true);
    action->setChecked(on);
    action->blockSignals(blocked);
  }
  enableExpandAction->setEnabled(o.enableDrop);
  applyHScrollBar(o.useHScrollBar);
}

// Shared by the menu slot and setOptionChecks(). This switch is handled inside the panel, so no
// signal goes out for it.
void KMO_Folders::applyHScrollBar(bool on) {
  view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view->horizontalScrollBar()->setEnabled(on);
}

// Undoes setFixedHeight(), which had set the minimum and maximum to the same value; both have to
// be opened for the splitter to resize again.
void KMO_Folders::unfixHeight() {
  content->setMinimumHeight(0);
  content->setMaximumHeight(65535);
}

void KMO_Folders::showEvent(QShowEvent* event) {
  emit madeVisible();
  KMO_DockWidget::showEvent(event);
  if (favouritesAction) {
    favouritesAction->setChecked(favouritesVisible);
    favouritesAction->setEnabled(true);
  }
  // Equal limits are the mark left by keepHeightIfHiding(). No separate flag is kept, so code that
  // fixes the content's height for another reason would be undone here too.
  if (content->minimumHeight() == content->maximumHeight()) emit doUnfixHeight();
}

// Has to run before the base class hides the panel, because it needs the visible state and the
// current height. With content 420 pixels high, both limits become 420, and the panel comes back
// at that height. A panel already hidden keeps the limits it has.
void KMO_Folders::keepHeightIfHiding(bool hiding) {
  if (hiding && shownByUser() && isVisible()) content->setFixedHeight(content->height());
}

void KMO_Folders::setManualVisible(bool visible) {
  keepHeightIfHiding(!visible);
  KMO_DockWidget::setManualVisible(visible);
}

void KMO_Folders::setProgramVisible(bool visible, KMO_DW_HideCause cause) {
  keepHeightIfHiding(!visible);
  KMO_DockWidget::setProgramVisible(visible, cause);
}

// Leaves favouritesVisible alone, so that showEvent() can restore the tick when the panel returns.
void KMO_Folders::favouritesActionOff() {
  if (!favouritesAction) return;
  favouritesAction->setChecked(false);
  favouritesAction->setEnabled(false);
}

void KMO_Folders::hideEvent(QHideEvent* event) {
  KMO_DockWidget::hideEvent(event);
  favouritesActionOff();
}

void KMO_Folders::closeEvent(QCloseEvent* event) {
  KMO_DockWidget::closeEvent(event);
  favouritesActionOff();
}

void KMO_Folders::favoritesClosePressed() {
  favoritePanel->hide();
  // Closing the favourites by hand is remembered, unlike hiding the whole panel: the next
  // showEvent() leaves the toggle unticked. The action stays enabled so that it can be used again.
  favouritesVisible = false;
  if (favouritesAction) favouritesAction->setChecked(false);
}

// Lets the tree scroll past its last row. In per-item mode the bar counts rows, so a maximum of 40
// with extraScrollRows at 1 becomes 41.
void KMO_Folders::dirViewRangeChanged(int, int max) {
  QScrollBar* bar = view->verticalScrollBar();
  // setMaximum() emits rangeChanged, which is connected to this very slot; unblocked, 41 would
  // lead to 42 and so on without end.
  const bool blocked = bar->blockSignals(true);
  bar->setMaximum(max + extraScrollRows);
  bar->blockSignals(blocked);
}

void KMO_Folders::dirViewHRangeChanged(int, int max) {
  // With the scroll bar switched off the range stays as the view set it. Otherwise it is padded
  // with signals blocked, for the same reason as the vertical one.
  if (!hScrollBarAction->isChecked()) return;
  QScrollBar* bar = view->horizontalScrollBar();
  const bool blocked = bar->blockSignals(true);
  bar->setMaximum(max + 5);
  bar->blockSignals(blocked);
}

void KMO_Folders::refreshFoldersSlot() { emit refreshFolders(); }
void KMO_Folders::showAllFilesSlot() { emit showAllChanged(showAllAction->isChecked()); }
void KMO_Folders::showIconsSlot() { emit showIconsChanged(showIconsAction->isChecked()); }
void KMO_Folders::cutFoldernamesSlot() { emit cutFolderNamesChanged(cutNamesAction->isChecked()); }
void KMO_Folders::useHscrollbarSlot() { applyHScrollBar(hScrollBarAction->isChecked()); }
void KMO_Folders::naturalFolderSortSlot() { emit useNaturalSortChanged(naturalSortAction->isChecked()); }
void KMO_Folders::reverseFolderSortSlot() { emit useReverseSortChanged(reverseSortAction->isChecked()); }
void KMO_Folders::folderMonitoringSlot() { emit folderMonitoringChanged(monitoringAction->isChecked()); }
void KMO_Folders::enableFolderEditSlot() { emit enableFolderEditChanged(enableEditAction->isChecked()); }
void KMO_Folders::enableExpandSlot() { emit enableExpandChanged(enableExpandAction->isChecked()); }

void KMO_Folders::enableDropSlot() {
  // Only the availability of autoexpand follows the drop switch; its tick is kept, so turning
  // drops on again brings back the earlier choice.
  enableExpandAction->setEnabled(enableDropAction->isChecked());
  emit enableDropChanged(enableDropAction->isChecked());
}

void KMO_Folders::applyStyle(const QHash<QString, QString>& theme, const QString& menuStyle,
                             const kmo_fontinfo_t& fontinfo, int flags) {
  KMO_DockWidget::applyStyle(theme, menuStyle, fontinfo, flags);
  kmo_setStyleSheet(treeArea, theme.value(QStringLiteral("folderViewBackground")));
  // The view holds both style strings besides the one applied below, so that its look can be
  // switched without the theme at hand.
  view->basicStyle = theme.value(QStringLiteral("folderViewStyleBasic"));
  view->dragStyle = theme.value(QStringLiteral("folderViewStyleDrag"));
  view->menuStyle = menuStyle;
  kmo_setStyleSheet(view, view->basicStyle);
  // Icons are two pixels larger than the text line: a line height of 16 gives 18 by 18. The
  // indentation is one and a half times the width of an M in whole pixels, so 9 gives 27 / 2 = 13.
  const int h = fontinfo.sideBarLineHeight + 2;
  view->setIconSize(QSize(h, h));
  view->setIndentation(fontinfo.sideBarMetrics.horizontalAdvance(QLatin1Char('M')) * 3 / 2);
  favoritePanel->applyStyle(theme, menuStyle, fontinfo, flags);
  folderFilter->applyStyle(theme, fontinfo, flags);
  kmo_setStyleSheet(splitter, theme.value(QStringLiteral("folderSplitter")));
  // A floating panel, or one whose parent is not a main window, has no dock area to ask for and
  // reports NoDockWidgetArea.
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  dockAreaChanged(isFloating() || !window ? Qt::NoDockWidgetArea : window->dockWidgetArea(this));
}
