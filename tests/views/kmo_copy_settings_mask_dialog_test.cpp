/*
 * Drives the copy-settings dialog directly through its public boxes, button box and layout, with
 * no main window behind it. The three check boxes feed one bit mask, and that mask must outlive
 * both ways of closing the dialog. The remaining tests cover how a font size becomes style text,
 * spacing and a corner radius, and how that radius cuts the window's shape.
 */
#include "views/kmo_copy_settings_mask_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include "tests/support/unplaced_widgets.h"

TEST(CopySettingsMaskDialog, EveryBoxIsLaidOut) {
  KMO_CopySettingsMaskDialog dialog(nullptr);
  const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
  EXPECT_TRUE(unplaced.isEmpty()) << qPrintable(unplaced.join("; "));
}

TEST(CopySettingsMaskDialog, NewDialogHasEveryGroupCheckedInOrder) {
  KMO_CopySettingsMaskDialog dialog(nullptr);
  // Stops the test here on a wrong count, since the indexing below would run past the list.
  ASSERT_EQ(dialog.boxes.size(), 3);
  EXPECT_EQ(dialog.boxes[0]->text(), "Exposure");
  EXPECT_EQ(dialog.boxes[1]->text(), "White Balance");
  EXPECT_EQ(dialog.boxes[2]->text(), "Contrast");
  EXPECT_EQ(dialog.bmask(), 7u);
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dialog.buttonBox->button(QDialogButtonBox::Ok)->isDefault());
}

// Box i adds 1 << i: exposure 1, white balance 2, contrast 4, so exposure with contrast gives 5.
TEST(CopySettingsMaskDialog, MaskHasTheBitOfEveryCheckedBox) {
  const struct {
    bool exposure, whiteBalance, contrast;
    unsigned mask;
  } cases[] = {{false, true, false, 2}, {true, false, true, 5}, {false, false, false, 0}, {true, true, true, 7}};
  KMO_CopySettingsMaskDialog dialog(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    dialog.boxes[0]->setChecked(c.exposure);
    dialog.boxes[1]->setChecked(c.whiteBalance);
    dialog.boxes[2]->setChecked(c.contrast);
    EXPECT_EQ(dialog.bmask(), c.mask);
  }
}

TEST(CopySettingsMaskDialog, ExecAnswersAcceptOrRejectAndCancelKeepsTheBoxes) {
  KMO_CopySettingsMaskDialog dialog(nullptr);
  // Queued before exec(), which blocks; the zero timer fires once the dialog's own event loop
  // runs.
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.boxes[0]->setChecked(false);
    dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(dialog.exec(), 0);
  // QDialog::exec() puts back the earlier modality on return, so the dialog must have been modal
  // beforehand.
  EXPECT_TRUE(dialog.isModal());
  // 7 without the exposure bit: cancelling does not restore the box.
  EXPECT_EQ(dialog.bmask(), 6u);

  QTimer::singleShot(0, &dialog, [&dialog] { dialog.buttonBox->button(QDialogButtonBox::Ok)->click(); });
  EXPECT_EQ(dialog.exec(), 1);
  EXPECT_EQ(dialog.bmask(), 6u);
}

TEST(CopySettingsMaskDialog, StyleFollowsTheFontSize) {
  KMO_CopySettingsMaskDialog dialog(nullptr);
  EXPECT_EQ(dialog.cornerRadius, 0);
  const QHash<QString, QString> styles = {
      {"IPTCDialogdialogStyle", "QDialog { font-size: %1pt; border-radius: %2px; }"},
      {"DialogbuttonStyle", "QPushButton { font-size: %1pt; }"}};
  dialog.applyStyle(styles, 13);
  EXPECT_EQ(dialog.styleSheet(), "QDialog { font-size: 13pt; border-radius: 6px; }");
  EXPECT_EQ(dialog.buttonBox->button(QDialogButtonBox::Cancel)->styleSheet(), "QPushButton { font-size: 13pt; }");
  // Half the font size, rounded down: 13 gives 6, and 9 gives 4 below. cornerRadius keeps the
  // whole size.
  EXPECT_EQ(dialog.vlayout->spacing(), 6);
  EXPECT_EQ(dialog.cornerRadius, 13);

  dialog.applyStyle({}, 9);  // missing entries: empty style sheets
  EXPECT_TRUE(dialog.styleSheet().isEmpty());
  EXPECT_EQ(dialog.cornerRadius, 9);
  EXPECT_EQ(dialog.vlayout->spacing(), 4);
}

TEST(CopySettingsMaskDialog, ResizingShapesTheDialogWithRoundedCorners) {
  KMO_CopySettingsMaskDialog dialog(nullptr);
  // A new dialog has radius 0, so a size is needed before any corner is cut.
  dialog.applyStyle({}, 12);
  dialog.resize(300, 200);
  dialog.show();
  // Read back after show(), as the layout may enforce a larger size than requested.
  const int w = dialog.width(), h = dialog.height();
  const QRegion shape = dialog.mask();
  EXPECT_TRUE(shape.contains(QPoint(w / 2, h / 2)));
  EXPECT_TRUE(shape.contains(QPoint(w / 2, 0)));
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(w - 1, h - 1)));
}
