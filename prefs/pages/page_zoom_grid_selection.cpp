// The Zoom, Grid view, Selection and Multi-window mode pages (sections 10
// to 13), sub-pages of Interface.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "prefs/pages/page_zoom_grid_selection.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

namespace {

// These numbers pick the entries in the dialog's pages and pageLayouts. Both are read with at(),
// so the dialog must have an entry for each of the four sections before build() runs.
constexpr int zoomSection = 10;
constexpr int gridViewSection = 11;
constexpr int selectionSection = 12;
constexpr int multiWindowSection = 13;
// Position of "Custom" in the three "Zoom to" combos. zoomItems() puts it straight after the
// factors, so this must equal the number of entries in KMO_Prefs::mouseZoomList. If a factor is
// added to that list or taken out, this constant has to change with it, or the custom spin boxes
// appear for the wrong entry.
constexpr int customZoomIndex = 5;

// Places a new check box over one row and the given number of columns, and returns it for the
// caller to keep. The parent widget owns it. For example, row 6, column 1 with 2 columns covers
// columns 1 and 2 and leaves column 0 free for a label.
QCheckBox* checkAt(QGridLayout* layout, QWidget* parent, int row, int column, int columns,
                   const QString& text) {
  auto* box = new QCheckBox(text, parent);
  layout->addWidget(box, row, column, 1, columns);
  return box;
}

// The zoom factors as "50%" .. "300%", then "Custom".
QStringList zoomItems() {
  QStringList items;
  // The factor is turned into a whole percentage: 0.5 * 100 with no decimals gives "50%". Only the
  // %1 is replaced by arg(); the percent sign after it stays as text.
  for (float factor : KMO_Prefs::mouseZoomList)
    items << QStringLiteral("%1%").arg(double(factor) * 100.0, 0, 'f', 0);
  // Custom has to stay last, because the enablers treat every index from customZoomIndex upward as
  // custom.
  items << QObject::tr("Custom");
  return items;
}

// A label whose text runs over two lines sits left and in the middle of
// its row.
QLabel* rowLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  // Both spellings of the break are looked for, since the labels of the Multi-window page use
  // both.
  if (text.contains(QLatin1String("<br/>")) || text.contains(QLatin1String("<br>")))
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// Enables a control inside a checkable group box by `on`. While the group is
// unchecked it holds its contents disabled itself: a control that is to
// follow the group is then left without its own disabled mark, so that
// checking the group enables it again, and one that is not is marked.
void setEnabledInGroup(QWidget* w, bool on, bool groupChecked) {
  // In a checked group the plain call is enough: setEnabled() sets or clears the widget's own
  // disabled mark along with its state.
  if (groupChecked) {
    w->setEnabled(on);
    return;
  }
  // Enabling the widget here would make it usable inside an unchecked group, so it is disabled
  // whatever `on` says. The call also sets WA_ForceDisabled, and QGroupBox skips widgets with that
  // mark when it is checked again. That is the wanted result when `on` is false.
  w->setEnabled(false);
  // With `on` true the mark is taken off again while the widget stays disabled. Checking the group
  // later then enables it without any handler of this page being run.
  if (on) w->setAttribute(Qt::WA_ForceDisabled, false);
}

}  // namespace

