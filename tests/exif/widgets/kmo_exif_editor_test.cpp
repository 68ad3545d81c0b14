// The EXIF editor: its group rows in the stored order with their buttons,
// moving rows, the defaults and the lists it hands back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVariant>
#include <memory>
#include <QPushButton>

#include "app/base/kmo_fontinfo.h"
#include "exif/exif_standard_items.h"
#include "exif/exif_window_settings.h"
#include "exif/widgets/kmo_exif_editor.h"
#include "exif/widgets/kmo_exif_group_representation.h"

namespace {

// Builds the EXIF group editor from a stored order and a list of checked names, then drives it
// through its buttons and slots. Rows are found by object name, which is the group's stored name,
// so the order the dialog reports is also the key to its widgets. After a move, expectButtons
// compares each row's index and arrow buttons with that reported order. The last test needs no
// dialog and checks how a window's background is classed as light or dark.
struct Editor {
  // Declared before dialog, so the settings exist when the dialog is built from their groups and
  // are destroyed after it.
  ExifWindowSettings settings;
  std::unique_ptr<KMO_EXIF_Editor> dialog;
  explicit Editor(const QStringList& order = defaultUserExifGroupOrder(), const QStringList& checked = {"ISO"}) {
    dialog = std::make_unique<KMO_EXIF_Editor>(settings.groups, order, checked, nullptr);
  }
  KMO_ExifGroupRepresentation* row(const QString& name) const {
    return dialog->findChild<KMO_ExifGroupRepresentation*>(name);
  }
  // The index must lie within the order: value() gives a null name past the end, and findChild
  // takes that as any name, returning some row instead of null.
  KMO_ExifGroupRepresentation* rowAt(int index) const {
    return row(dialog->groupOrder().value(index));
  }
};

void expectButtons(const Editor& e) {
  const QStringList order = e.dialog->groupOrder();
  for (int i = 0; i < order.size(); i++) {
    SCOPED_TRACE(order[i].toStdString());
    const KMO_ExifGroupRepresentation* row = e.row(order[i]);
    EXPECT_EQ(row->index, i);
    // With seven rows, row 0 can only go down and row 6 only up; a lone row would have both
    // buttons disabled.
    EXPECT_EQ(row->upButton->isEnabled(), i > 0);
    EXPECT_EQ(row->downButton->isEnabled(), i < order.size() - 1);
  }
}

TEST(KmoExifEditor, RowsFollowTheStoredOrderWithTheirButtons) {
  Editor e;
  EXPECT_EQ(e.dialog->groupOrder(), defaultUserExifGroupOrder());
  EXPECT_EQ(e.dialog->windowTitle(), "Select EXIF tags to display");
  EXPECT_FALSE(e.dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint)) << "no help button in its title";
  expectButtons(e);
  EXPECT_FALSE(e.row("exifsummaryGroup")->upButton->isEnabled());
  EXPECT_FALSE(e.row("fileInfoGroup")->downButton->isEnabled());
  EXPECT_EQ(e.row("Eqiupment")->titleLabel->text(), "Shooting Equipment");
  EXPECT_EQ(e.row("Eqiupment")->findChild<QCheckBox*>("Camera")->text(), "Camera: camera make and model");
  // Qt reads a single ampersand in a button text as a shortcut mark, so it is doubled to be drawn
  // as one.
  EXPECT_EQ(e.row("WhatWhereWhen")->findChild<QCheckBox*>("DateTime")->text(), "Date&&Time");
  EXPECT_EQ(e.dialog->checkboxes(), QStringList{"ISO"});
  EXPECT_FALSE(e.dialog->skipEmptyBox->isChecked());

  // A stored name that matches no group gets no row and drops out of the reported order, so the
  // indexes still start at 0.
  Editor unknown(QStringList{"Nowhere"} + defaultUserExifGroupOrder());
  EXPECT_EQ(unknown.dialog->groupOrder(), defaultUserExifGroupOrder());
  expectButtons(unknown);
}

TEST(KmoExifEditor, MovingRowsSwapsThemAndRenumbers) {
  Editor e;
  e.rowAt(0)->downButton->click();
  QStringList expected = defaultUserExifGroupOrder();
  expected.swapItemsAt(0, 1);
  EXPECT_EQ(e.dialog->groupOrder(), expected);
  expectButtons(e);

  e.dialog->groupUp(1);
  EXPECT_EQ(e.dialog->groupOrder(), defaultUserExifGroupOrder());
  expectButtons(e);

  // Moves that have no neighbour to swap with, or an index outside 0 to 6, leave the order alone.
  e.dialog->groupUp(0);
  e.dialog->groupDn(6);
  e.dialog->groupDn(-1);
  e.dialog->groupUp(7);
  EXPECT_EQ(e.dialog->groupOrder(), defaultUserExifGroupOrder());
}

