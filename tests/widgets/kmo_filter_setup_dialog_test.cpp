/*
 * Checks the dialog that picks ratings and labels for a file filter, working on its check boxes
 * without showing it except where exec() is needed. Settings go in through setSettings() and come
 * out of currentSettings() as sets of ids, under category 2 for ratings and 3 for labels. In both
 * rows box 0 is "Any", which stands for an empty category and gives way as soon as another box is
 * checked. The dialog's first argument, 0 or 1, decides whether the reject box, rating box 2, can
 * be used. Accepting keeps the boxes in `saved`, and cancelling puts them back.
 */
#include "widgets/kmo_filter_setup_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>

#include "panels/kmo_gi_xmp_window.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"

namespace {

// Sorting lets two selections compare equal whatever order their ids come in. A category that is
// absent gives an empty list, the same as one with no ids.
QList<quint32> idsOf(const filterSettings& settings, quint32 category) {
  QList<quint32> ids = settings.criteria.value(category).values();
  std::sort(ids.begin(), ids.end());
  return ids;
}

QList<bool> checks(const QList<QCheckBox*>& boxes) {
  QList<bool> out;
  for (const QCheckBox* box : boxes) out << box->isChecked();
  return out;
}

TEST(FilterSetupDialog, AnyIsCheckedExactlyWhenNothingElseIs) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    KMO_FilterSetupDialog dialog(mode, false, QString(), nullptr, nullptr);
    EXPECT_EQ(dialog.ratingBoxes[2]->isEnabled(), mode != 0);
    // isHidden() is asked instead of isVisible() because the dialog is never shown, and until then
    // isVisible() is false for every box.
    EXPECT_EQ(dialog.ratingBoxes[2]->isHidden(), mode == 0);
    // Checking every enabled box ends with "Any" alone.
    for (int i = 1; i < 8; ++i) dialog.ratingBoxes[i]->setChecked(true);
    // setChecked() also works on a disabled box, so with mode 0 the loop tries to check the reject
    // box as well, and it too must end up unchecked.
    EXPECT_EQ(checks(dialog.ratingBoxes), QList<bool>({true, false, false, false, false, false, false, false}));
    // "Any" is reported as no criteria at all, not as a list of every id.
    EXPECT_TRUE(dialog.currentSettings().criteria.isEmpty());
    // Unchecking "Any" with nothing else checked checks it again.
    dialog.ratingBoxes[0]->setChecked(false);
    EXPECT_TRUE(dialog.ratingBoxes[0]->isChecked());
    dialog.labelBoxes[3]->setChecked(true);
    EXPECT_FALSE(dialog.labelBoxes[0]->isChecked());
    dialog.labelBoxes[3]->setChecked(false);
    EXPECT_TRUE(dialog.labelBoxes[0]->isChecked());
  }
}

// "Any" counts only the boxes that can be checked: with the reject box off
// (no reject in this mode), every other rating checked is "Any"; with it
// on, the same boxes leave it out and stay as checked.
TEST(FilterSetupDialog, AllCheckableRatingsMeanAnyAndAnOffBoxIsNotCounted) {
  // The loop below checks boxes 1 and 3 to 7. In mode 0 these are all the enabled ones, so they
  // collapse into "Any"; in mode 1 the reject box is enabled but unchecked, so the six checks
  // stay.
  const struct {
    int mode;
    bool any;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    KMO_FilterSetupDialog dialog(c.mode, false, QString(), nullptr, nullptr);
    for (int i = 1; i < 8; ++i)
      if (i != 2) dialog.ratingBoxes[i]->setChecked(true);
    const QList<bool> expected = c.any ? QList<bool>({true, false, false, false, false, false, false, false})
                                       : QList<bool>({false, true, false, true, true, true, true, true});
    EXPECT_EQ(checks(dialog.ratingBoxes), expected);
    EXPECT_EQ(dialog.currentSettings().criteria.value(2).isEmpty(), c.any);
  }
}

