// The Interface and Panels pages (sections 8 and 9): fonts, the background
// grey and the marking of selected files (previewed at once while the
// dialog runs), drop and wheel behaviour, interface scaling, start-up
// switches, the side panels and the filmstrip panel.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "prefs/pages/page_interface.h"

#include "prefs/base/style_factory.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "prefs/pages/page_zoom_grid_selection.h"
#include "vocab/pref_keys.h"

namespace {

// Index of the Panels page in both dialog.pages and dialog.pageLayouts. The two containers need
// their entry under this number before buildPanelsPage() runs.
constexpr int panelsSection = 9;

// Puts the label in column 0 and the combo in column 1, and returns the combo for the caller to
// keep in a member. Callers connect their slots only after this returns, so filling the list
// cannot trigger them. The order of the items matters: interfaceChangedSlot() passes on the index
// of a combo, not its text.
QComboBox* comboRow(QGridLayout* layout, QWidget* page, int row, const QString& label,
                    const QStringList& items) {
  QComboBox* combo = prefsCombo(page, items);
  layout->addWidget(new QLabel(label, page), row, 0);
  layout->addWidget(combo, row, 1);
  return combo;
}

// The slider spans columns 1 and 2, so anything else in the row has to start at column 3, as the
// background swatch does. With tracking on, valueChanged arrives during a drag and not just at its
// end: bgChanged() relies on this to recolour the swatch live, while interfaceChangedSlot() has to
// hold back until the handle is released.
QSlider* sliderRow(QGridLayout* layout, QWidget* page, int row, const QString& label, int lo, int hi) {
  auto* slider = new QSlider(Qt::Horizontal, page);
  slider->setRange(lo, hi);
  slider->setTracking(true);
  slider->setProperty("limited", true);
  layout->addWidget(new QLabel(label, page), row, 0);
  layout->addWidget(slider, row, 1, 1, 2);
  return slider;
}

QCheckBox* checkRow(QGridLayout* layout, QWidget* page, int row, int columns, const QString& text) {
  auto* box = new QCheckBox(text, page);
  layout->addWidget(box, row, 0, 1, columns);
  return box;
}

// Builds the list on each call, so the texts come from the translator installed at that moment.
// "Auto" takes index 0 here, which shifts the sizes by one against the panels font list: "Small"
// is 2 in this list but 1 in that one. An index from one font combo must not be reused for another
// without allowing for this.
QStringList fontSteps() {
  return {QObject::tr("Auto"),   QObject::tr("Extra small"), QObject::tr("Small"),
          QObject::tr("Normal"), QObject::tr("Large"),       QObject::tr("Extra large")};
}

}  // namespace

