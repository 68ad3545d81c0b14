/*
 * Checks a dialog that picks a folder and how many levels below it to browse, by building it and
 * operating its widgets directly. Constructor arguments set the starting folder, the selected
 * depth and the limits text, and the results are read back through the folder field,
 * chosenFolder() and chosenDepth(). The system folder chooser is replaced through the askFolder
 * hook, and tests that need the modal loop queue their input before calling exec().
 */
#include "widgets/kmo_subfolder_selection_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

// Finds the label by its text prefix, as the tests hold no pointer to it. With no match the empty
// result makes the caller's comparison fail.
QString limitsText(const KMO_SubfolderSelectionDialog& d) {
  for (QLabel* label : d.findChildren<QLabel*>())
    if (label->text().startsWith("Limits:")) return label->text();
  return {};
}

TEST(SubfolderSelectionDialog, DepthListAndProposedDepth) {
  struct Case {
    int depth, index, data;
  };
  // Zero and negative depths both select row 0, whose data is -1. A depth of 12 is clamped to the
  // last row, 9.
  for (const Case& c : {Case{0, 0, -1}, Case{-4, 0, -1}, Case{1, 1, 1}, Case{3, 3, 3}, Case{12, 9, 9}}) {
    SCOPED_TRACE(c.depth);
    KMO_SubfolderSelectionDialog d("/x", c.depth, 100, 10000, nullptr);
    ASSERT_EQ(d.depthBox->count(), 10);
    EXPECT_EQ(d.depthBox->itemText(0), "Unlimited");
    // 256 is Qt::UserRole, the role a combo box item's user data is stored under by default.
    EXPECT_EQ(d.depthBox->itemData(0, 256).toInt(), -1);
    EXPECT_EQ(d.depthBox->itemText(1), "1 levels down");
    EXPECT_EQ(d.depthBox->itemData(9, 256).toInt(), 9);
    EXPECT_EQ(d.depthBox->currentIndex(), c.index);
    EXPECT_EQ(d.chosenDepth(), c.data);
  }
}

TEST(SubfolderSelectionDialog, LimitsBelowOneReadUnlimited) {
  KMO_SubfolderSelectionDialog zero("/x", 3, 0, -5, nullptr);
  EXPECT_EQ(limitsText(zero), "Limits: unlimited folders, unlimited files");
  KMO_SubfolderSelectionDialog set("/x", 3, 100, 10000, nullptr);
  EXPECT_EQ(limitsText(set), "Limits: 100 folders, 10000 files");
  EXPECT_EQ(set.windowTitle(), "Select folder to browse in subfolder mode");
  EXPECT_EQ(set.chooseButton->text(), "[..]");
  EXPECT_TRUE(set.upButton->text().isEmpty());
  EXPECT_TRUE(set.buttonBox->button(QDialogButtonBox::Ok)->isDefault());
}

TEST(SubfolderSelectionDialog, UpGoesToTheParentAndStopsAtTheRoot) {
  KMO_SubfolderSelectionDialog d("/x", 0, 0, 0, nullptr);
  EXPECT_TRUE(d.upButton->isEnabled());
  d.upButton->click();
  EXPECT_EQ(d.folderField->text(), "/");
  EXPECT_EQ(d.chosenFolder(), "/");
  EXPECT_FALSE(d.upButton->isEnabled());

  KMO_SubfolderSelectionDialog root("/", 0, 0, 0, nullptr);
  EXPECT_FALSE(root.upButton->isEnabled());
  // Typing leaves the button as it was.
  root.folderField->setText("/usr/share");
  EXPECT_FALSE(root.upButton->isEnabled());
  // Up from the root itself stays there and turns the button off.
  root.folderField->setText("/");
  // The button is off for a dialog built on the root, and click() does nothing on a disabled
  // button.
  root.upButton->setEnabled(true);
  root.upButton->click();
  EXPECT_EQ(root.folderField->text(), "/");
  EXPECT_FALSE(root.upButton->isEnabled());
}

TEST(SubfolderSelectionDialog, ChooserKeepsTheFieldWhenCancelled) {
  KMO_SubfolderSelectionDialog d("/usr", 0, 0, 0, nullptr);
  QStringList asked;
  QString answer;
  // The captures are by reference, so the answer set between the two clicks reaches the second
  // call. The first returns an empty string, as a cancelled chooser does.
  d.askFolder = [&](QWidget* parent, const QString& caption, const QString& start, QFileDialog::Options options) {
    EXPECT_EQ(parent, &d);
    EXPECT_EQ(options, QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    asked << caption + "|" + start;
    return answer;
  };
  d.chooseButton->click();
  EXPECT_EQ(d.folderField->text(), "/usr");
  answer = "/srv/cards";
  d.chooseButton->click();
  EXPECT_EQ(d.chosenFolder(), "/srv/cards");
  EXPECT_EQ(asked, (QStringList{"Open Folder with raw files|/usr", "Open Folder with raw files|/usr"}));
}

TEST(SubfolderSelectionDialog, CancelAndEscapeReject) {
  KMO_SubfolderSelectionDialog d("/x", 0, 0, 0, nullptr);
  // exec() blocks, so the key press is queued first and delivered once its event loop runs.
  QTimer::singleShot(0, &d, [&d] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &escape);
  });
  EXPECT_EQ(d.exec(), int(QDialog::Rejected));
  QTimer::singleShot(0, &d, [&d] { d.buttonBox->button(QDialogButtonBox::Ok)->click(); });
  EXPECT_EQ(d.exec(), int(QDialog::Accepted));
  // Cancel closes the dialog by itself; a dialog left open is ended by the
  // test with an answer of its own.
  QTimer::singleShot(0, &d, [&d] {
    d.buttonBox->button(QDialogButtonBox::Cancel)->click();
    // 99 is neither Rejected nor Accepted, so a dialog that stays open fails the comparison below
    // instead of hanging the test.
    if (d.isVisible()) d.done(99);
  });
  EXPECT_EQ(d.exec(), int(QDialog::Rejected));
}

}  // namespace
