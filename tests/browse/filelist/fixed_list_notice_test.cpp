/*
 * Runs the real modal notice and answers it from a callback queued beforehand. The call returns
 * once a button is clicked, so each callback ends with a click; the result and dontShowAgain then
 * bring the answer back. One test inspects the widgets, the other tries ticks and buttons
 * together.
 */
#include "browse/filelist/control/fixed_list_notice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "browse/filelist/browse_mode_notice.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// Runs the box before list browsing; `act` looks at it and answers it
// while it is shown.
bool runNotice(browsingMode_t mode, bool& dontShowAgain, const std::function<void(QMessageBox*)>& act) {
  // Queued before the box opens, because the call below blocks. The timer fires in the box's own
  // event loop, when the box is already the active modal widget; any other widget is handed on as
  // null.
  QTimer::singleShot(0, [act] { act(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); });
  return browseModeNotice(nullptr, fixedFileListNoticeTitle(), fixedFileListNoticeText(mode), "QLabel{}",
                          dontShowAgain);
}

TEST(FixedListNotice, ShowsItsTextsButtonsAndCheckBoxBesideTheButtons) {
  // Starts true so that the false expected at the end proves the unticked box was written back,
  // even on Cancel.
  bool dontShowAgain = true;
  const bool accepted = runNotice(BrowseFixedList, dontShowAgain, [](QMessageBox* box) {
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Subfolder/fixed file list mode information");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_TRUE(box->text().startsWith("You're switching to filelist browsing mode.<p>While in this mode"));
    EXPECT_TRUE(box->text().endsWith("<li>File copy is restricted to folders outside of viewed folder tree.</ul>"));
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Got it");
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), " No, I do not want it");
    EXPECT_EQ(box->styleSheet(), "QLabel{}");
    auto* check = box->findChild<QCheckBox*>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), "Do not show this message again");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(check->parentWidget(), box->findChild<QDialogButtonBox*>("qt_msgbox_buttonbox"));
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // The expected width follows the label's own font: with a W of 10 pixels it is 500.
    EXPECT_EQ(label->minimumWidth(), 50 * QFontMetrics(label->font()).horizontalAdvance('W'));
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(dontShowAgain);
  EXPECT_TRUE(fixedFileListNoticeText(BrowseSubfolders).startsWith("You're switching to subfolder browsing mode."));
}

TEST(FixedListNotice, AnswerAndCheckBoxComeBack) {
  struct Case {
    bool tick, accept;
  };
  // The tick must come back whichever button is clicked, so a ticked box is tried with Cancel as
  // well as with Ok.
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(c.tick * 2 + c.accept);
    // Starts as the opposite of the expected value, so a call that left it alone would fail.
    bool dontShowAgain = !c.tick;
    EXPECT_EQ(runNotice(BrowseSubfolders, dontShowAgain,
                        [c](QMessageBox* box) {
                          ASSERT_NE(box, nullptr);
                          box->findChild<QCheckBox*>()->setChecked(c.tick);
                          box->button(c.accept ? QMessageBox::Ok : QMessageBox::Cancel)->click();
                        }),
              c.accept);
    EXPECT_EQ(dontShowAgain, c.tick);
  }
}

}  // namespace