// Both pages have to be built before the bind call, because the bindings are given the control
// pointers that the two build functions assign.
void KMO_PrefsPageInterface::build() {
  buildInterfacePage();
  buildPanelsPage();

  // Each entry pairs a control with its preference key; the two call entries have no key and only
  // refresh what depends on the controls. They stand after the bindings whose controls they read:
  // bgChanged() after the background slider, manualScaleEnablerNotSlot() after the scaling box,
  // mode and value. Keep that order when adding entries.
  dialog.bind({kmo_bind::combo(comboBottomBarFont, pref_key::BottomBarFont),
               kmo_bind::spin(sliderBackgroundTone, pref_key::BackgroundTone),
               kmo_bind::spin(sliderSelectedContrast, pref_key::FilmstripSelectedItemContrast),
               kmo_bind::combo(comboSelectedFilesColor, pref_key::SelectedFilesColor),
               // The swatch shows the loaded grey even when the slider kept its value.
               kmo_bind::call([this] { bgChanged(); }),
               kmo_bind::combo(comboActiveItemBorder, pref_key::FilmstripActiveItemBorder),
               kmo_bind::combo(comboRaiseWindowOnDrop, pref_key::RaiseWindowOnDrop),
               kmo_bind::combo(comboDialogsFont, pref_key::DialogsFont),
               kmo_bind::combo(comboMenusFont, pref_key::MenusFont),
               kmo_bind::spin(sbWheelDelta, pref_key::WheelDelta),
               kmo_bind::check(cbInterfaceScaleEnable, pref_key::InterfaceScaleEnable),
               kmo_bind::combo(comboInterfaceScaleMode, pref_key::InterfaceScaleMode),
               kmo_bind::spin(sbInterfaceScaleValue, pref_key::InterfaceScaleValue),
               // Loading leaves the restart note as it is.
               kmo_bind::call([this] { manualScaleEnablerNotSlot(); }),
               kmo_bind::check(cbCombineNextPrevKeypresses, pref_key::CombineNextPrevKeypresses),
               kmo_bind::check(cbUseScrollbarsInSingleView, pref_key::UseScrollbarsInSingleView2),
               kmo_bind::check(cbRestoreViewSettings, pref_key::RestoreViewSettings),
               kmo_bind::check(cbUseBuiltinFoldersIcons, pref_key::UseBuiltinFoldersIcons).kept(),
               kmo_bind::check(cbOpenFoldersIfNoFilePassed, pref_key::OpenFoldersIfNoFilePassed),
               kmo_bind::check(cbDisableSplashScreen, pref_key::DisableSplashScreen),
               kmo_bind::combo(comboSideBarFont, pref_key::SideBarFont),
               kmo_bind::combo(comboInterfaceColor, pref_key::InterfaceColor),
               kmo_bind::check(cbHideStatusBarWithWindows, pref_key::HideStatusBarWithWindows),
               kmo_bind::check(cbNoTransparencyOutsideWindows, pref_key::NoTransparencyOutsideWindows),
               kmo_bind::check(cbDimPanelsOnSwitchingFiles, pref_key::DimPanelsOnSwitchingFiles),
               kmo_bind::check(cbRestoreHiddenPanelsState, pref_key::RestoreHiddenPanelsState),
               kmo_bind::combo(comboDoNotHideOutsideWindows, pref_key::DoNotHideOutsideWindows),
               kmo_bind::combo(comboFilmStripFont, pref_key::FilmStripFont),
               kmo_bind::combo(comboFilmstripCenterEdgeItems, pref_key::FilmstripCenterEdgeItems)});
}

