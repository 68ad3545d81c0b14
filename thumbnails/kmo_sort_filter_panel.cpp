/*
 * Builds the dock's title buttons, menus, search rows, category tree and progress row, and turns
 * what the user does in them into signals. The checked menu actions are the stored sort order and
 * panel options: they are read back by OR-ing their values and written by ticking matching bits.
 * The tree shows a source model through a filtering proxy, and the panel remembers which groups
 * are open under the source model's ids, so that this survives filtering. applyStyle sizes the
 * controls by the side bar font and picks icons to suit the theme.
 */
#include "thumbnails/kmo_sort_filter_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QVBoxLayout>

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/metadata_progress.h"
#include "thumbnails/base/sort_filter_tables.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/kmo_custom_date_range_delegate.h"
#include "thumbnails/kmo_sort_filter_view.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerSvgResources() { Q_INIT_RESOURCE(svg); }

namespace {

// Refresh flags: list the folder again, or also read all metadata anew.
constexpr unsigned kRefreshSimple = 2;
constexpr unsigned kRefreshRereadMetadata = 8200;

// Interface grey levels below this one are the dark themes.
constexpr int kDarkGreyLimit = 119;

// The OR of the values of the checked actions.
template <typename Actions>
unsigned checkedBits(const Actions& actions) {
  // Checked values 1 and 4 give 5; with nothing checked the result is 0.
  unsigned bits = 0;
  for (const QAction* action : actions)
    if (action->isChecked()) bits |= action->data().toUInt();
  return bits;
}

// Checks exactly the actions whose value shares a bit with `bits`.
template <typename Actions>
void checkByBits(const Actions& actions, unsigned bits) {
  // setChecked does not raise triggered, the signal the menu slots listen to, so checking actions
  // from code announces nothing by itself. An action whose value is 0 always ends up unchecked.
  for (QAction* action : actions) action->setChecked((action->data().toUInt() & bits) != 0);
}

}  // namespace

