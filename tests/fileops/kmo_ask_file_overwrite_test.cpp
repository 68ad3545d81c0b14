#include "fileops/kmo_ask_file_overwrite.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct FlagCase {
  unsigned flags;
  bool autoEnabled, replaceEnabled, stopShown, applyBox;
  const char* notes;  // the text after the folder
};

TEST(AskFileOverwrite, FlagTableDecidesButtonsNotesAndCheckBox) {
  const QString ro = "<br/><i>Replace is disabled because at least one destination file is read-only</i>";
  const QString rf = "<br/><i>Resolve is is disabled: unable to resolve in 20 attempts</i>";
  const QString sf = "<br/><i>Replace is disabled: copying to current folder</i>";
  const QString nu = "<br/><i>Replace can not be undone: the replaced files are deleted for good</i>";
  const struct {
    unsigned flags;
    bool autoEnabled, replaceEnabled, stopShown;
    QString notes;
  } cases[] = {
      {0x0, true, true, false, ""},       {0x20, true, true, true, ""},
      {0x40, true, false, false, ro},     {0x400, true, false, false, sf},
      {0x440, true, false, false, ro},    {0x240, false, false, false, ro + rf},
      {0x260, false, false, true, ro + rf}, {0x200, false, true, false, rf},
      // Without an undo kept, a Replace that can be pressed says it is final.
      {0x800, true, true, false, nu},     {0x840, true, false, false, ro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    KMO_AskFileOverwrite box("IMG_1.CR2", "/dest", 1, c.flags, nullptr);
    box.show();
    EXPECT_EQ(box.windowTitle(), "File name conflict");
    EXPECT_EQ(box.button(QMessageBox::Retry)->text(), "Auto resolve");
    EXPECT_EQ(box.button(QMessageBox::Retry)->isEnabled(), c.autoEnabled);
    EXPECT_EQ(box.button(QMessageBox::SaveAll)->isEnabled(), c.replaceEnabled);
    EXPECT_TRUE(box.button(QMessageBox::Save)->isEnabled());
    EXPECT_EQ(box.button(QMessageBox::Ok)->isVisible(), c.stopShown);
    EXPECT_EQ(box.applyToAll != nullptr, c.stopShown);
    if (box.applyToAll) EXPECT_TRUE(box.applyToAll->isVisible());
    // One conflicting file: two blanks between "</b>" and "already".
    EXPECT_EQ(box.text(), "A file <b>IMG_1.CR2</b>  already exists in<br><b> /dest</b>" + c.notes);
  }
}

TEST(AskFileOverwrite, AssociatedCountAndLabelWidth) {
  const QString folder(120, QLatin1Char('f'));
  KMO_AskFileOverwrite box("IMG_1.CR2", folder, 3, 0, nullptr);
  EXPECT_TRUE(box.text().contains("<b>IMG_1.CR2</b> (or some of 2 associated files) already"));
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->minimumWidth(), 120 * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  KMO_AskFileOverwrite shortBox("IMG_1.CR2", "/d", 1, 0, nullptr);
  auto* shortLabel = shortBox.findChild<QLabel*>("qt_msgbox_label");
  EXPECT_EQ(shortLabel->minimumWidth(), 45 * shortLabel->fontMetrics().horizontalAdvance(QLatin1Char('W')));
}

// Runs the box and presses `button` (checking "Apply to all?" first when asked).
int answerWith(unsigned flags, QMessageBox::StandardButton button, bool applyToAll) {
  KMO_AskFileOverwrite box("IMG_1.CR2", "/dest", 1, flags, nullptr);
  QTimer::singleShot(0, &box, [&] {
    if (applyToAll && box.applyToAll) box.applyToAll->setChecked(true);
    box.button(button)->click();
  });
  return box.exec();
}

// Return typed into the shown box, to whatever holds its focus; a box that
// ignores it is ended without an answer (0), so the test never waits.
int answerWithReturn(unsigned flags) {
  KMO_AskFileOverwrite box("IMG_1.CR2", "/dest", 1, flags, nullptr);
  QTimer::singleShot(0, &box, [&] {
    QWidget* focus = box.focusWidget();
    QTest::keyClick(focus ? focus : &box, Qt::Key_Return);
    if (box.isVisible()) box.done(QMessageBox::NoButton);
  });
  return box.exec();
}

TEST(AskFileOverwrite, ReturnStopsABatchAndSkipsALastFile) {
  const struct {
    unsigned flags;
    int answer;
  } cases[] = {
      {0x20, 0x10},  {0x260, 0x10},  // more files follow: "Stop"
      {0x0, 8},      {0x400, 8},     // the last file: "Skip", also beside a disabled "Replace"
      {0x240, 8},                    // only "Skip" can be pressed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(answerWithReturn(c.flags), c.answer);
  }
}

TEST(AskFileOverwrite, AnswerWords) {
  EXPECT_EQ(answerWith(0x20, QMessageBox::Save, true), 9);
  EXPECT_EQ(answerWith(0x20, QMessageBox::SaveAll, false), 4);
  EXPECT_EQ(answerWith(0x20, QMessageBox::Ok, false), 0x10);
  EXPECT_EQ(answerWith(0x20, QMessageBox::Retry, true), 3);
  EXPECT_EQ(answerWith(0, QMessageBox::Retry, true), 2);  // no check box on the last file
}

}  // namespace