void KMO_PrefsPageInterface::buildInterfacePage() {
  QGridLayout* layout = dialog.pageLayouts.at(KMO_Prefs_Dialog::interfaceSection);
  QWidget* page = dialog.pages.at(KMO_Prefs_Dialog::interfaceSection);
  comboBottomBarFont =
      comboRow(layout, page, 0, tr("Bottom bar font size"), {tr("Normal"), tr("Large"), tr("Extra large")});

  sliderBackgroundTone = sliderRow(layout, page, 1, tr("Background Gray Level"), 0, 255);
  backgroundSwatch = new QLabel(QStringLiteral("  "), page);
  layout->addWidget(backgroundSwatch, 1, 3);
  // Connected only once the swatch exists, since bgChanged() uses it without a null test.
  connect(sliderBackgroundTone, &QSlider::valueChanged, this, &KMO_PrefsPageInterface::bgChanged);
  sliderSelectedContrast = sliderRow(layout, page, 2, tr("Selected/active files contrast"), 1, 25);

  comboSelectedFilesColor = comboRow(
      layout, page, 3, tr("Selected files background"),
      {tr("None"), tr("Red"), tr("Green"), tr("Blue"), tr("Cyan"), tr("Magenta"), tr("Yellow"), tr("Gray")});
  comboActiveItemBorder =
      comboRow(layout, page, 4, tr("Active (current) file border"),
               {tr("Normal"), tr("More contrast"), tr("Green"), tr("Blue"), tr("Magenta"), tr("Yellow")});
  comboRaiseWindowOnDrop = comboRow(layout, page, 5, tr("Activate program on file drop"),
                                    {tr("None"), tr("Fullscreen mode"), tr("Always")});
  comboDialogsFont = comboRow(layout, page, 6, tr("Standard dialogs font size"),
                              {tr("Default"), tr("Same size as panels font"), tr("Extra Small"), tr("Small"),
                               tr("Normal"), tr("Large"), tr("Extra large")});
  // Goes straight to the dialog instead of through interfaceChangedSlot(), so this font is not
  // among the values sent with interfaceChanged.
  connect(comboDialogsFont, QOverload<int>::of(&QComboBox::currentIndexChanged), &dialog,
          &KMO_Prefs_Dialog::changeDialogFontSize);

  comboMenusFont =
      comboRow(layout, page, 7, tr("Menus font size"),
               {tr("Default"), tr("Extra Small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  // This connection is made before the sample button and menu exist; runMenuSample() tests both
  // pointers for that reason.
  connect(comboMenusFont, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageInterface::runMenuSample);
  sampleMenuButton = new QPushButton(tr("Sample menu"), page);
  // The button is the menu's parent and so deletes it; setMenu() further down does not transfer
  // ownership. The entries have no slots, as they serve only to show the chosen font.
  sampleMenu = new QMenu(sampleMenuButton);
  sampleMenu->addAction(tr("Menu Item 1"));
  sampleMenu->addAction(tr("Menu Item 2"));
  sampleMenu->addSeparator();
  sampleMenu->addAction(tr("Menu Item 3"));
  QMenu* sub = sampleMenu->addMenu(tr("Submenu"));
  for (int i = 1; i <= 3; ++i) sub->addAction(tr("Submenu Item %1").arg(i));
  sampleMenu->addAction(tr("Menu Item 4"));
  sampleMenuButton->setMenu(sampleMenu);
  sampleMenuButton->hide();
  layout->addWidget(sampleMenuButton, 7, 2, 1, 2);

  sbWheelDelta = prefsSpin(page, 0, 2000, 50, tr(" msec"));
  layout->addWidget(new QLabel(tr("Ignore successive wheel events for"), page), 8, 0);
  layout->addWidget(sbWheelDelta, 8, 1);

  cbInterfaceScaleEnable = new QCheckBox(tr("Enable global interface scaling"), page);
  comboInterfaceScaleMode = prefsCombo(page, {tr("Auto"), tr("Manual"), tr("Env. variable")});
  sbInterfaceScaleValue = prefsSpin(page, 100, 400, 10, QStringLiteral("%"));
  layout->addWidget(cbInterfaceScaleEnable, 9, 0);
  layout->addWidget(comboInterfaceScaleMode, 9, 1);
  layout->addWidget(sbInterfaceScaleValue, 9, 2);
  scalingRestartNote =
      new QLabel(tr("<i>Global interface scaling takes effect on program (re)start</i>"), page);
  scalingRestartNote->setWordWrap(true);
  scalingRestartNote->hide();
  layout->addWidget(scalingRestartNote, 10, 0, 1, 4);
  // Both connections wait until the mode combo, the percentage box and the restart note have been
  // created, because the slot uses all three without testing them.
  connect(cbInterfaceScaleEnable, &QCheckBox::toggled, this, &KMO_PrefsPageInterface::manualScaleEnablerSlot);
  connect(comboInterfaceScaleMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageInterface::manualScaleEnablerSlot);

  cbCombineNextPrevKeypresses =
      checkRow(layout, page, 11, 4, tr("Combine multiple next/prev file keypresses into one jump"));
  cbUseScrollbarsInSingleView = checkRow(layout, page, 12, 4, tr("Use scrollbars in Single View mode"));
  cbRestoreViewSettings = checkRow(layout, page, 13, 4, tr("Restore last View settings on program start"));
  cbUseBuiltinFoldersIcons =
      checkRow(layout, page, 14, 4, tr("Use built-in drive/folder icons in Folders panel"));
  cbOpenFoldersIfNoFilePassed =
      checkRow(layout, page, 15, 4, tr("Force open folders panel if started without filename"));
  cbDisableSplashScreen = checkRow(layout, page, 16, 3, tr("Disable splash screen"));

  bottomBarEditorButton = new QPushButton(tr("Edit bottom bar items"), page);
  layout->addWidget(bottomBarEditorButton, 17, 0);
  connect(bottomBarEditorButton, &QPushButton::clicked, this, &KMO_PrefsPageInterface::runBottombarEditor);
  // The expanding spacer sits one row below and one column right of the controls and takes up the
  // spare room, so the controls stay together at the top left. A new row has to go above it, and
  // the spacer has to move down with it.
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 18, 4);
}

void KMO_PrefsPageInterface::buildPanelsPage() {
  QGridLayout* layout = dialog.pageLayouts.at(panelsSection);
  QWidget* page = dialog.pages.at(panelsSection);
  comboSideBarFont = comboRow(layout, page, 0, tr("Panels font size"),
                              {tr("Extra small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  comboInterfaceColor = comboRow(layout, page, 1, tr("Panels color scheme"),
                                 {tr("Black"), tr("Dark Gray"), tr("Medium Gray"), tr("Gray"),
                                  tr("Light Gray"), tr("Bright Gray"), tr("White")});

  // The group has its own grid, so its row and column numbers are independent of the page's: boxes
  // span six columns inside, while the group itself spans five columns of the page.
  auto* hiding = new QGroupBox(tr("Hide panels on Tab"), page);
  auto* hidingGrid = new QGridLayout(hiding);
  cbHideStatusBarWithWindows =
      checkRow(hidingGrid, hiding, 1, 6, tr("Hide bottom window bar when hiding panels"));
  cbNoTransparencyOutsideWindows =
      checkRow(hidingGrid, hiding, 2, 6, tr("Disable transparency for panels outside of main window"));
  cbDimPanelsOnSwitchingFiles =
      checkRow(hidingGrid, hiding, 3, 6, tr("Dim Histogram/Stats/EXIF panels while changing files"));
  cbRestoreHiddenPanelsState =
      checkRow(hidingGrid, hiding, 4, 6, tr("Restore Panels -> Hide all state on program start"));
  comboDoNotHideOutsideWindows =
      prefsCombo(hiding, {tr("Hide all"), tr("Those inside main window"), tr("Do not hide")});
  hidingGrid->addWidget(new QLabel(tr("Hide floating panels"), hiding), 5, 0, 1, 2);
  hidingGrid->addWidget(comboDoNotHideOutsideWindows, 5, 2, 1, 3);
  layout->addWidget(hiding, 2, 0, 1, 5);

  auto* filmstrip = new QGroupBox(tr("Filmstrip panel settings"), page);
  auto* filmstripGrid = new QGridLayout(filmstrip);
  // The row helpers accept any grid and parent, so here they fill the group's grid with the group
  // as parent.
  comboFilmStripFont = comboRow(filmstripGrid, filmstrip, 0, tr("Font size"), fontSteps());
  comboFilmstripCenterEdgeItems = comboRow(filmstripGrid, filmstrip, 1, tr("Center Filmstrip items"),
                                           {tr("No centering"), tr("Edge items only"), tr("Always center")});
  layout->addWidget(filmstrip, 6, 0, 1, 5);
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 8, 5);
}

// Uses the slider value for red, green and blue alike, which gives a neutral grey: 128 becomes
// "#808080". That name fills %1, the background and border, and also %2, the text colour, so the
// label shows as a plain patch.
void KMO_PrefsPageInterface::bgChanged() {
  const QString grey =
      QColor(sliderBackgroundTone->value(), sliderBackgroundTone->value(), sliderBackgroundTone->value())
          .name();
  backgroundSwatch->setStyleSheet(
      QStringLiteral("QLabel { background-color : %1; color : %2; min-height: 2em; min-width: 2em; "
                     "border: 1px solid %1;  }")
          .arg(grey, grey));
}

// Runs when the user switches scaling or its mode. It adds the restart note to the visibility
// update; calling manualScaleEnablerNotSlot() directly updates the controls without bringing up
// the note.
void KMO_PrefsPageInterface::manualScaleEnablerSlot() {
  scalingRestartNote->show();
  manualScaleEnablerNotSlot();
}

// The mode combo shows whenever scaling is on, the percentage only when the mode is also "Manual",
// index 1. With scaling on and "Auto" chosen, the combo is visible and the percentage hidden; with
// scaling off both are hidden, whatever the mode. Inserting a mode before "Manual" would require
// changing the 1.
void KMO_PrefsPageInterface::manualScaleEnablerNotSlot() {
  const bool scaling = cbInterfaceScaleEnable->isChecked();
  comboInterfaceScaleMode->setVisible(scaling);
  sbInterfaceScaleValue->setVisible(scaling && comboInterfaceScaleMode->currentIndex() == 1);
}

// The editor belongs to the window's layout, which applies and stores the
// bar's layout at once when the editor is accepted; the dialog only asks
// for it.
void KMO_PrefsPageInterface::runBottombarEditor() {
  emit dialog.bottomBarEditorWanted();
}

// Starts the live reports and hides the sample menu button, which runMenuSample() may have shown
// since the page was built.
void KMO_PrefsPageInterface::opening() {
  connectInterfaceControls(true);
  if (sampleMenuButton) sampleMenuButton->hide();
}

void KMO_PrefsPageInterface::interfaceChangedSlot() {
  // A slider held down by the mouse reports when it is released.
  for (QSlider* slider : {sliderBackgroundTone, sliderSelectedContrast})
    if (!slider || slider->isSliderDown()) return;
  // A combo that does not exist is reported as index 0, the first entry of its list.
  const auto index = [](QComboBox* c) { return c ? c->currentIndex() : 0; };
  // Sends the complete set of values whichever control changed, so the receiver needs no earlier
  // state. The values are matched by position and are all plain integers, so a swapped pair would
  // not be noticed by the compiler. One of them comes from the zoom and grid page, which the
  // dialog must therefore already hold.
  emit dialog.interfaceChanged(
      {sliderBackgroundTone->value(), sliderSelectedContrast->value(), index(comboInterfaceColor),
       index(comboBottomBarFont), index(comboSideBarFont), index(comboSelectedFilesColor),
       index(comboFilmStripFont), index(dialog.page<KMO_PrefsPageZoomGridSelection>()->comboGridViewFont),
       index(comboActiveItemBorder)});
}

// Shows the sample button beside the combo and restyles only the sample menu, so the chosen font
// can be judged by opening it.
void KMO_PrefsPageInterface::runMenuSample() {
  if (!sampleMenuButton || !sampleMenu) return;
  sampleMenuButton->show();
  sampleMenu->setStyleSheet(
      makeMenuStyle(KMO_Prefs::menusFont(comboMenusFont ? comboMenusFont->currentIndex() : 0)));
}

// Switches the live reports on or off. Calls should alternate: a second call with true would add
// another set of connections, and one change would then be reported twice.
void KMO_PrefsPageInterface::connectInterfaceControls(bool on) {
  if (!on) {
    // Only the stored connections are cut, so others on the same controls, such as the one from
    // the background slider to bgChanged(), keep working.
    for (const QMetaObject::Connection& c : interfaceConnections) disconnect(c);
    interfaceConnections.clear();
    return;
  }
  for (QSlider* slider : {sliderBackgroundTone, sliderSelectedContrast}) {
    if (!slider) continue;
    interfaceConnections << connect(slider, &QSlider::valueChanged, this,
                                    &KMO_PrefsPageInterface::interfaceChangedSlot);
    // Needed because interfaceChangedSlot() ignores valueChanged while a handle is held. Dragging
    // from 40 to 90 reports nothing on the way, then 90 once on release, when isSliderDown() is
    // already false. Changes by key or wheel do not hold the handle and are reported through
    // valueChanged.
    interfaceConnections << connect(slider, &QSlider::sliderReleased, this,
                                    &KMO_PrefsPageInterface::interfaceChangedSlot);
  }
  // These are the same seven combos whose indices interfaceChangedSlot() sends. A combo added to
  // one place has to be added to the other, or its changes are either not reported or sent only
  // when something else changes.
  for (QComboBox* combo :
       {comboActiveItemBorder, comboInterfaceColor, comboBottomBarFont, comboSideBarFont, comboFilmStripFont,
        dialog.page<KMO_PrefsPageZoomGridSelection>()->comboGridViewFont, comboSelectedFilesColor}) {
    if (!combo) continue;
    interfaceConnections << connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                                    &KMO_PrefsPageInterface::interfaceChangedSlot);
  }
}