// The four page builders must run before the bind() call, because the bindings are given the
// control pointers, and those are null until the builders have set them. The builders are
// independent of one another, as each fills only its own section.
void KMO_PrefsPageZoomGridSelection::build() {
  buildZoomPage();
  buildGridViewPage();
  buildSelectionPage();
  buildMultiWindowPage();

  // Brings all three custom spin boxes in line with their combos in one step. It goes into the
  // binding list after the last of the three pairs, when all the combos it reads have been listed.
  const auto customZoomBoxes = [this] {
    zoom_drag_custom_enabler();
    zoom_pan_custom_enabler();
    toggle_zoom_custom_enabler();
  };
  // The order of the list matters. Values are loaded with signals blocked, so the slots connected
  // in the builders do not run then, and the call entries do their work instead. Each call stands
  // after the controls its function reads: MinZoomRangeEnabler() follows cbManualZoomMinAuto, and
  // singleKeyBatchModeChanger() follows both gbOwnSelectionMode and cbSingleFileKeysAsBatch. A new
  // dependent control needs its call placed in the same way.
  dialog.bind(
      {kmo_bind::combo(comboImageZoomNextFile, pref_key::ImageZoomNextFile),
       kmo_bind::combo(comboZoomAndDragValue, pref_key::ZoomAndDragValue),
       kmo_bind::spin(sbZoomAndDragCustom, pref_key::ZoomAndDragCustom),
       kmo_bind::combo(comboZoomAndPanValue, pref_key::ZoomAndPanValue),
       kmo_bind::spin(sbZoomAndPanCustom, pref_key::ZoomAndPanCustom),
       kmo_bind::combo(comboToggleZoomValue, pref_key::ToggleZoomValue),
       kmo_bind::spin(sbToggleZoomCustom, pref_key::ToggleZoomCustom), kmo_bind::call(customZoomBoxes),
       kmo_bind::combo(comboZoomStep, pref_key::ZoomStep),
       kmo_bind::spin(sbManualZoomMin, pref_key::ManualZoomMin),
       kmo_bind::spin(sbManualZoomMax, pref_key::ManualZoomMax),
       kmo_bind::check(cbManualZoomMinAuto, pref_key::ManualZoomMinAuto),
       kmo_bind::call([this] { MinZoomRangeEnabler(); }),
       kmo_bind::check(cbZoomAndPanWithinVisibleArea, pref_key::ZoomAndPanWithinVisibleArea),
       kmo_bind::check(cbZoomAroundMouseCursor, pref_key::ZoomAroundMouseCursor),
       kmo_bind::check(cbZoomAnchorIfMouseInWindow, pref_key::ZoomAnchorIfMouseInWindow),
       kmo_bind::call([this] { ZoomAroundMouseCursor_Changed(); }),
       kmo_bind::check(cbZoomFitAbove100Pct, pref_key::ZoomFitAbove100Pct),
       kmo_bind::check(cbZoomLogicalPixels, pref_key::ZoomLogicalPixels),
       // Loaded blocked: stored values with both keys on show both boxes on.
       kmo_bind::check(cbStartInGridMode, pref_key::StartInGridMode),
       kmo_bind::check(cbRememberGridMode, pref_key::RememberGridMode),
       kmo_bind::check(cbGridFolderBrowse, pref_key::GridFolderBrowse),
       kmo_bind::check(cbGridHideFloatingPanels, pref_key::GridHideFloatingPanels),
       kmo_bind::check(cbGridScrollOnResize, pref_key::GridScrollOnResize),
       kmo_bind::check(cbGridCleanImageOnSwitch, pref_key::GridCleanImageOnSwitch),
       kmo_bind::check(cbThumbnailDragEnabled, pref_key::ThumbnailDragEnabled),
       kmo_bind::check(cbReturnToGridViaDoubleClick, pref_key::ReturnToGridViaDoubleClick),
       kmo_bind::combo(comboGridHideFilmstripPanel, pref_key::GridHideFilmstripPanel),
       kmo_bind::combo(comboGridRawHandling, pref_key::GridRawHandling),
       kmo_bind::combo(comboGridViewFont, pref_key::GridViewFont),
       kmo_bind::check(gbOwnSelectionMode, pref_key::KMOOwnSelectionMode),
       kmo_bind::check(cbSingleFileKeysAsBatch, pref_key::SingleFileKeysAsBatch),
       kmo_bind::combo(comboSingleFileBatchMode, pref_key::SingleFileBatchMode),
       kmo_bind::combo(comboShiftClickRangeStart, pref_key::ShiftClickRangeStart),
       kmo_bind::combo(comboShiftClickExpand, pref_key::ShiftClickExpand),
       kmo_bind::call([this] { singleKeyBatchModeChanger(); }),
       kmo_bind::check(cbSelectionLoadRelativePaths, pref_key::SelectionLoadRelativePaths),
       kmo_bind::check(cbSelectionSaveAssociatedFiles, pref_key::SelectionSaveAssociatedFiles),
       kmo_bind::check(cbSelectAndMoveChangeLastFile, pref_key::SelectAndMoveChangeLastFile),
       kmo_bind::combo(comboMultiWindowZoomNearestWindow, pref_key::MultiWindowZoomNearestWindow),
       kmo_bind::combo(comboZoomMultiwindowEqualize, pref_key::ZoomMultiwindowEqualize),
       kmo_bind::combo(comboMultiWindowZoomLockStateInitial, pref_key::MultiWindowZoomLockStateInitial),
       kmo_bind::combo(comboMultiWindowOnOpenFile, pref_key::MultiWindowOnOpenFile),
       kmo_bind::combo(comboMultiWindowRefreshMode, pref_key::MultiWindowRefreshMode),
       kmo_bind::combo(comboMultiWindowOrder, pref_key::MultiWindowOrder),
       kmo_bind::combo(comboMultiWindowOnSleep, pref_key::MultiWindowOnSleep),
       kmo_bind::check(cbMultiWindowOnFolderChange, pref_key::MultiWindowOnFolderChange),
       kmo_bind::check(cbMultiWindowOnGridMode, pref_key::MultiWindowOnGridMode),
       kmo_bind::check(cbMultiWindowClearOnClose, pref_key::MultiWindowClearOnClose)});
}

