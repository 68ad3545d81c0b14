// The interface pages (sections 8, 9 and 11): the nine values the dialog
// previews at once, and the dialog and menu font sizes.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include "prefs/kmo_prefs_dialog.h"

namespace {

constexpr int panelsSection = 9;
constexpr int gridViewSection = 11;

// Adds a label in column 0 and a combo in column 1. The entries are in place before the combo is
// returned, so a slot the caller connects afterwards is not run by the filling.
QComboBox* comboRow(QGridLayout* layout, QWidget* page, int row, const QString& label, const QStringList& items) {
  auto* combo = new QComboBox(page);
  combo->addItems(items);
  layout->addWidget(new QLabel(label, page), row, 0);
  layout->addWidget(combo, row, 1);
  return combo;
}

// Adds a labelled slider in the same two columns. With tracking on, valueChanged is emitted during
// a drag and not only on release, which lets the background swatch follow the handle.
QSlider* sliderRow(QGridLayout* layout, QWidget* page, int row, const QString& label, int lo, int hi) {
  auto* slider = new QSlider(Qt::Horizontal, page);
  slider->setRange(lo, hi);
  slider->setTracking(true);
  slider->setProperty("limited", true);
  layout->addWidget(new QLabel(label, page), row, 0);
  layout->addWidget(slider, row, 1);
  return slider;
}

}  // namespace