KMO_SortFilterPanel::KMO_SortFilterPanel(const QHash<QString, QString>& styles, const kmo_fontinfo_t& font,
                                         QAction* toggleAction, QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(QStringLiteral("Sort & Filter"), styles, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
                     true, toggleAction, parent, flags),
      metrics(QFont()) {
  // Icons are looked up under ":/svg/", and a resource linked in from a static library is not
  // found there until it is registered.
  registerSvgResources();
  content = new QWidget(this);
  bodyLayout = new QVBoxLayout(content);
  setWidget(content);
  // The calls that fill bodyLayout run in top-to-bottom order: search rows, tree, progress row,
  // then the size grip. buildTitleButtons must come before buildSortMenu, which fills the menu
  // created there.
  buildSearchRows();
  buildView();
  buildTitleButtons();
  buildSortMenu();
  setTextFilterVisible(false);
  buildProgressRow();
  buildPanelOptions();
  // The dock's size grip sits in the panel's bottom right corner.
  if (sizeGrip) bodyLayout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
}

void KMO_SortFilterPanel::buildSearchRows() {
  searchGrid = new QGridLayout();
  bodyLayout->addLayout(searchGrid);
  bodyLayout->setAlignment(searchGrid, Qt::AlignCenter);
  searchLabel = new QLabel(QStringLiteral("Search:"), content);
  searchLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  searchEdit = new QLineEdit(content);
  searchEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
  runButton = new QPushButton(content);
  runButton->setToolTip(QStringLiteral("Run filename filtering"));
  cancelButton = new QPushButton(content);
  cancelButton->setToolTip(QStringLiteral("Cancel filename filtering and close input"));
  searchGrid->addWidget(searchLabel, 0, 0, Qt::AlignCenter);
  searchGrid->addWidget(searchEdit, 0, 1, Qt::AlignCenter);
  searchGrid->addWidget(runButton, 0, 2, Qt::AlignCenter);
  searchGrid->addWidget(cancelButton, 0, 3, Qt::AlignCenter);
  invertBox = new QCheckBox(QStringLiteral("Invert filter"), content);
  invertBox->setEnabled(false);
  // Without focus of its own, the box can be clicked while the user is typing and the input does
  // not lose focus, which would count as the end of the edit.
  invertBox->setFocusPolicy(Qt::NoFocus);
  searchGrid->addWidget(invertBox, 1, 1, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);

  // textEdited reports only the user's typing, not changes made from code, so tfEditCanceled has
  // to call tfEdited itself after clearing the input.
  connect(searchEdit, &QLineEdit::textEdited, this, &KMO_SortFilterPanel::tfEdited);
  connect(searchEdit, &QLineEdit::editingFinished, this, &KMO_SortFilterPanel::tfEditFinished);
  connect(searchEdit, &QLineEdit::returnPressed, this, &KMO_SortFilterPanel::tfEditFinished);
  connect(runButton, &QPushButton::clicked, this, &KMO_SortFilterPanel::tfEditFinished);
  connect(cancelButton, &QPushButton::clicked, this, &KMO_SortFilterPanel::tfEditCanceled);
  connect(invertBox, &QCheckBox::toggled, this, &KMO_SortFilterPanel::invertToggled);
}

void KMO_SortFilterPanel::buildView() {
  view = new KMO_SortFilterView(content);
  view->setItemDelegate(new KMO_CustomDateRangeDelegate(view));
  bodyLayout->addWidget(view);
  view->header()->hide();
  view->setAlternatingRowColors(true);
  view->setFocusPolicy(Qt::NoFocus);
  view->setCursor(Qt::ArrowCursor);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(view, &QTreeView::expanded, this, &KMO_SortFilterPanel::viewExpanded);
  connect(view, &QTreeView::collapsed, this, &KMO_SortFilterPanel::viewCollapsed);
  // Passed straight on as the panel's own signal of the same name.
  connect(view, &KMO_SortFilterView::editRequested, this, &KMO_SortFilterPanel::editRequested);

  proxy = new StatsProxyFilter(this);
  // Set before the view and any source model are attached, so no invalidate is needed here; later
  // changes go through applyOptions.
  proxy->options = STATS_SHOW_FILE_STATUS | STATS_SHOW_ZERO;
  proxy->setDynamicSortFilter(true);
  view->setModel(proxy);
}

// The button is a child of the title bar even when there is no horizontal title layout to insert
// it into, so the result is never null and applyStyle can use it unchecked.
QPushButton* KMO_SortFilterPanel::titleButton(const QString& toolTip) {
  auto* button = new QPushButton(titleBar);
  button->setToolTip(toolTip);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  // Each goes to position 1, so the three read search, sort, refresh.
  if (titleBarHLayout) titleBarHLayout->insertWidget(1, button);
  return button;
}

void KMO_SortFilterPanel::buildTitleButtons() {
  // The menus are created empty or filled before their buttons, since setMenu needs them. The
  // buttons are created in the reverse of their order on screen.
  refreshMenu = new QMenu(this);
  connect(refreshMenu->addAction(QStringLiteral("Re-read current folder")), &QAction::triggered, this,
          &KMO_SortFilterPanel::refreshFolderCheckSimple);
  connect(refreshMenu->addAction(QStringLiteral("Forced full metadata read")), &QAction::triggered, this,
          &KMO_SortFilterPanel::refreshFolderCheckRereadMetadata);
  refreshButton = titleButton(QStringLiteral("Current folder refresh"));
  refreshButton->setMenu(refreshMenu);
  sortMenu = new QMenu(this);
  sortButton = titleButton(QStringLiteral("Set file sort order"));
  sortButton->setMenu(sortMenu);
  searchButton = titleButton(QStringLiteral("Lookup/filter file(s) by name"));
  connect(searchButton, &QPushButton::pressed, this, &KMO_SortFilterPanel::tfTurnEdit);
}

void KMO_SortFilterPanel::buildSortMenu() {
  // The disabled heading is not added to sortActions, so it takes no part in reading or writing
  // the order.
  sortMenu->addAction(QStringLiteral("Set file sort order"))->setEnabled(false);
  sortMenu->addSeparator();
  // The table's order matters: its first entry becomes the initial sort key, and sortOptionChanged
  // treats its last entry as the one that a change of key leaves alone.
  for (const KMO_SortFilterEntry& entry : kmo_sort_entries) {
    if (entry.value >= KMO_SORT_MODIFIERS) sortMenu->addSeparator();
    QAction* action = sortMenu->addAction(QString::fromLatin1(entry.text));
    action->setCheckable(true);
    action->setData(entry.value);
    connect(action, &QAction::triggered, this, &KMO_SortFilterPanel::sortOptionChanged);
    sortActions.append(action);
  }
  sortActions.first()->setChecked(true);
}

void KMO_SortFilterPanel::buildProgressRow() {
  auto* row = new QHBoxLayout();
  progressBar = new QProgressBar(content);
  progressBar->setFormat(QStringLiteral(" Decoding metadata %p% "));
  cancelReadButton = new QPushButton(content);
  cancelReadButton->setToolTip(QStringLiteral("Cancel metadata read"));
  cancelReadButton->setFocusPolicy(Qt::NoFocus);
  cancelReadButton->setCursor(Qt::ArrowCursor);
  // A press only sends the request. The row stays on screen until setProgressData is next called
  // with counts that hide it.
  connect(cancelReadButton, &QPushButton::pressed, this, &KMO_SortFilterPanel::cancelMetadataReadpressed);
  progressBar->hide();
  cancelReadButton->hide();
  row->addWidget(progressBar);
  row->addWidget(cancelReadButton);
  bodyLayout->addLayout(row);
}

void KMO_SortFilterPanel::buildPanelOptions() {
  alwaysShowOptions = true;
  for (const KMO_SortFilterEntry& entry : kmo_panel_options) {
    QAction* action = optionsMenu->addAction(QString::fromLatin1(entry.text));
    action->setCheckable(true);
    action->setData(entry.value);
    // Connected to triggered rather than toggled, so that setSortPanelOptions can tick the actions
    // without running this slot once for each of them.
    connect(action, &QAction::triggered, this, &KMO_SortFilterPanel::panelOptionsChanged);
    optionActions.append(action);
  }
}

// --- sort order ---

unsigned KMO_SortFilterPanel::getSortOrder() const { return checkedBits(sortActions); }

// Emits nothing, unlike a choice in the menu, so a stored order can be loaded without being
// reported back as a change.
void KMO_SortFilterPanel::setSortOrder(unsigned order) { checkByBits(sortActions, order); }

void KMO_SortFilterPanel::sortOptionChanged() {
  auto* chosen = qobject_cast<QAction*>(sender());
  // sender() is null when the slot is called directly rather than through a signal.
  if (!chosen) return;
  const unsigned value = chosen->data().toUInt();
  // By now the click has already toggled the chosen action. Clicking the key that was in force has
  // just unticked it, and the loop ticks it again, so a click never leaves the menu without a key.
  // A modifier skips the loop and simply keeps its new state.
  if (value < KMO_SORT_MODIFIERS) {
    // A key is checked alone and clears "Reverse sort"; locked-first stays.
    for (QAction* action : sortActions.mid(0, KMO_SORT_ENTRY_COUNT - 1))
      action->setChecked(action->data().toUInt() == value);
  }
  emit sortOrderChanged(getSortOrder());
}

// --- panel options ---

unsigned KMO_SortFilterPanel::getSortPanelOptions() const { return checkedBits(optionActions); }

// Ticks the actions first, because applyOptions may then have to untick the dependent one.
// Listeners are told if the resulting bits differ from the proxy's.
void KMO_SortFilterPanel::setSortPanelOptions(unsigned bits) {
  checkByBits(optionActions, bits);
  applyOptions(bits);
}

void KMO_SortFilterPanel::panelOptionsChanged() { applyOptions(getSortPanelOptions()); }

// Both the menu and setSortPanelOptions end here. The option at position 1 depends on the file
// status option, so its tick, its visibility and its bit are kept in step before the bits reach
// the proxy.
void KMO_SortFilterPanel::applyOptions(unsigned bits) {
  const unsigned old = proxy->options;
  QAction* selected = optionActions.at(1);
  if (bits & STATS_SHOW_FILE_STATUS) {
    selected->setVisible(true);
  } else {
    selected->setChecked(false);
    selected->setVisible(false);
    // Unticking the action does not alter the bits passed in, so the flag is removed here too;
    // otherwise the proxy would go on filtering by an option that the menu no longer offers.
    bits &= ~unsigned(STATS_SHOW_SELECTED);
  }
  proxy->options = bits;
  // The filter is run again even when the bits are the same; only the signal depends on a change.
  proxy->invalidate();
  if (bits != old) emit filterOptionsChanged(old, bits);
}

// --- text filter ---

void KMO_SortFilterPanel::setTextFilterVisible(bool visible) {
  // The casts give the list one element type. The widgets are of different classes, and the type
  // could not be deduced from the bare pointers.
  for (QWidget* w : {static_cast<QWidget*>(searchLabel), static_cast<QWidget*>(searchEdit),
                     static_cast<QWidget*>(runButton), static_cast<QWidget*>(cancelButton),
                     static_cast<QWidget*>(invertBox)})
    w->setVisible(visible);
}

// Hiding the rows this way keeps the typed text and any filter in force; tfEditCanceled is the way
// to drop both.
void KMO_SortFilterPanel::showTf(bool show, bool noFocus) {
  setTextFilterVisible(show);
  if (show && !noFocus) searchEdit->setFocus();
}

void KMO_SortFilterPanel::tfTurnEdit() {
  // In a hidden panel searchEdit->isVisible() is false whatever its own state, so the toggle could
  // not tell an open input from a closed one.
  if (!isVisible()) return;
  if (searchEdit->isVisible())
    tfEditCanceled();
  else
    showTf(true, false);
}

void KMO_SortFilterPanel::tfEdited(const QString& text) {
  searchLabel->setText(kmo_search_heading(text));
  // The text now differs from what was last sent. Until the edit is finished, invertToggled must
  // not send it, or a half-typed name would be applied.
  filterApplied = false;
  invertBox->setEnabled(!searchEdit->text().isEmpty());
}

void KMO_SortFilterPanel::tfEditFinished() {
  const QString text = searchEdit->text();
  // Text that is refused here leaves filterApplied as it was and sends nothing.
  if (!kmo_text_filter_sendable(text)) return;
  filterApplied = true;
  emit textFilterSet(text, invertBox->isChecked());
}

void KMO_SortFilterPanel::invertToggled() {
  const QString text = searchEdit->text();
  // The box acts at once only on a filter already sent. Otherwise its state simply goes out with
  // the next finished edit.
  if (filterApplied && kmo_text_filter_sendable(text)) emit textFilterSet(text, invertBox->isChecked());
}

void KMO_SortFilterPanel::tfEditCanceled() {
  // The text goes first, because hiding an input that has the focus can end the edit and run
  // tfEditFinished, which should then find no old text. tfEdited comes after that, so
  // filterApplied ends up false in either case. The invert box keeps its tick but is disabled.
  searchEdit->clear();
  setTextFilterVisible(false);
  tfEdited(QString());
  emit textFilterCleared();
}

// --- refresh ---

void KMO_SortFilterPanel::refreshFolderCheckSimple() { emit refreshFolderPressed(kRefreshSimple); }

void KMO_SortFilterPanel::refreshFolderCheckRereadMetadata() { emit refreshFolderPressed(kRefreshRereadMetadata); }

// --- progress ---

void KMO_SortFilterPanel::setProgressData(int files, int metadataPending, int thumbnailsRequested,
                                          int thumbnailsPending) {
  const KMO_ProgressRow row = metadataProgressRow(files, metadataPending, thumbnailsRequested, thumbnailsPending);
  if (!row.visible) {
    progressBar->hide();
    cancelReadButton->hide();
    return;
  }
  progressBar->show();
  // The maximum must be set before the value, since QProgressBar ignores a value outside its
  // range: with a maximum of 100, a value of 150 would be lost if it came before the new maximum
  // of 200.
  if (progressBar->maximum() != row.maximum) progressBar->setMaximum(row.maximum);
  progressBar->setFormat(row.format);
  progressBar->setValue(row.value);
  cancelReadButton->setVisible(row.cancelVisible);
}

// --- category tree ---

void KMO_SortFilterPanel::setDataModel(QAbstractItemModel* model) {
  proxy->setSourceModel(model);
  // With -1 the proxy's filter key covers all columns.
  proxy->setFilterKeyColumn(-1);
  for (int r = 0; r < proxy->rowCount(); ++r) view->setFirstColumnSpanned(r, QModelIndex(), true);
  // The header has these sections only once a model with at least two columns is attached, so this
  // cannot move to buildView. Fixed sections leave the widths to fitSize.
  view->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  view->header()->setSectionResizeMode(1, QHeaderView::Fixed);
}

// Splits the panel's width between names and counts. Before a model is set there are no groups and
// nothing happens, which covers early resize events.
void KMO_SortFilterPanel::fitSize() {
  const int groups = proxy->rowCount();
  if (groups == 0) return;
  const QModelIndex group = proxy->index(groups > 1 ? 1 : 0, 0);
  // The first row of the second group, or of the only one, stands for all rows. If that group has
  // no rows the index is invalid, so the default font and a count width of 0 are used.
  const QModelIndex cell = proxy->index(0, 1, group);
  const QVariant fontData = cell.data(Qt::FontRole);
  const QFont font = fontData.isValid() ? fontData.value<QFont>() : QFont();
  const int countChars = cell.data(SMR_COUNT_WIDTH).toInt();
  const int w10 = QFontMetrics(font).horizontalAdvance(QStringLiteral("1234567890"));
  // Multiplying before dividing keeps the fraction of a digit: ten digits of 78 pixels and 5
  // characters give 39, where 78 / 10 * 5 would give 35.
  const int countWidth = w10 * countChars / 10;
  view->setColumnWidth(1, countWidth);
  const int nameWidth = (width() - 1) - countWidth - w10 / 10;
  // With a width of 250, a count width of 35 and w10 of 70, nameWidth is 249 - 35 - 7 = 207 and
  // the column gets 193. Below 45 the column keeps its former width.
  if (nameWidth >= 45) view->setColumnWidth(0, nameWidth - 14);
  for (int r = 0; r < groups; ++r) view->setFirstColumnSpanned(r, QModelIndex(), true);
}

void KMO_SortFilterPanel::resizeEvent(QResizeEvent* event) {
  KMO_DockWidget::resizeEvent(event);
  fitSize();
}

void KMO_SortFilterPanel::setExpanded(const QModelIndex& index, bool open) {
  if (!index.isValid()) return;
  // The id must come from the source index: the proxy's internalId is its own bookkeeping and says
  // nothing about the group.
  expanded[unsigned(proxy->mapToSource(index).internalId())] = open;
}

void KMO_SortFilterPanel::viewExpanded(const QModelIndex& index) { setExpanded(index, true); }

void KMO_SortFilterPanel::viewCollapsed(const QModelIndex& index) { setExpanded(index, false); }

void KMO_SortFilterPanel::restoreExpanded() {
  // Opening and closing rows from code also emits expanded and collapsed. Blocked, they cannot
  // write back into the hash being read here. Groups without an entry are closed, and entries of
  // groups now filtered out are kept.
  const QSignalBlocker blocker(view);
  for (int r = 0; r < proxy->rowCount(); ++r) {
    const QModelIndex index = proxy->index(r, 0);
    view->setExpanded(index, expanded.value(unsigned(proxy->mapToSource(index).internalId()), false));
  }
}

// Lists only the open groups, in no fixed order: {1: open, 2: closed, 5: open} gives "1" and "5".
// loadExpanded takes the same form and closes the groups that are not listed.
QStringList KMO_SortFilterPanel::expandedList() const {
  QStringList list;
  for (auto it = expanded.constBegin(); it != expanded.constEnd(); ++it)
    if (it.value()) list << QStringLiteral("%1").arg(it.key());
  return list;
}

void KMO_SortFilterPanel::loadExpanded(const QStringList& list) {
  expanded.clear();
  for (const QString& text : list) expanded[text.toUInt()] = true;
  restoreExpanded();
}

void KMO_SortFilterPanel::clearFiltering() {
  // The cast gives null with no model or one of another class, and then only the open groups are
  // restored. The text filter is not touched.
  if (auto* stats = qobject_cast<KMO_FolderStatsModel*>(proxy->sourceModel())) stats->clearChecks();
  restoreExpanded();
}

// --- style ---

void KMO_SortFilterPanel::applyStyle(const QHash<QString, QString>& styles, const QString& styleSheet,
                                     const kmo_fontinfo_t& font, int greyLevel) {
  KMO_DockWidget::applyStyle(styles, styleSheet, font, greyLevel);
  refreshMenu->setStyleSheet(styleSheet);
  sortMenu->setStyleSheet(styleSheet);
  content->setStyleSheet(styles.value(QStringLiteral("FilterSortWidget")));
  progressBar->setStyleSheet(styles.value(QStringLiteral("FilterProgressBar")));
  invertBox->setStyleSheet(styles.value(QStringLiteral("FilterFileInverted")));
  searchLabel->setStyleSheet(styles.value(QStringLiteral("FilterFileHeadingLabel")));
  searchEdit->setStyleSheet(styles.value(QStringLiteral("FilterFileInputLine")));
  view->setStyleSheet(styles.value(QStringLiteral("FilterCategoryList")));

  metrics = font.sideBarMetrics;
  // At least 1, so that the button sizes computed from it are never zero.
  const int u = qMax(1, font.sideBarCharWidth);
  for (QPushButton* button : {cancelReadButton, runButton, cancelButton}) button->setFixedSize(2 * u, 2 * u);
  searchLabel->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Search:")));

  // The title bar icons follow the suffix named by the style, while the icons in the body are
  // chosen by grey level below. A key missing from styles gives an empty string, which means no
  // suffix or no style sheet.
  const QString suffix = styles.value(QStringLiteral("DockSuffix"));
  const QString buttonStyle = styles.value(titleBarHLayout ? QStringLiteral("buttonStyleHz") : QStringLiteral("buttonStyle"));
  const struct {
    QPushButton* button;
    const char* icon;
  } titleIcons[] = {{searchButton, ":/svg/search-file%1.svg"}, {refreshButton, ":/svg/reload%1.svg"},
                    {sortButton, ":/svg/sort%1.svg"}};
  for (const auto& t : titleIcons) {
    t.button->setIcon(QIcon(QString::fromLatin1(t.icon).arg(suffix)));
    t.button->setStyleSheet(buttonStyle);
  }
  // A level of 118 takes the white icons, 119 the normal ones.
  const bool dark = greyLevel < kDarkGreyLimit;
  cancelReadButton->setIcon(QIcon(dark ? QStringLiteral(":/svg/cancel-filter-white.svg")
                                       : QStringLiteral(":/svg/cancel-filter.svg")));
  cancelButton->setIcon(QIcon(dark ? QStringLiteral(":/svg/clear-button-white.svg")
                                   : QStringLiteral(":/svg/clear-button.svg")));
  runButton->setIcon(QIcon(dark ? QStringLiteral(":/svg/search-file-button-white.svg")
                                : QStringLiteral(":/svg/search-file-button.svg")));

  progressBar->setMinimumWidth(5 * u);
  // The sample text stands for a long row, and the 4 * u adds room beside it.
  setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("21-10-1999 2000 3333")) + 4 * u);
  view->setIndentation(u);
  // Multiplied first because 4 / 5 alone is 0 in integers; u = 8 gives 6.
  view->setIconSize(QSize(4 * u / 5, 4 * u / 5));
  dockMayChanged();
}
