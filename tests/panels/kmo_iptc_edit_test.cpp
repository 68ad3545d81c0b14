/*
 * Builds the title and description editor with made-up selection values and inspects it through
 * its public widgets. The count picks the form: from two files on, a check box stands by each
 * field; below that, a plain caption does. The second argument sets those boxes, while the flags
 * inside the stats value decide which texts are filled in. Later tests drive focus, keys and
 * buttons, and read the outcome from the dialog's result and visibility without running its own
 * event loop.
 */
#include "panels/kmo_iptc_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/unplaced_widgets.h"

namespace {

// The flags are stored independently of the texts, so a caller can pass a title and still mark it
// as not shared.
selectionStatsSame shared(int flags, const QString& title, const QString& description) {
  selectionStatsSame same;
  same.flags = flags;
  same.title = title;
  same.description = description;
  return same;
}

// The search covers nested children too. Callers use contains() on the list, which matches a whole
// label text, never part of one.
QStringList labelTexts(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Every field, box and button of a single file's and a batch's editor is
// laid out, in a frameless dialog that holds the window until it closes.
TEST(IPTCEdit, EveryControlIsLaidOut) {
  // One and five lie on either side of the batch limit, so both forms are laid out; the 3 checks
  // both boxes in the batch.
  for (int count : {1, 5}) {
    KMO_IPTCEdit dialog(count, 3, shared(0, "Title", "Desc"), {}, 14, nullptr);
    const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
    EXPECT_TRUE(unplaced.isEmpty()) << count << ": " << qPrintable(unplaced.join("; "));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  }
}

TEST(IPTCEdit, LayoutFollowsTheCountAndTheSharedValues) {
  struct row_t {
    int count;
    int sameFlags;
    bool titleShown;
    bool descriptionShown;
  };
  // Flag 4 lets the title through, 8 the description, and 12 both. A count of 0 shows both texts
  // even with flags 0, while a count of 1 obeys the flags as a batch does.
  const row_t rows[] = {{0, 0, true, true},   {1, 0, false, false}, {1, 12, true, true},
                       {4, 4, true, false},  {2, 8, false, true},  {2, 0, false, false}};
  for (const row_t& r : rows) {
    // Gives each row its own number in a failure message, such as 112 for one file with flags 12.
    SCOPED_TRACE(r.count * 100 + r.sameFlags);
    KMO_IPTCEdit dialog(r.count, 3, shared(r.sameFlags, "Title", "Desc"), {}, 14, nullptr);
    const bool batch = r.count >= 2;
    // Below two files both box pointers are null, so code must know the count before using them.
    EXPECT_EQ(dialog.setTitle != nullptr, batch);
    EXPECT_EQ(dialog.setDescription != nullptr, batch);
    EXPECT_EQ(labelTexts(dialog).contains("IPTC/XMP Title:"), !batch);
    EXPECT_EQ(labelTexts(dialog).contains("IPTC/XMP Description:"), !batch);
    EXPECT_EQ(labelTexts(dialog).contains(QStringLiteral("Set Title/Description for %1 files").arg(r.count)), batch);
    // The texts passed in are the same for each row, so an empty field can come only from the
    // flags.
    EXPECT_EQ(dialog.titleEdit->text(), r.titleShown ? "Title" : "");
    EXPECT_EQ(dialog.descriptionEdit->toPlainText(), r.descriptionShown ? "Desc" : "");
    if (!r.titleShown)
      EXPECT_EQ(dialog.titleEdit->placeholderText(), "multiple values, change to set for all files");
    if (!r.descriptionShown) EXPECT_TRUE(dialog.descriptionEdit->placeholderText().contains("description.\nEnter"));
  }
}

// Bit 0 of the flags checks "Set Title:", bit 1 "Set Description:"; each
// checked box enables its field.
TEST(IPTCEdit, TheFlagsCheckTheBatchBoxes) {
  for (unsigned flags : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(flags);
    // Three files make a batch, so the boxes dereferenced below exist. With flags 2, for example,
    // the title is unchecked and disabled while the description is checked and enabled.
    KMO_IPTCEdit dialog(3, flags, shared(0, "", ""), {}, 14, nullptr);
    EXPECT_EQ(dialog.setTitle->isChecked(), bool(flags & 1));
    EXPECT_EQ(dialog.titleEdit->isEnabled(), bool(flags & 1));
    EXPECT_EQ(dialog.setDescription->isChecked(), bool(flags & 2));
    EXPECT_EQ(dialog.descriptionEdit->isEnabled(), bool(flags & 2));
  }
}

TEST(IPTCEdit, BatchBoxesEnableTheirFields) {
  KMO_IPTCEdit dialog(5, 2, shared(0, "", ""), {}, 14, nullptr);
  EXPECT_TRUE(labelTexts(dialog).contains("Set Title/Description for 5 files"));
  EXPECT_FALSE(dialog.setTitle->isChecked());
  EXPECT_FALSE(dialog.titleEdit->isEnabled());
  EXPECT_TRUE(dialog.setDescription->isChecked());
  EXPECT_TRUE(dialog.descriptionEdit->isEnabled());
  // The field has to follow its box after construction as well, not just start in the matching
  // state.
  dialog.setTitle->setChecked(true);
  EXPECT_TRUE(dialog.titleEdit->isEnabled());
  EXPECT_EQ(dialog.minimumWidth(), 560);
  EXPECT_EQ(dialog.grid->spacing(), 7);
}

TEST(IPTCEdit, TextsRoundTripAsTheyStandAndKeysBehave) {
  // The markup characters show that texts are taken literally: read as HTML, the title's tags
  // would vanish from the text.
  KMO_IPTCEdit dialog(0, 0, shared(0, "A & B <b>x</b>", "one & <two>"), {}, 14, nullptr);
  EXPECT_EQ(dialog.titleEdit->text(), "A & B <b>x</b>");
  EXPECT_EQ(dialog.descriptionEdit->toPlainText(), "one & <two>");

  dialog.show();
  dialog.setFocusTo(2);
  // setFocusTo() selects the whole text, so the cursor goes to the end first; otherwise the Return
  // below would replace the selection.
  QTest::keyClick(dialog.descriptionEdit, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(dialog.descriptionEdit, Qt::Key_Tab);
  QTest::keyClick(dialog.descriptionEdit, Qt::Key_Return);
  // Only the Return adds a character. The Tab leaves no trace in the text.
  EXPECT_EQ(dialog.descriptionEdit->toPlainText(), "one & <two>\n");
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(dialog.descriptionEdit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  KMO_IPTCEdit plain(0, 0, shared(0, "T", ""), {}, 14, nullptr);
  plain.show();
  plain.setFocusTo(1);
  EXPECT_EQ(plain.titleEdit->selectedText(), "T");
  // In the one-line title a plain Return accepts the dialog, unlike in the description.
  QTest::keyClick(plain.titleEdit, Qt::Key_Return);
  EXPECT_EQ(plain.result(), QDialog::Accepted);
}

// Each part wears its template filled with the font size (the dialog's
// also with its padding); a style without a template leaves the part plain.
TEST(IPTCEdit, EachPartWearsItsFilledStyle) {
  const QHash<QString, QString> style{
      {"IPTCDialogdialogStyle", "QDialog {font-size: %1px; padding: %2px;}"},
      {"IPTCDialogLineEditStyle", "QLineEdit {font-size: %1px;}"},
      {"DialogTextEditStyle", "QTextEdit {font-size: %1px;}"},
      {"DialogbuttonStyle", "QPushButton {font-size: %1px;}"}};
  KMO_IPTCEdit dialog(1, 0, shared(0, "", ""), style, 15, nullptr);
  EXPECT_EQ(dialog.styleSheet(), "QDialog {font-size: 15px; padding: 6px;}");
  EXPECT_EQ(dialog.titleEdit->styleSheet(), "QLineEdit {font-size: 15px;}");
  EXPECT_EQ(dialog.descriptionEdit->styleSheet(), "QTextEdit {font-size: 15px;}");
  EXPECT_EQ(dialog.okButton->styleSheet(), "QPushButton {font-size: 15px;}");
  EXPECT_EQ(dialog.cancelButton->styleSheet(), "QPushButton {font-size: 15px;}");
  // Restyling with an empty table must clear the sheets set at construction, not keep them.
  dialog.applyStyles({}, 11);
  EXPECT_TRUE(dialog.styleSheet().isEmpty());
  EXPECT_TRUE(dialog.okButton->styleSheet().isEmpty());
  // Half of 11, rounded down, just as a font size of 14 goes with a spacing of 7.
  EXPECT_EQ(dialog.grid->spacing(), 5);
}

// Control with either Return key accepts from the description; Tab and a
// plain Return stay in the text; Cancel rejects.
TEST(IPTCEdit, ControlWithEitherReturnKeyAcceptsAndCancelRejects) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(int(key));
    KMO_IPTCEdit dialog(0, 0, shared(0, "", "text"), {}, 14, nullptr);
    dialog.show();
    dialog.setFocusTo(2);
    // focusWidget() reports the child that last received setFocus() within the dialog, so the
    // check doesn't depend on the window being active.
    EXPECT_EQ(dialog.focusWidget(), dialog.descriptionEdit);
    EXPECT_EQ(dialog.descriptionEdit->textCursor().selectedText(), "text");
    QTest::keyClick(dialog.descriptionEdit, key, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
  }
  KMO_IPTCEdit dialog(0, 0, shared(0, "", ""), {}, 14, nullptr);
  dialog.show();
  dialog.setFocusTo(1);
  EXPECT_EQ(dialog.focusWidget(), dialog.titleEdit);
  EXPECT_TRUE(dialog.titleEdit->selectedText().isEmpty());
  dialog.cancelButton->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // A new QDialog already has the result Rejected, so it is the closed window that proves the
  // click worked.
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