// Puts all controls in one group box with its own grid. Column 0 holds the labels, column 1 the
// combos and the range, and column 2 the custom spin boxes; the check boxes from row 7 down start
// in column 0 and span several columns.
void KMO_PrefsPageZoomGridSelection::buildZoomPage() {
  QGridLayout* page = dialog.pageLayouts.at(zoomSection);
  auto* group = new QGroupBox(tr("Common zoom settings"), dialog.pages.at(zoomSection));
  auto* grid = new QGridLayout(group);
  page->addWidget(group, 0, 0, 5, 5);
  // The group covers rows and columns 0 to 4. The spacer lies outside it, in row 6 and column 5,
  // and expands both ways to take up spare room on the right and below.
  page->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 6, 5);

  comboImageZoomNextFile = prefsCombo(
      group, {tr("Keep zoom ratio"), tr("Keep image width"), tr("Fit to window"), tr("Fit to width")});
  grid->addWidget(new QLabel(tr("Image zoom on next file"), group), 0, 0);
  grid->addWidget(comboImageZoomNextFile, 0, 1);

  // The width is measured in the dialog's font on the largest value, 1000, plus some blanks that
  // leave room for the arrows, so the limit follows the font size.
  const int customWidth = QFontMetrics(dialog.font()).horizontalAdvance(QStringLiteral("1000 %    "));
  // Builds one "Zoom to" row. The combo and spin box come in as references to pointers, so the
  // lambda fills the page's members directly. The spin box starts hidden and is shown only by the
  // matching enabler.
  const auto zoomRow = [&](int row, const QString& label, QComboBox*& combo, QSpinBox*& custom) {
    combo = prefsCombo(group, zoomItems());
    custom = prefsSpin(group, 10, 1000, 5, QStringLiteral("%"));
    custom->setMaximumWidth(customWidth);
    custom->hide();
    grid->addWidget(new QLabel(label, group), row, 0);
    grid->addWidget(combo, row, 1);
    grid->addWidget(custom, row, 2);
  };
  zoomRow(1, tr("\"Zoom and Drag\" Zoom to"), comboZoomAndDragValue, sbZoomAndDragCustom);
  zoomRow(2, tr("\"Zoom and Pan\" Zoom to"), comboZoomAndPanValue, sbZoomAndPanCustom);
  zoomRow(3, tr("\"Toggle Zoom\" Zoom to"), comboToggleZoomValue, sbToggleZoomCustom);
  // The slots are connected after both controls of each row exist, since an enabler reads the
  // combo and sets the spin box. The combos were given their entries earlier, so filling them does
  // not run the slots.
  connect(comboZoomAndDragValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageZoomGridSelection::zoom_drag_custom_enabler);
  connect(comboZoomAndPanValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageZoomGridSelection::zoom_pan_custom_enabler);
  connect(comboToggleZoomValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageZoomGridSelection::toggle_zoom_custom_enabler);

  comboZoomStep = prefsCombo(group, {tr("Small"), tr("Medium"), tr("Large")});
  grid->addWidget(new QLabel(tr("Zoom step (for shortcut)"), group), 4, 0);
  grid->addWidget(comboZoomStep, 4, 1);

  // The label spans rows 5 and 6, so it stands centred beside both the range and the "Fit window"
  // box under it.
  grid->addWidget(new QLabel(tr("Zoom In/Zoom Out range"), group), 5, 0, 2, 1, Qt::AlignVCenter);
  // The two ranges meet at 50: the minimum goes from 1 to 50 and the maximum from 50 to 10000. The
  // lower limit can therefore never exceed the upper one, and no check between the two boxes is
  // needed. Widening either range would remove that guarantee.
  sbManualZoomMin = prefsSpin(group, 1, 50, 5, QStringLiteral("%"));
  sbManualZoomMax = prefsSpin(group, 50, 10000, 100, QStringLiteral("%"));
  auto* range = new QHBoxLayout;
  range->addWidget(sbManualZoomMin);
  range->addWidget(new QLabel(QStringLiteral("-"), group));
  range->addWidget(sbManualZoomMax);
  grid->addLayout(range, 5, 1);
  // While this is checked the lower limit is not typed in, so toggling it switches sbManualZoomMin
  // off or on.
  cbManualZoomMinAuto = checkAt(grid, group, 6, 1, 2, tr("Fit window"));
  connect(cbManualZoomMinAuto, &QCheckBox::toggled, this,
          &KMO_PrefsPageZoomGridSelection::MinZoomRangeEnabler);

  cbZoomAndPanWithinVisibleArea = checkAt(grid, group, 7, 0, 4, tr("Zoom+Pan within visible area"));
  cbZoomAroundMouseCursor = checkAt(grid, group, 8, 0, 4, tr("Zoom anchor at mouse cursor"));
  cbZoomAnchorIfMouseInWindow =
      checkAt(grid, group, 9, 0, 4, tr("Only if mouse pointer is inside the image"));
  // The indent marks this box as a refinement of the one above, which also decides whether it is
  // enabled. The em unit makes it grow with the font.
  cbZoomAnchorIfMouseInWindow->setStyleSheet(QStringLiteral("margin-left: 1.2em;"));
  connect(cbZoomAroundMouseCursor, &QCheckBox::toggled, this,
          &KMO_PrefsPageZoomGridSelection::ZoomAroundMouseCursor_Changed);
  cbZoomFitAbove100Pct = checkAt(grid, group, 10, 0, 4, tr("Allow Fit-to-screen to zoom above 1:1"));
  cbZoomLogicalPixels = checkAt(grid, group, 11, 0, 6, tr("Use logical pixels for zoom calculation"));
}