TEST(KmoExifEditor, CheckedNamesFollowTheDisplayedOrder) {
  Editor e(defaultUserExifGroupOrder(), defaultUserExifChecked());
  // Each click lifts the same row one place, so the next one is found at i - 1; after six clicks
  // the last group is first and the others have shifted down by one.
  for (int i = 6; i > 0; i--) e.rowAt(i)->upButton->click();
  const QStringList checked = e.dialog->checkboxes();
  EXPECT_EQ(e.dialog->groupOrder().first(), "fileInfoGroup");
  EXPECT_LT(checked.indexOf("filename"), checked.indexOf("exifsummary"));
  // Moving rows neither loses nor repeats a checked name; the number follows
  // defaultUserExifChecked() and changes with it.
  EXPECT_EQ(checked.size(), 17);
  expectButtons(e);
}

TEST(KmoExifEditor, DefaultsRestoreOrderOptionsAndSelection) {
  Editor e(defaultUserExifGroupOrder(), {"artist"});
  e.dialog->groupDn(0);
  e.dialog->groupUp(5);
  auto* buttons = e.dialog->findChild<QDialogButtonBox*>();
  QPushButton* defaults = nullptr;
  // The button is looked up by its text, as it is asked for by no standard button id here.
  for (QAbstractButton* b : buttons->buttons())
    if (b->text() == "Defaults") defaults = qobject_cast<QPushButton*>(b);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(buttons->buttonRole(defaults), QDialogButtonBox::ResetRole);
  // The slot is handed the clicked button and must ignore the others: after Ok the two moves above
  // are still in place.
  e.dialog->defaults(buttons->button(QDialogButtonBox::Ok));
  EXPECT_NE(e.dialog->groupOrder(), defaultUserExifGroupOrder());
  defaults->click();
  EXPECT_EQ(e.dialog->groupOrder(), defaultUserExifGroupOrder());
  expectButtons(e);
  EXPECT_TRUE(e.dialog->skipEmptyBox->isChecked());
  EXPECT_TRUE(e.dialog->rowLabelsBox->isChecked());
  EXPECT_EQ(e.dialog->checkboxes(), defaultUserExifChecked());
  EXPECT_TRUE(e.dialog->isVisible() == false);

  // Rows left out of the stored order stay out.
  Editor partial({"Eqiupment", "fileInfoGroup"});
  // The names are given against the row order on purpose: Lens comes back first because its group
  // stands above fileInfoGroup.
  partial.dialog->setCheckedList({"filename", "Lens"});
  EXPECT_EQ(partial.dialog->checkboxes(), (QStringList{"Lens", "filename"}));
  for (QAbstractButton* b : partial.dialog->findChild<QDialogButtonBox*>()->buttons())
    if (b->text() == "Defaults") b->click();
  EXPECT_EQ(partial.dialog->groupOrder(), (QStringList{"Eqiupment", "fileInfoGroup"}));
}

TEST(KmoExifEditor, StylesSizeTheDialogInLinesOfTheInterfaceFont) {
  Editor e;
  e.dialog->setStyles("QLabel[exifwhite=\"true\"] { color: black; }", 12);
  const QFontMetrics fm(kmo_interface_font(12));
  // The limits scale with the font: a line height of 15 pixels would give 300 to 525.
  EXPECT_EQ(e.dialog->minimumHeight(), 20 * fm.height());
  EXPECT_EQ(e.dialog->maximumHeight(), 35 * fm.height());
  // Which of the two properties is set depends on the palette the test runs under, so either is
  // accepted.
  EXPECT_TRUE(e.row("Eqiupment")->titleLabel->property("exifwhite").toBool() ||
              e.row("Eqiupment")->titleLabel->property("exifblack").toBool());
}

// A window is light when its background is lighter than plain grey; grey
// itself is dark (and gets the white arrows).
TEST(KmoExifEditor, AWindowIsLightOnlyAboveGrey) {
  // Qt::gray has lightness 162 of 255, so 162 must count as dark and 163 as light.
  const int grey = QColor(Qt::gray).lightness();
  const struct {
    QColor background;
    bool light;
  } cases[] = {{Qt::black, false}, {QColor::fromHsl(0, 0, grey), false}, {QColor::fromHsl(0, 0, grey + 1), true},
               {Qt::white, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.background.name().toStdString());
    QWidget widget;
    QPalette palette = widget.palette();
    // An enabled widget that is not shown uses its Active colours, so setting that group is
    // enough.
    palette.setColor(QPalette::Active, QPalette::Window, c.background);
    widget.setPalette(palette);
    EXPECT_EQ(kmo_exif_light_window(&widget), c.light);
  }
}

}  // namespace
