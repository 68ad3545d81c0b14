// The message boxes the file operations (and the paging's benchmark
// summary) open over the main window, each
// the window's own (not a test's stand-in): every box's kind, title,
// texts, buttons and their roles, the default and the escape button, the
// label's minimum width, its parent, modality and style sheet, and the
// answer each of its buttons gives, against golden/layouts/fileops-boxes.txt.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the file again from the present code.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_window.h"
#include "fileops/clear_rejected_warn.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_external_programs.h"
#include "fileops/control/window_folder_ops.h"
#include "fileops/control/window_reject.h"
#include "fileops/control/window_rename.h"
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/base/kmo_interface_style.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_state.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_fileops_boxes_window_test {
namespace {

// Opens each message box in a table, reads it while it is on screen, and compares a text report of
// its looks and answers with a golden file. A table entry is a function that opens one box and
// returns its answer as text; a zero timer set just before it reads and closes the box from inside
// the box's own event loop. Each box is opened first with Escape and then once per button, except
// those that are skipped, and must look the same each time. A second pass with the font preference
// at 0 checks the style sheet alone. The sheet below is an arbitrary marker that the report can
// recognise.
const QString kStyle = QStringLiteral("QWidget { color: #123456; }");

QString roleName(QMessageBox::ButtonRole role) {
  static const QMap<int, QString> names = {{QMessageBox::AcceptRole, "accept"},
                                           {QMessageBox::RejectRole, "reject"},
                                           {QMessageBox::DestructiveRole, "destructive"},
                                           {QMessageBox::ActionRole, "action"},
                                           {QMessageBox::YesRole, "yes"},
                                           {QMessageBox::NoRole, "no"},
                                           {QMessageBox::ApplyRole, "apply"},
                                           {QMessageBox::ResetRole, "reset"},
                                           {QMessageBox::HelpRole, "help"}};
  // A role missing from the map is printed as its number, so it still shows up in the report
  // instead of vanishing.
  return names.value(int(role), QString::number(int(role)));
}

// The box as a user meets it; its buttons in their order on screen is
// left to the platform, so they are listed sorted by text.
QString digest(QMessageBox* box, QWidget* window) {
  QStringList lines;
  // The style sheet has three outcomes: the marker sheet gives "yes", an empty one "no", and a
  // sheet from elsewhere "other", so a wrong sheet is not mistaken for a missing one.
  lines << QStringLiteral("  %1 icon=%2 title=\"%3\" parent=%4 modality=%5 styled=%6")
               .arg(QString::fromLatin1(box->metaObject()->className()))
               .arg(int(box->icon()))
               .arg(box->windowTitle())
               .arg(box->parentWidget() == window ? "window" : "other")
               .arg(int(box->windowModality()))
               .arg(box->styleSheet() == kStyle   ? "yes"
                    : box->styleSheet().isEmpty() ? "no"
                                                  : "other");
  // The text is appended with + and not passed through arg(), so a percent sign in it cannot be
  // taken for a place marker.
  lines << QStringLiteral("  text (format %1): ").arg(int(box->textFormat())) + box->text();
  if (!box->informativeText().isEmpty()) lines << QStringLiteral("  informative: ") + box->informativeText();
  // This is the object name Qt itself gives the label holding the main text. Without such a label
  // the width line is simply left out.
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const int w = label->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    // The width is given in widths of the letter W, so the golden file does not depend on the
    // font's pixel size: with a W of 12 pixels, a minimum of 444 is reported as 37 W. The division
    // drops any remainder, and -1 stands for a font that gives W no width.
    if (label->minimumWidth() > 0)
      lines << QStringLiteral("  label minimum width: %1 W").arg(w > 0 ? label->minimumWidth() / w : -1);
  }
  QStringList buttons;
  for (QAbstractButton* b : box->buttons()) {
    QString line = QStringLiteral("  button \"%1\" %2")
                       .arg(b->text().remove(QLatin1Char('&')), roleName(box->buttonRole(b)));
    if (b == box->defaultButton()) line += QStringLiteral(" default");
    if (b == box->escapeButton()) line += QStringLiteral(" escape");
    if (!b->isEnabled()) line += QStringLiteral(" disabled");
    line += QStringLiteral(" focus=%1").arg(int(b->focusPolicy()));
    buttons << line;
  }
  // Only the button lines are sorted, before they join the rest, so the header and the texts keep
  // their places at the top.
  buttons.sort();
  lines << buttons;
  return lines.join(QLatin1Char('\n'));
}

// What one opening of a box left behind. Button texts are appended and never cleared, so every
// opening needs a fresh object.
struct BoxRun {
  QString digest;
  QStringList buttons;  // their texts
  bool seen = false;
};

// Runs `open`, which opens a box and returns its answer as text; the box is
// read and the button `press` clicked (an empty press, or a disabled
// button: the Escape key).
QString runBox(QWidget* window, const QString& press, const std::function<QString()>& open, BoxRun& run) {
  // The timer has to be set before open(), which blocks until the box is closed. The function
  // holds references to this call's arguments, so open() must run an event loop before it returns.
  QTimer::singleShot(0, window, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no message box active, seen stays false and the caller's assertion reports it.
    if (!box) return;
    run.seen = true;
    // Read before any button is pressed, while the box is still open and unchanged.
    run.digest = digest(box, window);
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      run.buttons << b->text().remove(QLatin1Char('&'));
      if (b->text().remove(QLatin1Char('&')) == press) chosen = b;
    }
    // Clicking a disabled button does nothing, so the box would stay open and open() would not
    // return; Escape is used instead.
    if (chosen && chosen->isEnabled())
      chosen->click();
    else
      QTest::keyClick(box, Qt::Key_Escape);
    // A box that Escape does not close (no button rejects) is rejected.
    if (box->isVisible()) box->reject();
  });
  return open();
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new answer here. A value outside the enum gives an empty string.
QString failureAnswer(kmo_undo_failure_answer a) {
  switch (a) {
    case kmo_undo_failure_answer::IgnoreAll:
      return QStringLiteral("ignore all");
    case kmo_undo_failure_answer::Ignore:
      return QStringLiteral("ignore");
    case kmo_undo_failure_answer::Stop:
      return QStringLiteral("stop");
  }
  return QString();
}