// Adds the controls straight to the section's grid, without a group box: check boxes in rows 0 to
// 7, labelled combos in rows 8 to 10, and a spacer below that pushes them to the top.
void KMO_PrefsPageZoomGridSelection::buildGridViewPage() {
  QGridLayout* grid = dialog.pageLayouts.at(gridViewSection);
  QWidget* page = dialog.pages.at(gridViewSection);
  cbStartInGridMode = checkAt(grid, page, 0, 0, 5, tr("Start in Grid mode"));
  cbRememberGridMode = checkAt(grid, page, 1, 0, 5, tr("Remember Grid/Single file state on exit"));
  // These two boxes exclude each other through their slots: turning one on turns the other off.
  // Both may be off. Exclusive radio-style grouping would not allow that state.
  connect(cbStartInGridMode, &QCheckBox::toggled, this,
          &KMO_PrefsPageZoomGridSelection::startInGridActivator);
  connect(cbRememberGridMode, &QCheckBox::toggled, this,
          &KMO_PrefsPageZoomGridSelection::rememberGridStateActivator);
  cbGridFolderBrowse = checkAt(grid, page, 2, 0, 5, tr("Browse folders in Grid mode"));
  cbGridHideFloatingPanels =
      checkAt(grid, page, 3, 0, 5, tr("Hide panels floating within main window in Grid mode"));
  cbGridScrollOnResize = checkAt(grid, page, 4, 0, 5, tr("Keep current thumbnail visible on Grid resize"));
  cbGridCleanImageOnSwitch =
      checkAt(grid, page, 5, 0, 5, tr("Suppress image flicker on grid / single image mode switch"));
  cbThumbnailDragEnabled = checkAt(grid, page, 6, 0, 5, tr("Allow item drag from Grid/Filmstrip"));
  cbReturnToGridViaDoubleClick =
      checkAt(grid, page, 7, 0, 5, tr("Return to Grid mode via double-click on single file view"));

  // The label takes columns 0 and 1 and the combo columns 2 and 3, which keeps the combos aligned
  // under check boxes that span five columns.
  const auto comboRow = [&](int row, const QString& label, const QStringList& items) {
    QComboBox* combo = prefsCombo(page, items);
    grid->addWidget(new QLabel(label, page), row, 0, 1, 2);
    grid->addWidget(combo, row, 2, 1, 2);
    return combo;
  };
  comboGridHideFilmstripPanel = comboRow(8, tr("Hide docked Filmstrip in Grid mode"),
                                         {tr("No"), tr("If Docked at bottom"), tr("If Docked anywhere")});
  comboGridRawHandling = comboRow(9, tr("RAW processing in Grid mode"), {tr("Partial"), tr("Full")});
  comboGridViewFont =
      comboRow(10, tr("Grid View font size"),
               {tr("Auto"), tr("Extra small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 11, 1);
}

// The group box holds the settings that apply only in the advanced selection mode. The check boxes
// below it are children of the page, not of the group, so unchecking the group leaves them usable.
void KMO_PrefsPageZoomGridSelection::buildSelectionPage() {
  QGridLayout* grid = dialog.pageLayouts.at(selectionSection);
  QWidget* page = dialog.pages.at(selectionSection);
  gbOwnSelectionMode =
      new QGroupBox(tr("Advanced selection mode: single click does not ruin selection"), page);
  // A checkable QGroupBox disables its children while it is unchecked. That is why the label and
  // combo below are switched through setEnabledInGroup() and not with a plain setEnabled().
  gbOwnSelectionMode->setCheckable(true);
  auto* inner = new QGridLayout(gbOwnSelectionMode);
  grid->addWidget(gbOwnSelectionMode, 0, 0, 1, 5);

  // Kept in a member, unlike the other labels here, because singleKeyBatchModeChanger() greys it
  // together with its combo.
  labelSingleFileBatchMode = new QLabel(tr("If the current file is not in the group of selected files "
                                           "single-file shortcuts<br/>will work with:"),
                                        gbOwnSelectionMode);
  labelSingleFileBatchMode->setWordWrap(true);
  // Reserves four lines for the wrapped text: with a line spacing of 16 pixels the label is at
  // least 64 pixels high. It keeps the text from being cut when the page is narrow and the two
  // parts wrap further.
  labelSingleFileBatchMode->setMinimumHeight(4 * QFontMetrics(dialog.font()).lineSpacing());
  labelSingleFileBatchMode->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  comboSingleFileBatchMode =
      prefsCombo(gbOwnSelectionMode, {tr("Current file"), tr("Selected group"), tr("Both")});
  inner->addWidget(labelSingleFileBatchMode, 1, 0, 1, 3);
  inner->addWidget(comboSingleFileBatchMode, 1, 3, 1, 2);

  comboShiftClickRangeStart =
      prefsCombo(gbOwnSelectionMode, {tr("Last checked or unchecked"), tr("Last checked"),
                                      tr("Active (current) file"), tr("Active file/last selection changed")});
  inner->addWidget(new QLabel(tr("Shift-Click: start of selection range"), gbOwnSelectionMode), 2, 0, 1, 3);
  inner->addWidget(comboShiftClickRangeStart, 2, 3, 1, 2);
  comboShiftClickExpand =
      prefsCombo(gbOwnSelectionMode, {tr("Create new selection"), tr("Expand existing selection")});
  inner->addWidget(new QLabel(tr("Shift-Click: range expansion"), gbOwnSelectionMode), 3, 0, 1, 3);
  inner->addWidget(comboShiftClickExpand, 3, 3, 1, 2);

  // This box decides whether the batch mode row inside the group has any use. It sits outside the
  // group, so it can be toggled while the group is unchecked, and the slot has to cope with that
  // case.
  cbSingleFileKeysAsBatch = checkAt(grid, page, 1, 0, 5, tr("Single file keys work for multiple files too"));
  connect(cbSingleFileKeysAsBatch, &QCheckBox::toggled, this,
          &KMO_PrefsPageZoomGridSelection::singleKeyBatchModeChanger);
  cbSelectionLoadRelativePaths = checkAt(grid, page, 2, 0, 5, tr("Ignore folder paths on selection load"));
  cbSelectionSaveAssociatedFiles =
      checkAt(grid, page, 3, 0, 5, tr("Save associated JPEG/HEIC files to filelists"));
  cbSelectAndMoveChangeLastFile =
      checkAt(grid, page, 4, 0, 5, tr("Select-and-advance action changes last file selection state"));
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 9, 5);
}

// Rows 0 to 6 are labelled combos and rows 7 to 9 check boxes across both columns. None of these
// controls depends on another, so the page connects no signals and needs no call entry in build().
void KMO_PrefsPageZoomGridSelection::buildMultiWindowPage() {
  QGridLayout* grid = dialog.pageLayouts.at(multiWindowSection);
  QWidget* page = dialog.pages.at(multiWindowSection);
  // Goes through rowLabel() because several of the texts contain a line break. The combo is
  // returned so that the caller can store it in its member.
  const auto comboRow = [&](int row, const QString& label, const QStringList& items) {
    QComboBox* combo = prefsCombo(page, items);
    grid->addWidget(rowLabel(page, label), row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
  };
  comboMultiWindowZoomNearestWindow =
      comboRow(0, tr("Keyboard/Mouse wheel zoom acts on"), {tr("Main window"), tr("Nearest window")});
  comboZoomMultiwindowEqualize = comboRow(1, tr("Linked window zoom ratio:"),
                                          {tr("Same zoom"), tr("Same width"), tr("Same approx. size")});
  comboMultiWindowZoomLockStateInitial = comboRow(2, tr("Initial zoom lock (link) state:"),
                                                  {tr("Locked"), tr("Not locked"), tr("Keep previous")});
  comboMultiWindowOnOpenFile =
      comboRow(3, tr("When copying a file from<br/>a secondary window use:"),
               {tr("Default image format to display"), tr("Secondary window file format")});
  comboMultiWindowRefreshMode = comboRow(4, tr("Subwindow slight resize<br/>on window contents change"),
                                         {tr("None"), tr("If zoom not changed"), tr("Always")});
  comboMultiWindowOrder =
      comboRow(5, tr("Main/secondary windows order<br>(requires program restart to change)"),
               {tr("Main window at the top-left"), tr("Main window at the top-right")});
  comboMultiWindowOnSleep = comboRow(6, tr("If sleep state entered<br/>in Multi-window mode"),
                                     {tr("Unload all files"), tr("Switch to single-window mode")});
  cbMultiWindowOnFolderChange = checkAt(grid, page, 7, 0, 2, tr("Close multi-window mode on folder change"));
  cbMultiWindowOnGridMode =
      checkAt(grid, page, 8, 0, 2, tr("Close multi-window mode when switching to grid mode"));
  cbMultiWindowClearOnClose =
      checkAt(grid, page, 9, 0, 2, tr("Clear not-visible windows on window layout change"));
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 10, 2);
}

// Shows the spin box only for the last entry: index 4 is still a fixed factor and hides it, index
// 5 is Custom and shows it. An empty choice, index -1, hides it as well. The number in the box is
// kept while it is hidden.
void KMO_PrefsPageZoomGridSelection::zoom_drag_custom_enabler() {
  sbZoomAndDragCustom->setVisible(comboZoomAndDragValue->currentIndex() >= customZoomIndex);
}

// Runs on a change of the combo and again from the binding list, so it reads the current index
// itself and takes no argument.
void KMO_PrefsPageZoomGridSelection::zoom_pan_custom_enabler() {
  sbZoomAndPanCustom->setVisible(comboZoomAndPanValue->currentIndex() >= customZoomIndex);
}

void KMO_PrefsPageZoomGridSelection::toggle_zoom_custom_enabler() {
  sbToggleZoomCustom->setVisible(comboToggleZoomValue->currentIndex() >= customZoomIndex);
}

// Only the enabled state changes. The typed minimum stays in the box and is there again when "Fit
// window" is unchecked.
void KMO_PrefsPageZoomGridSelection::MinZoomRangeEnabler() {
  sbManualZoomMin->setEnabled(!cbManualZoomMinAuto->isChecked());
}

// The dependent box keeps its check mark while disabled, so turning the anchor off and on again
// does not lose the choice.
void KMO_PrefsPageZoomGridSelection::ZoomAroundMouseCursor_Changed() {
  cbZoomAnchorIfMouseInWindow->setEnabled(cbZoomAroundMouseCursor->isChecked());
}

// Acts only when the box has just been turned on. If "Remember" was on, unchecking it emits its
// own toggled signal and runs rememberGridStateActivator(), which finds its box off and does
// nothing, so the two slots cannot call each other endlessly.
void KMO_PrefsPageZoomGridSelection::startInGridActivator() {
  if (cbStartInGridMode->isChecked()) cbRememberGridMode->setChecked(false);
}

// The mirror image of startInGridActivator(). Without the isChecked() test, turning this box off
// would also clear the other one, and neither could stay on.
void KMO_PrefsPageZoomGridSelection::rememberGridStateActivator() {
  if (cbRememberGridMode->isChecked()) cbStartInGridMode->setChecked(false);
}

// Reads both boxes afresh, so it gives the right state after a toggle as well as after loading.
// Example: with the group unchecked and the keys box on, label and combo are disabled but
// unmarked, and checking the group enables them. With the keys box off they are marked, and stay
// disabled when the group is checked.
void KMO_PrefsPageZoomGridSelection::singleKeyBatchModeChanger() {
  const bool keysAsBatch = cbSingleFileKeysAsBatch->isChecked();
  const bool groupChecked = gbOwnSelectionMode->isChecked();
  // Label and combo get the same arguments so that the row is always greyed or active as a whole.
  setEnabledInGroup(labelSingleFileBatchMode, keysAsBatch, groupChecked);
  setEnabledInGroup(comboSingleFileBatchMode, keysAsBatch, groupChecked);
}