TEST(FilterSetupDialog, SettingsRoundTripEveryId) {
  KMO_FilterSetupDialog dialog(1, true, QString(), nullptr, nullptr);
  filterSettings settings;
  // Each category leaves some ids out, five of seven ratings and four of six labels, because a
  // complete set would collapse into "Any" and come back empty.
  settings.criteria[2] = {0x201, 0x202, 0x203, 0x205, 0x207};
  settings.criteria[3] = {0x301, 0x302, 0x304, 0x306};
  dialog.setSettings(settings);
  EXPECT_EQ(idsOf(dialog.currentSettings(), 2), idsOf(settings, 2));
  EXPECT_EQ(idsOf(dialog.currentSettings(), 3), idsOf(settings, 3));
  for (quint32 id = 0x201; id <= 0x207; ++id) {
    filterSettings one;
    one.criteria[2] = {id};
    // Ratings have seven ids but labels only six, up to 0x306. The last rating, 0x207, would give
    // 0x307 and is therefore paired with 0x306 again.
    one.criteria[3] = {id + 0x100 <= 0x306 ? id + 0x100 : 0x306};
    // Resetting first makes each pass start from "Any", so that a check left from the previous id
    // can't hide a missing one.
    dialog.reset();
    dialog.setSettings(one);
    EXPECT_EQ(idsOf(dialog.currentSettings(), 2), idsOf(one, 2)) << id;
    EXPECT_EQ(idsOf(dialog.currentSettings(), 3), idsOf(one, 3)) << id;
  }
  dialog.reset();
  EXPECT_TRUE(dialog.currentSettings().criteria.isEmpty());
  EXPECT_TRUE(dialog.ratingBoxes[0]->isChecked() && dialog.labelBoxes[0]->isChecked());

  // Reject cannot be set while it is hidden.
  KMO_FilterSetupDialog hidden(0, false, QString(), nullptr, nullptr);
  filterSettings reject;
  reject.criteria[2] = {0x201};
  hidden.setSettings(reject);
  // The reject id 0x201 has no usable box in this mode and is dropped. That leaves no rating
  // checked, so "Any" stays on.
  EXPECT_FALSE(hidden.ratingBoxes[2]->isChecked());
  EXPECT_TRUE(hidden.ratingBoxes[0]->isChecked());
}

// On a dialog already made, switching the reject use off hides its box and
// takes its check away; switching it on again keeps a check it holds.
TEST(FilterSetupDialog, RejectSwitchedOffLaterLosesItsCheck) {
  KMO_FilterSetupDialog dialog(1, false, QString(), nullptr, nullptr);
  QCheckBox* reject = dialog.ratingBoxes[2];
  reject->setChecked(true);
  // The first argument is the same reject switch as in the constructor. Passing 1 again must not
  // disturb a check already made.
  dialog.setButtonText(1, nullptr);
  EXPECT_TRUE(reject->isChecked());
  EXPECT_TRUE(reject->isEnabled());
  dialog.setButtonText(0, nullptr);
  EXPECT_FALSE(reject->isChecked());
  EXPECT_FALSE(reject->isEnabled());
  EXPECT_TRUE(reject->isHidden());
  // Reject was the only rating checked, so taking its check away leaves the category empty.
  EXPECT_TRUE(dialog.currentSettings().criteria.value(2).isEmpty());
}

TEST(FilterSetupDialog, CancelRestoresTheBoxesAndApplyKeepsThem) {
  KMO_FilterSetupDialog dialog(1, false, "Set rating/label for selection", nullptr, nullptr);
  EXPECT_EQ(dialog.heading->text(), "Set rating/label for selection");
  EXPECT_TRUE(dialog.clearSelection->isHidden());
  // Set before exec(), so this check belongs to the state that Cancel has to bring back.
  dialog.ratingBoxes[5]->setChecked(true);
  const auto before = checks(dialog.ratingBoxes);
  // exec() blocks in its own event loop. The zero timer fires once that loop runs, so the lambda
  // acts as the user while the dialog is open.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.ratingBoxes[6]->setChecked(true);
    dialog.labelBoxes[2]->setChecked(true);
    dialog.cancelButton->click();
  });
  EXPECT_EQ(dialog.exec(), 0);
  // Box 5 is still checked, while box 6, checked during the run, is cleared again.
  EXPECT_EQ(checks(dialog.ratingBoxes), before);
  EXPECT_TRUE(dialog.labelBoxes[0]->isChecked());

  QTimer::singleShot(0, &dialog, [&] {
    dialog.labelBoxes[2]->setChecked(true);
    dialog.applyButton->click();
  });
  EXPECT_EQ(dialog.exec(), 1);
  // Label box 2 stands for id 0x302.
  EXPECT_EQ(idsOf(dialog.currentSettings(), 3), QList<quint32>{0x302});
  // The accepted boxes are the ones kept for the next run.
  EXPECT_EQ(idsOf(dialog.saved, 3), QList<quint32>{0x302});
  EXPECT_EQ(idsOf(dialog.saved, 2), idsOf(dialog.currentSettings(), 2));
}