QString dropAnswer(kmo_drop_choice c) {
  switch (c) {
    case kmo_drop_choice::Copy:
      return QStringLiteral("copy");
    case kmo_drop_choice::Move:
      return QStringLiteral("move");
    case kmo_drop_choice::Cancel:
      return QStringLiteral("cancel");
  }
  return QString();
}

TEST(FileOpsBoxesWindow, EveryBoxShowsItsTextsAndButtonsAndAnswersByTheButtonPressed) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.show();
  // The test relies on writes through this object reaching the window: the boxes must pick up the
  // marker sheet now and the changed preference in the last loop.
  kmo_window_state_t state = window.stateForTest();
  state.style.dialogStyle = kStyle;
  state.prefs.ints[pref_key::DialogsFont] = 1;
  KMO_FileOpsController& ops = *window.fileOpsController();
  KMO_WindowCopyMove& copyMove = *ops.copyMove().copyMoveParts();
  KMO_WindowReject& reject = *ops.reject().rejectParts();
  KMO_WindowExternalPrograms& programs = *ops.programs().externalProgramParts();
  KMO_WindowRename& rename = *ops.rename().renameParts();
  KMO_WindowFolderOps& folderOps = ops.folderTree().folderOps();
  KMO_PagingWindow& paging = window.openingController()->pagingWindow();
  // The answer reported for boxes that return nothing; for them the report shows only that each
  // button closes the box.
  const QString none = QStringLiteral("done");

  // The functions capture by reference and are called many times, so each call must open its box
  // anew. The order here is the order of the report, and adding, renaming or moving an entry
  // changes the golden text.
  const struct {
    const char* name;
    std::function<QString()> open;
  } boxes[] = {
      {"copy-move overwrite",
       [&] { return QString::number(copyMove.askOverwriteBox("IMG_1.CR2", "/dest", 2, 0x20), 16); }},
      {"copy-move failure",
       [&] {
         return failureAnswer(copyMove.askFailureBox("Undo failed", "IMG_1.CR2 is gone", "Stop undo"));
       }},
      {"copy-move warning styled",
       [&] {
         copyMove.warnBox("Cannot copy", "No space left", true);
         return none;
       }},
      {"copy-move warning plain",
       [&] {
         copyMove.warnBox("Cannot move", "Read-only folder", false);
         return none;
       }},
      {"copy-move summary",
       [&] {
         copyMove.showSummary("Copied", "3 files copied", 37);
         return none;
       }},
      {"reject box",
       [&] {
         reject.showBox({false, "Reject folder not set", "Set it first"});
         return none;
       }},
      {"reject box critical",
       [&] {
         reject.showBox({true, "Cannot make folder", "Permission denied"});
         return none;
       }},
      {"drop question",
       [&] {
         return dropAnswer(
             reject.askDrop({"Drop files", "Copy or move 2 files?", "Copy here", "Move here", 41}));
       }},
      {"clearing confirmation",
       [&] {
         // Built inside the function, so every opening gets a new dialog and nothing carries over
         // from the previous answer.
         ClearRejectedWarn box("/shots/_Rejected", "Clear _Rejected folder", {{"RAW file", 2}}, 2, &window);
         return QString::number(reject.runConfirmation(box), 16);
       }},
      {"missing program",
       [&] { return QString::fromLatin1(programs.askEditMissingProgram(3) ? "edit" : "no"); }},
      {"not all files passed",
       [&] {
         programs.warnNotAllFilesPassed();
         return none;
       }},
      {"not revealed",
       [&] {
         // The angle brackets in the name make the report show how a path that looks like markup
         // appears in the box's text.
         programs.warnNotRevealed("/shots/a<b>.jpg");
         return none;
       }},
      {"rename declined",
       [&] {
         rename.declinedBox("Rename", "Nothing to rename");
         return none;
       }},
      {"rename report warning",
       [&] {
         rename.reportBox(false, "Rename", "1 file not renamed", 33);
         return none;
       }},
      {"rename report critical",
       [&] {
         rename.reportBox(true, "Rename failed", "Disk error", 29);
         return none;
       }},
      {"rename failure",
       [&] { return failureAnswer(rename.askFailure("Undo rename failed", "b.dng exists", "Stop")); }},
      {"folder warning",
       [&] {
         folderOps.showBox(KMO_WindowFolderOps::Warning, "Rename folder", "Name taken");
         return none;
       }},
      {"folder critical",
       [&] {
         folderOps.showBox(KMO_WindowFolderOps::Critical, "Remove folder", "Folder busy");
         return none;
       }},
      {"benchmark summary",
       [&] {
         paging.showSummary("Benchmark", "<b>12</b> files in 3 s");
         return none;
       }},
  };
  QStringList report;
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.name);
    // First read the box and learn its buttons, then press each of them.
    BoxRun first;
    // The empty press matches no button text, so this run ends by Escape. A box with OK and Cancel
    // is thus opened three times in this loop: Escape, Cancel, OK.
    const QString escaped = runBox(&window, QString(), b.open, first);
    // Stops the whole test, since without a box there are no button names to go on with.
    ASSERT_TRUE(first.seen);
    report << QStringLiteral("== %1").arg(QString::fromLatin1(b.name)) << first.digest
           << QStringLiteral("  escape -> ") + escaped;
    // Sorted so that the answers are reported in the same order whatever order the platform gives
    // the buttons.
    QStringList pressed = first.buttons;
    pressed.sort();
    for (const QString& press : pressed) {
      // The reveal button starts the file manager: not here.
      if (press.startsWith(QLatin1String("Reveal"))) continue;
      BoxRun run;
      const QString answer = runBox(&window, press, b.open, run);
      ASSERT_TRUE(run.seen);
      // A box must not change with the answer given before; only the first digest goes into the
      // report, so this check covers the later openings.
      EXPECT_EQ(run.digest, first.digest);
      report << QStringLiteral("  \"%1\" -> %2").arg(press, answer);
    }
  }
  // Compared once, as a single text, before the preference is changed, so the golden file holds
  // only the boxes as they look with the preference at 1.
  kmo::test::expectTextMatchesGolden(report.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                     QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), QStringLiteral("fileops-boxes"));

  // Without "Standard dialogs font size" no box takes the dialog sheet.
  state.prefs.ints[pref_key::DialogsFont] = 0;
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.name);
    BoxRun plain;
    // The answer is ignored here; Escape merely closes the box once it has been read.
    runBox(&window, QString(), b.open, plain);
    ASSERT_TRUE(plain.seen);
    // A box with some other sheet prints "styled=other" and fails here too, so the sheet must be
    // truly empty.
    EXPECT_NE(plain.digest.indexOf(QStringLiteral("styled=no")), -1) << qPrintable(plain.digest);
  }
}

}  // namespace
}  // namespace app_fileops_boxes_window_test