// Fills two pages, the interface section and the panels section, and then binds the controls of
// both in one list. Both sections must already have their page and layout, and every control must
// exist before bind() is reached.
void KMO_Prefs_Dialog::Constructor_interface1() {
  QGridLayout* layout = pageLayouts.at(interfaceSection);
  QWidget* page = pages.at(interfaceSection);
  const QStringList fontSizes = {tr("Normal"), tr("Large"), tr("Extra large")};
  comboBottomBarFont = comboRow(layout, page, 0, tr("Bottom bar font size"), fontSizes);
  sliderBackgroundTone = sliderRow(layout, page, 1, tr("Background Gray Level"), 0, 255);
  // The swatch has no text but two blanks, which give it some width. It is created before the
  // slider is connected, since bgChanged() writes to it.
  backgroundSwatch = new QLabel(QStringLiteral("  "), page);
  backgroundSwatch->setAutoFillBackground(true);
  layout->addWidget(backgroundSwatch, 1, 2);
  connect(sliderBackgroundTone, &QSlider::valueChanged, this, &KMO_Prefs_Dialog::bgChanged);
  sliderSelectedContrast = sliderRow(layout, page, 2, tr("Selected/active files contrast"), 1, 25);
  comboSelectedFilesColor =
      comboRow(layout, page, 3, tr("Selected files background"),
               {tr("None"), tr("Red"), tr("Green"), tr("Blue"), tr("Cyan"), tr("Magenta"), tr("Yellow"), tr("Gray")});
  comboActiveItemBorder = comboRow(layout, page, 4, tr("Active (current) file border"),
                                   {tr("Normal"), tr("More contrast"), tr("Green"), tr("Blue"), tr("Magenta"), tr("Yellow")});
  comboDialogsFont = comboRow(layout, page, 5, tr("Standard dialogs font size"),
                              {tr("Default"), tr("Same size as panels font"), tr("Extra Small"), tr("Small"),
                               tr("Normal"), tr("Large"), tr("Extra large")});
  connect(comboDialogsFont, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &KMO_Prefs_Dialog::changeDialogFontSize);
  comboMenusFont = comboRow(layout, page, 6, tr("Menus font size"),
                            {tr("Default"), tr("Extra Small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  // The combo is already filled, so making the connection before the sample button exists is
  // harmless: its index does not change until this function has gone further.
  connect(comboMenusFont, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KMO_Prefs_Dialog::runMenuSample);
  sampleMenuButton = new QPushButton(tr("Sample menu"), page);
  // The button is the parent of the menu and so deletes it. setMenu() alone would not take
  // ownership.
  sampleMenu = new QMenu(sampleMenuButton);
  sampleMenu->addAction(tr("Menu Item 1"));
  sampleMenu->addAction(tr("Menu Item 2"));
  sampleMenu->addSeparator();
  sampleMenu->addAction(tr("Menu Item 3"));
  QMenu* sub = sampleMenu->addMenu(tr("Submenu"));
  for (int i = 1; i <= 3; ++i) sub->addAction(tr("Submenu Item %1").arg(i));
  sampleMenu->addAction(tr("Menu Item 4"));
  sampleMenuButton->setMenu(sampleMenu);
  // Starts hidden, and nothing in this function shows it; its place in row 6 beside the menu font
  // combo is set all the same.
  sampleMenuButton->hide();
  layout->addWidget(sampleMenuButton, 6, 2);
  // The empty row 7 takes all spare height, which keeps rows 0 to 6 together at the top.
  layout->setRowStretch(7, 1);

  QGridLayout* panels = pageLayouts.at(panelsSection);
  QWidget* panelsPage = pages.at(panelsSection);
  comboSideBarFont = comboRow(panels, panelsPage, 0, tr("Panels font size"),
                              {tr("Extra small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  comboInterfaceColor = comboRow(panels, panelsPage, 1, tr("Panels color scheme"),
                                 {tr("Black"), tr("Dark Gray"), tr("Medium Gray"), tr("Gray"), tr("Light Gray"),
                                  tr("Bright Gray"), tr("White")});
  comboFilmStripFont = comboRow(panels, panelsPage, 2, tr("Font size"),
                                {tr("Auto"), tr("Extra small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  panels->setRowStretch(3, 1);

  // The final call paints the swatch once after the slider has been listed. It cannot be left to
  // valueChanged: loading blocks signals, and a stored tone of 0 equals the slider's first value,
  // so there would be no change to report anyway.
  bind({kmo_bind::combo(comboBottomBarFont, QStringLiteral("BottomBarFont")),
        kmo_bind::spin(sliderBackgroundTone, QStringLiteral("BackgroundTone")),
        kmo_bind::spin(sliderSelectedContrast, QStringLiteral("FilmstripSelectedItemContrast")),
        kmo_bind::combo(comboSelectedFilesColor, QStringLiteral("SelectedFilesColor")),
        kmo_bind::combo(comboActiveItemBorder, QStringLiteral("FilmstripActiveItemBorder")),
        kmo_bind::combo(comboDialogsFont, QStringLiteral("DialogsFont")),
        kmo_bind::combo(comboMenusFont, QStringLiteral("MenusFont")),
        kmo_bind::combo(comboSideBarFont, QStringLiteral("SideBarFont")),
        kmo_bind::combo(comboInterfaceColor, QStringLiteral("InterfaceColor")),
        kmo_bind::combo(comboFilmStripFont, QStringLiteral("FilmStripFont")),
        kmo_bind::call([this] { bgChanged(); })});
}

// Handles one control on a page of its own, so it has a separate binding list and does not depend
// on Constructor_interface1().
void KMO_Prefs_Dialog::Constructor_interface2() {
  QGridLayout* layout = pageLayouts.at(gridViewSection);
  QWidget* page = pages.at(gridViewSection);
  comboGridViewFont = comboRow(layout, page, 0, tr("Grid View font size"),
                               {tr("Auto"), tr("Extra small"), tr("Small"), tr("Normal"), tr("Large"), tr("Extra large")});
  layout->setRowStretch(1, 1);
  bind({kmo_bind::combo(comboGridViewFont, QStringLiteral("GridViewFont"))});
}

// arg() replaces all three %1 marks with the same number, which gives a pure grey: 128 becomes
// rgb(128, 128, 128). The slider's range of 0 to 255 keeps the value valid as a colour component.
void KMO_Prefs_Dialog::bgChanged() {
  const int grey = sliderBackgroundTone->value();
  backgroundSwatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %1, %1);").arg(grey));
}