TEST(FilterSetupDialog, LabelNamesAndDefaultHeading) {
  KMO_Prefs prefs;
  KMO_XMPWConfig config = makeXMPConfigFromSettings(prefs, 1);
  KMO_FilterSetupDialog dialog(0, false, QString(), &config, nullptr);
  EXPECT_EQ(dialog.heading->text(), "<b>File filter settings</b>");
  const QStringList names = config.xmpLabels();
  ASSERT_EQ(names.size(), 5);
  // The named labels start at box 2, after "Any" and "Not set".
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.labelBoxes[i + 2]->text(), names[i]);
  // Star boxes start at index 3 with one star, so box 5 shows three.
  EXPECT_EQ(dialog.ratingBoxes[5]->text(), QString(3, QChar(0x2606)));
  dialog.applyStyles({{"DialogbuttonStyle", "font-size: %1pt;"}}, 13);
  EXPECT_EQ(dialog.applyButton->styleSheet(), "font-size: 13pt;");
  EXPECT_EQ(dialog.gridLayout->spacing(), 6);
}

// Every box's text, and the style each part of the dialog takes from the
// style table.
TEST(FilterSetupDialog, BoxTextsAndTheStyleOfEveryPart) {
  KMO_FilterSetupDialog dialog(1, true, QString(), nullptr, nullptr);
  const QStringList ratingTexts = {"Any",
                                   "Not set",
                                   "Reject",
                                   QString(1, QChar(0x2606)),
                                   QString(2, QChar(0x2606)),
                                   QString(3, QChar(0x2606)),
                                   QString(4, QChar(0x2606)),
                                   QString(5, QChar(0x2606))};
  ASSERT_EQ(dialog.ratingBoxes.size(), 8);
  ASSERT_EQ(dialog.labelBoxes.size(), 7);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dialog.ratingBoxes[i]->text(), ratingTexts[i]) << i;
  EXPECT_EQ(dialog.labelBoxes[0]->text(), "Any");
  EXPECT_EQ(dialog.labelBoxes[1]->text(), "Not set");
  EXPECT_FALSE(dialog.clearSelection->isHidden());
  EXPECT_EQ(dialog.ratingHeading->text(), "Rating");
  EXPECT_EQ(dialog.labelHeading->text(), "Label");

  // Each entry is a template whose placeholders are filled per part. For size 12 the dialog's own
  // "%1 %2" becomes "12 6".
  dialog.applyStyles({{"DialogdialogStyle", "dialog %1 %2"},
                      {"FileFilterLabelStyle", "heading %1"},
                      {"FileFilterRatingCheckboxlStyle", "rating %1 %2"},
                      {"FileFilterLabeCheckboxlStyle", "label %1 %2 %3"},
                      {"DialogbuttonStyle", "button %1"}},
                     12);
  EXPECT_EQ(dialog.styleSheet(), "dialog 12 6");
  for (QLabel* l : {dialog.heading, dialog.ratingHeading, dialog.labelHeading}) EXPECT_EQ(l->styleSheet(), "heading 12");
  // Only the star boxes, index 3 and up, are bold. "Any", "Not set" and "Reject" stay normal.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(dialog.ratingBoxes[i]->styleSheet(), i > 2 ? "rating 12 bold" : "rating 12 normal") << i;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(dialog.labelBoxes[i]->styleSheet(), "label 12 #a0a0a0 #f0f0f0") << i;
  // The colour table is asked for i - 1, so boxes 2 to 6 take entries 1 to 5, and the fourth
  // colour of each entry becomes the text's second value.
  for (int i = 2; i < 7; ++i)
    EXPECT_EQ(dialog.labelBoxes[i]->styleSheet(),
              QStringLiteral("label 12 %1 #ffffff").arg(QString::fromLatin1(KMO_GI_XMPWindow::getLabelColors(i - 1).colors[3])))
        << i;
  EXPECT_EQ(dialog.clearSelection->styleSheet(), "rating 12 normal");
  for (QPushButton* b : {dialog.applyButton, dialog.resetButton, dialog.cancelButton})
    EXPECT_EQ(b->styleSheet(), "button 12");
  // A missing entry leaves the part without a sheet.
  dialog.applyStyles({}, 12);
  // The sheet from the earlier call must be replaced by an empty one, not left in place.
  EXPECT_TRUE(dialog.styleSheet().isEmpty());
  EXPECT_TRUE(dialog.resetButton->styleSheet().isEmpty());

  // Reset clears every box but the two "Any".
  for (int i = 1; i < 8; ++i) dialog.ratingBoxes[i]->setChecked(i % 2 == 1);
  dialog.labelBoxes[4]->setChecked(true);
  // Clicking the button covers its connection to the reset, which the round-trip test calls
  // directly.
  dialog.resetButton->click();
  EXPECT_EQ(checks(dialog.ratingBoxes), QList<bool>({true, false, false, false, false, false, false, false}));
  EXPECT_EQ(checks(dialog.labelBoxes), QList<bool>({true, false, false, false, false, false, false}));
}

}  // namespace
