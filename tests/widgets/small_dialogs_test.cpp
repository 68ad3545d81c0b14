/*
 * Works the small dialogs, the splash window, the popup combo box and the update downloader
 * without a user, and checks what their controls, results, signals and log lines show. Most tests
 * build an object, set it up through its own methods, press buttons or send key events, and then
 * read its public widgets. Calls that block until a dialog closes are answered by a zero-delay
 * timer queued beforehand, which fires inside the dialog's event loop. The downloader's answers
 * are awaited through a signal spy. One test replaces the shared file-dialog functions and has to
 * put them back before it ends.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <QAbstractButton>
#include <gtest/gtest.h>

#include "folders/file_dialogs.h"
#include "panels/rounded_window_mask.h"
#include "widgets/kmo_combo_auto_popup.h"
#include "widgets/kmo_filter_setup_dialog.h"
#include "widgets/kmo_subfolder_selection_dialog.h"
#include "widgets/kmo_folder_validator.h"
#include "widgets/kmo_scroll_dialog.h"
#include "widgets/kmo_run_benchmark_dialog.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_splash.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "widgets/kmo_update_notification.h"
#include "widgets/kmo_updates.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/unplaced_widgets.h"

namespace {

// Only the window colour of the active state is set, since that is what the splash tests vary to
// get the light or the dark icon; the other colours stay at their defaults.
QPalette windowColour(const QColor& colour) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Window, colour);
  return palette;
}

TEST(Splash, StartupLinesAndDismissButtonOnlyWhenAsked) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    // The capture has to exist before the splash, because the lines are logged while the splash is
    // being constructed.
    LogCapture log;
    KMO_splash splash(14, 2, asked, asked, windowColour(Qt::white), nullptr);
    EXPECT_EQ(log.contains(QStringLiteral("STARTUP: creating splash")), asked);
    EXPECT_EQ(log.contains(QStringLiteral("STARTUP: splash created")), asked);
    EXPECT_TRUE(log.contains(QStringLiteral("Using light icon for splash")));
    // The splash is never shown here, so isVisible() would be false in both cases; isHidden()
    // tells whether the button itself was hidden.
    EXPECT_EQ(splash.dismissButton->isHidden(), !asked);
    EXPECT_TRUE(splash.infoLabel->text().contains(QStringLiteral("(x64-OpenGL")));
    EXPECT_FALSE(splash.logoLabel->pixmap()->isNull());
  }
}

TEST(Splash, WindowAsLightAsStandardGreyCountsAsDark) {
  KMO_splash splash(14, 2, false, false, windowColour(Qt::white), nullptr);
  // The capture starts after construction, so the line for the white palette is not in it and the
  // match can only come from setpix.
  LogCapture log;
  // This is the value of Qt::gray. A window exactly as light as that falls on the dark side, so
  // only a lighter one gets the light icon.
  splash.setpix(windowColour(QColor(0xa0, 0xa0, 0xa4)));
  EXPECT_TRUE(log.contains(QStringLiteral("Using dark icon for splash")));
  EXPECT_TRUE(splash.styleSheet().contains(QStringLiteral("gray")));
}

// Every group, box and button the shared dialogs make is laid out: none is
// a loose child drawn over the others or not at all.
TEST(SharedDialogs, EveryControlIsLaidOut) {
  // The header and both button switches are given so that the optional controls exist and are
  // checked too.
  KMO_ScrollDialog scroll(QStringLiteral("x"), QStringLiteral("t"), QStringLiteral("Header"), nullptr, true, true,
                          500, 300);
  KMO_subfolderDialog subfolder(nullptr);
  KMO_Slideshow_dialog slideshow(nullptr);
  KMO_RunBenchmarkDialog benchmark(0, nullptr);
  KMO_SubfolderSelectionDialog selection("/x", 3, 100, 10000, nullptr);
  KMO_FilterSetupDialog filterNew(1, true, QString(), nullptr, nullptr);
  KMO_FilterSetupDialog filterEdit(2, false, QString(), nullptr, nullptr);
  // The list's type is spelled out because the pointers are of different classes, from which a
  // braced list can't deduce one.
  for (const QDialog* d : std::initializer_list<const QDialog*>{&scroll, &subfolder, &slideshow, &benchmark,
                                                                 &selection, &filterNew, &filterEdit}) {
    const QStringList unplaced = kmo::test::unplacedWidgets(d);
    // The message names the dialog's class and its loose widgets, as the loop's own line would not
    // tell which dialog failed.
    EXPECT_TRUE(unplaced.isEmpty()) << d->metaObject()->className() << ": " << qPrintable(unplaced.join("; "));
  }
}

TEST(ScrollDialog, LayoutFollowsHeaderAndButtons) {
  KMO_ScrollDialog plain(QStringLiteral("a<br/>b<BR>c"), QStringLiteral("Debug log"), QString(), nullptr, false, false,
                         450, 550);
  int row, column, rows, columns;
  // getItemPosition fills all four numbers on each call, so the variables are used again and only
  // those that matter are compared.
  plain.layout->getItemPosition(plain.layout->indexOf(plain.scrollArea), &row, &column, &rows, &columns);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(columns, 3);
  plain.layout->getItemPosition(plain.layout->indexOf(plain.okButton), &row, &column, &rows, &columns);
  EXPECT_EQ(column, 1);
  // A button that wasn't asked for is a null pointer, so code using one has to test it first.
  EXPECT_EQ(plain.saveButton, nullptr);
  // Only the exact "<br/>" becomes a newline; "<BR>" stays in the text as it is.
  EXPECT_EQ(plain.plainText(), QStringLiteral("a\nb<BR>c"));

  KMO_ScrollDialog full(QStringLiteral("x"), QStringLiteral("t"), QStringLiteral("Header"), nullptr, true, true, 500,
                        300);
  // The header takes row 0 and pushes the text down to row 1; without one the text starts at row
  // 0.
  full.layout->getItemPosition(full.layout->indexOf(full.scrollArea), &row, &column, &rows, &columns);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(columns, 4);
  ASSERT_NE(full.copyHtmlButton, nullptr);
  EXPECT_EQ(full.scrollArea->minimumWidth(), 500);
}

TEST(SubfolderDialog, CompleterSwitchAndFields) {
  KMO_subfolderDialog dialog(nullptr);
  EXPECT_FALSE(dialog.historyCheckBox->isChecked());
  // isVisible() is true only when the parents are shown as well, so the dialog must be open for
  // the checks that follow.
  dialog.show();
  EXPECT_TRUE(dialog.nameField->isVisible());
  EXPECT_FALSE(dialog.historyBox->isVisible());
  dialog.nameField->setText(QStringLiteral("keep"));
  // Ticking the box swaps the two inputs and moves the typed text along, leaving the hidden field
  // empty so that a name is held in one place only.
  dialog.historyCheckBox->setChecked(true);
  EXPECT_TRUE(dialog.historyBox->isVisible());
  EXPECT_EQ(dialog.historyBox->currentText(), QStringLiteral("keep"));
  EXPECT_TRUE(dialog.nameField->text().isEmpty());
  dialog.clearFields();
  EXPECT_TRUE(dialog.historyBox->currentText().isEmpty());
  dialog.hide();

  KMO_FolderValidator validator;
  QString name = QStringLiteral("a/b");
  int pos = 0;
  // An invalid name moves the position to the offending character: the slash in "a/b" is at index
  // 1. fixup then removes it and keeps the rest.
  EXPECT_EQ(validator.validate(name, pos), QValidator::Invalid);
  EXPECT_EQ(pos, 1);
  validator.fixup(name);
  EXPECT_EQ(name, QStringLiteral("ab"));
}

TEST(SlideshowDialog, ParametersRoundTrip) {
  KMO_Slideshow_dialog dialog(nullptr);
  // Values out of range are brought into it: direction 0 comes back as -1 and 5 as 1, a limit of 0
  // or -1 comes back as -1 for none, and delays are held between 500 and 15000 milliseconds, so 50
  // becomes 500 and 20000 becomes 15000.
  const struct {
    int direction, limit, delay;
    int outDirection, outLimit, outDelay;
  } cases[] = {{0, 0, 50, -1, -1, 500}, {1, 30, 2000, 1, 30, 2000}, {5, -1, 20000, 1, -1, 15000}};
  for (const auto& c : cases) {
    dialog.setParams(c.direction, c.limit, c.delay);
    int direction = 0, limit = 0, delay = 0;
    dialog.getParams(direction, limit, delay);
    EXPECT_EQ(direction, c.outDirection);
    EXPECT_EQ(limit, c.outLimit);
    EXPECT_EQ(delay, c.outDelay);
    EXPECT_EQ(dialog.limitBox->isEnabled(), c.limit > 0);
  }
  // The second row had put 30 into the box, so finding 20 shows that a call without a limit sets
  // the default again.
  dialog.setParams(1, 0, 1000);
  EXPECT_EQ(dialog.limitBox->value(), 20);
}

TEST(SlideshowDialog, ShowsTheDelayInSecondsAndReadsAnUntickedLimitAsNone) {
  KMO_Slideshow_dialog dialog(nullptr);
  dialog.setParams(0, 0, 50);
  EXPECT_EQ(dialog.directionBox->currentText(), QStringLiteral("Backward"));
  EXPECT_FALSE(dialog.limitCheckBox->isChecked());
  EXPECT_EQ(dialog.limitBox->value(), 20);
  // The box works in seconds while the parameters are milliseconds: 50 is first raised to 500 and
  // then shown as 0.5.
  EXPECT_DOUBLE_EQ(dialog.delayBox->value(), 0.5);
  dialog.setParams(1, 40, 20000);
  EXPECT_EQ(dialog.delayBox->text(), QStringLiteral("15.0 s"));
  EXPECT_TRUE(dialog.limitBox->isEnabled());
  // The tick decides, not the number: with the box unticked getParams answers -1 although a limit
  // of 40 had been set.
  dialog.limitCheckBox->setChecked(false);
  EXPECT_FALSE(dialog.limitBox->isEnabled());
  int direction = 0, limit = 0, delay = 0;
  dialog.getParams(direction, limit, delay);
  EXPECT_EQ(limit, -1);
  EXPECT_EQ(delay, 15000);
}

TEST(SlideshowDialog, StylesComeFromTheWindowsSheetsAndRunmeReturnsTheResult) {
  QWidget parent;
  parent.setGeometry(100, 100, 800, 600);
  KMO_Slideshow_dialog dialog(&parent);
  // In the sheet %1 takes the font size and %2 half of it, so 12 gives a padding of 6. The
  // layout's spacing is the same half, and the corner radius is the full font size.
  dialog.applyStyles({{QStringLiteral("IPTCDialogdialogStyle"), QStringLiteral("font-size: %1pt; padding: %2px;")}},
                     12);
  EXPECT_EQ(dialog.styleSheet(), QStringLiteral("font-size: 12pt; padding: 6px;"));
  EXPECT_EQ(dialog.limitCheckBox->styleSheet(), dialog.styleSheet());
  EXPECT_EQ(dialog.layout->spacing(), 6);
  EXPECT_EQ(dialog.cornerRadius, 12);
  EXPECT_TRUE(dialog.buttonBox->buttons().first()->styleSheet().isEmpty()) << "a missing sheet is empty";
  // Every button of the box takes the button sheet at the font size.
  dialog.applyStyles({{QStringLiteral("IPTCDialogdialogStyle"), QStringLiteral("font-size: %1pt; padding: %2px;")},
                      {QStringLiteral("DialogbuttonStyle"), QStringLiteral("QPushButton { font-size: %1pt; }")}},
                     14);
  // Without this check the loop below would pass on a box that has no buttons.
  ASSERT_GE(dialog.buttonBox->buttons().size(), 2);
  for (QAbstractButton* button : dialog.buttonBox->buttons())
    EXPECT_EQ(button->styleSheet(), QStringLiteral("QPushButton { font-size: 14pt; }")) << qPrintable(button->text());
  EXPECT_EQ(dialog.layout->spacing(), 7);
  EXPECT_EQ(dialog.cornerRadius, 14);
  // runme doesn't return until the dialog closes, so the answer must be queued first; the timer
  // fires once the dialog's event loop runs.
  QTimer::singleShot(0, &dialog, &QDialog::accept);
  EXPECT_EQ(dialog.runme(&parent), 1);
  EXPECT_TRUE(dialog.isModal());
  QTimer::singleShot(0, &dialog, &QDialog::reject);
  EXPECT_EQ(dialog.runme(nullptr), 0);
}

// Pressing OK answers Accepted and Cancel answers Rejected, each closing the
// dialog at once; OK is the default button.
TEST(SlideshowDialog, OkAndCancelCloseItWithTheirAnswers) {
  for (const auto& [which, answer] : {std::pair{QDialogButtonBox::Ok, int(QDialog::Accepted)},
                                      std::pair{QDialogButtonBox::Cancel, int(QDialog::Rejected)}}) {
    SCOPED_TRACE(answer);
    KMO_Slideshow_dialog dialog(nullptr);
    QPushButton* button = dialog.buttonBox->button(which);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isDefault(), which == QDialogButtonBox::Ok);
    dialog.show();
    // A new dialog's result is 0, the same as Rejected. With -1 in its place, Cancel passes only
    // if it really sets the answer.
    dialog.setResult(-1);
    button->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), answer);
  }
}

// The slideshow command given again by a key queued behind the Return that
// closed the dialog comes while the first run has not returned yet: it gets
// no answer and leaves no dialog behind, and the first run keeps its own.
TEST(SlideshowDialog, ACallBeforeTheRunHasReturnedLeavesNoDialogBehind) {
  QWidget parent;
  parent.setGeometry(100, 100, 800, 600);
  KMO_Slideshow_dialog dialog(&parent);
  // The start value is neither of the two answers, so a 0 later on shows that the inner call did
  // return.
  int again = -2;
  // The lambda runs inside the first run's event loop. accept() closes the dialog and sets the
  // result to 1, but the outer runme is still on the stack when the inner one starts. Opening the
  // dialog again there would overwrite that result, so the inner call has to return 0 at once.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.accept();
    again = dialog.runme(&parent);
  });
  EXPECT_EQ(dialog.runme(&parent), 1);
  EXPECT_EQ(again, 0);
  EXPECT_FALSE(dialog.isVisible());
  // A later run opens it as before.
  QTimer::singleShot(0, &dialog, &QDialog::reject);
  EXPECT_EQ(dialog.runme(&parent), 0);
}

TEST(BenchmarkDialog, FilledFromTheSettingsWord) {
  // The low 16 bits of the word hold the file count and the bits above them the choice at the end:
  // 0x2000A is 10 files with the summary bit 0x20000, and 0x1FFFF is 65535 files with 0x10000. A
  // count of 0 is shown as 1. endChoice gives 0, 1 or 2 for nothing, summary and exit, and -1 when
  // no button is set.
  const struct {
    unsigned word;
    int count;
    bool nothing, summary, exit;
    int choice;
  } cases[] = {
      {0, 1, false, false, false, -1},
      {0x2000A, 10, false, true, false, 1},
      {0x10000 | 0x40000 | 300, 300, false, false, true, 2},  // the last bit wins
      {0x1FFFF, 65535, true, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    KMO_RunBenchmarkDialog dialog(c.word, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KMO benchmarking"));
    EXPECT_EQ(dialog.countBox->value(), c.count);
    EXPECT_EQ(dialog.nothingButton->isChecked(), c.nothing);
    EXPECT_EQ(dialog.summaryButton->isChecked(), c.summary);
    EXPECT_EQ(dialog.exitButton->isChecked(), c.exit);
    EXPECT_EQ(dialog.fileCount(), c.count);
    EXPECT_EQ(dialog.endChoice(), c.choice);
  }
}

// Pressing OK accepts and Cancel rejects; Return in the dialog means OK.
TEST(BenchmarkDialog, OkAcceptsCancelRejectsAndOkIsTheDefault) {
  for (QDialogButtonBox::StandardButton which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
    SCOPED_TRACE(int(which));
    KMO_RunBenchmarkDialog dialog(0x20000 | 5, nullptr);
    dialog.show();
    QPushButton* button = dialog.buttonBox->button(which);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isDefault(), which == QDialogButtonBox::Ok);
    // The spies must be connected before the press, as a spy records only what is emitted after it
    // was made.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // Only the pressed signal is sent, with no release or click after it, so the dialog has to
    // close on the press itself.
    emit button->pressed();
    EXPECT_EQ(accepted.count(), which == QDialogButtonBox::Ok ? 1 : 0);
    EXPECT_EQ(rejected.count(), which == QDialogButtonBox::Cancel ? 1 : 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), which == QDialogButtonBox::Ok ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST(Updates, AddressesOtherThanHttpsAreRefusedWithoutARequest) {
  KMO_updates updates;
  // The signal's first argument is the downloaded data and the second the slot the request was
  // made on.
  QSignalSpy done(&updates, &KMO_updates::ev_downloaded);
  for (const QString& address : {QString(), QStringLiteral("http://updates.invalid/check"),
                                 QStringLiteral("ftp://updates.invalid/")}) {
    updates.doDownload(QUrl(address), 0);
    // A refused address doesn't occupy its slot, so three requests in a row on slot 0 each get an
    // answer of their own.
    EXPECT_FALSE(updates.busy(0)) << address.toStdString();
  }
  // The answers may arrive only once the event loop runs. Each wait ends with a signal or after 50
  // milliseconds, so the loop gives up after at most about 60 seconds.
  for (int i = 0; i < 1200 && done.count() < 3; ++i) done.wait(50);
  ASSERT_EQ(done.count(), 3);
  // A refusal is reported like a finished download, but with empty data; a receiver has to check
  // for that.
  EXPECT_TRUE(done.first().at(0).toByteArray().isEmpty());
  EXPECT_EQ(done.first().at(1).toInt(), 0);
  updates.doDownload(QUrl(), 7);  // no such slot
  EXPECT_FALSE(done.wait(100));
}


// The downloader has five slots, 0 to 4: a request on the last one is
// answered on it; one just past either end is dropped without an answer.
TEST(Updates, OnlyTheFiveSlotsAnswer) {
  KMO_updates updates;
  QSignalSpy done(&updates, &KMO_updates::ev_downloaded);
  // The two slots that don't exist are asked first, so an answer from either would come before or
  // beside the one for slot 4 and break the count. An empty address is refused without a request,
  // which keeps the network out of it.
  updates.doDownload(QUrl(), 5);
  updates.doDownload(QUrl(), -1);
  updates.doDownload(QUrl(), 4);
  for (int i = 0; i < 1200 && done.count() < 1; ++i) done.wait(50);
  ASSERT_EQ(done.count(), 1);
  EXPECT_EQ(done.first().at(1).toInt(), 4);
  // Waiting a little longer catches an answer that a dropped request might still give late.
  EXPECT_FALSE(done.wait(200));
  EXPECT_FALSE(updates.busy(5));
}

// The copy buttons put the text on the clipboard, as plain lines or as the
// shown markup; OK ends the dialog with 1.
TEST(ScrollDialog, CopyButtonsFillTheClipboardAndOkAnswersOne) {
  KMO_ScrollDialog dialog(QStringLiteral("<b>a</b><br/>b"), QStringLiteral("t"), QString(), nullptr, true, true,
                          300, 200);
  ASSERT_TRUE(dialog.copyTextButton && dialog.copyHtmlButton && dialog.okButton);
  dialog.copyTextButton->click();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(copied);
  // Only the line break is translated for the plain copy; other markup such as the bold tags stays
  // in it as text.
  EXPECT_EQ(copied->text(), QStringLiteral("<b>a</b>\nb"));
  EXPECT_FALSE(copied->hasHtml());
  dialog.copyHtmlButton->click();
  // The clipboard owns its data and replaces the object on each copy, so the pointer has to be
  // fetched again after the second click.
  copied = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->html(), QStringLiteral("<b>a</b><br/>b"));
  QTimer::singleShot(0, &dialog, [&] { dialog.okButton->click(); });
  EXPECT_EQ(dialog.run(), 1);
}

// Switching the history off takes its text into the plain field.
TEST(SubfolderDialog, HistoryOffTakesItsTextIntoTheField) {
  KMO_subfolderDialog dialog(nullptr);
  dialog.show();
  // The call must tick the check box as well as swap the inputs, since the untick below sends its
  // change signal only if the box was ticked.
  dialog.setCompleterEnabled(true);
  dialog.historyBox->setEditText(QStringLiteral("picks"));
  dialog.historyCheckBox->setChecked(false);
  EXPECT_TRUE(dialog.nameField->isVisible());
  EXPECT_FALSE(dialog.historyBox->isVisible());
  EXPECT_EQ(dialog.nameField->text(), QStringLiteral("picks"));
  EXPECT_TRUE(dialog.historyBox->currentText().isEmpty());
  // enteredName reads the input in use, so a caller needn't know whether the history is on.
  EXPECT_EQ(dialog.enteredName(), QStringLiteral("picks"));
  dialog.hide();
}

// Down opens the list; other keys keep their usual meaning.
TEST(ComboAutoPopup, DownOpensTheListAndOtherKeysMoveAsUsual) {
  KMO_ComboAutoPopup box(nullptr);
  box.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  box.show();
  // End goes to the last of the three entries, index 2, without opening the list. That the list is
  // still closed matters for the next step, where Down has to open it.
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(&box, &end);
  EXPECT_EQ(box.currentIndex(), 2);
  EXPECT_FALSE(box.view()->isVisible());
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&box, &down);
  // An accepted key is not passed on to the parent widget, so Down has no second effect there.
  EXPECT_TRUE(down.isAccepted());
  EXPECT_TRUE(box.view()->isVisible());
  EXPECT_EQ(box.currentIndex(), 2);
  // The list is a window of its own and is closed before the box is hidden.
  box.hidePopup();
  box.hide();
}


// Save asks for a text file under its own caption and filter, adds the
// ".txt" a bare name lacks and writes the plain lines in UTF-8 with a byte
// order mark; a cancelled question writes nothing.
TEST(ScrollDialog, SaveWritesThePlainTextToTheChosenFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList asked;
  // The name has no extension, so the file must turn up as "log.txt".
  QString answer = QDir(dir.path()).filePath("log");
  // The functions are shared by the whole program, and this one refers to local variables. It must
  // be replaced again before the test returns, or a later save would use variables that no longer
  // exist.
  kmoFileDialogs().saveFile = [&](QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                  QFileDialog::Options) {
    asked << QStringLiteral("%1|%2|%3").arg(caption, folder, filter);
    return answer;
  };
  KMO_ScrollDialog dialog(QString::fromUtf8("caf\xc3\xa9<br/>b"), QStringLiteral("t"), QString(), nullptr, true,
                          false, 300, 200);
  ASSERT_TRUE(dialog.saveButton);
  dialog.saveButton->click();
  QFile saved(answer + ".txt");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The literal is split after the byte order mark because the "c" that follows is a hexadecimal
  // digit and would be read as part of the last escape.
  EXPECT_EQ(saved.readAll(), QByteArray("\xef\xbb\xbf" "caf\xc3\xa9\nb"));
  EXPECT_EQ(asked, QStringList{"Save to text file||*.txt"});

  // The function returns the variable as it stands at the time of the call, so clearing it makes
  // the next question look cancelled.
  answer.clear();
  dialog.saveButton->click();
  kmoFileDialogs() = kmo_file_dialogs_t();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"});
}

}  // namespace

namespace {

// The update note answers 1 for its download button and 0 for Skip.
TEST(UpdateNotification, ItsButtonsAnswerDownloadOrSkip) {
  for (const bool download : {true, false}) {
    SCOPED_TRACE(download);
    KMO_UpdateNotification note(QStringLiteral("9.9"), nullptr);
    EXPECT_TRUE(note.message->text().contains(QStringLiteral("<b>9.9</b>")));
    // open() shows the dialog and returns at once, unlike a blocking run, so the button can be
    // pressed on the next line.
    note.open();
    emit (download ? note.downloadButton : note.skipButton)->pressed();
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(note.result(), download ? 1 : 0);
  }
}

// The About box closes on Escape, the keypad's Enter and its dismiss
// button; other keys leave it open.
TEST(Splash, EscapeKeypadEnterAndDismissCloseItOtherKeysDoNot) {
  KMO_splash splash(14, 2, false, true, windowColour(Qt::white), nullptr);
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
  } cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, true},
      {Qt::Key_Enter, Qt::KeypadModifier, true},
      {Qt::Key_A, Qt::NoModifier, false},
      {Qt::Key_Space, Qt::NoModifier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // QDialog::open sets the result back to 0, so a row that expects 0 isn't misled by the
    // Accepted of an earlier row.
    splash.open();
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    QApplication::sendEvent(&splash, &press);
    EXPECT_EQ(splash.isVisible(), !c.closes);
    EXPECT_EQ(splash.result(), c.closes ? int(QDialog::Accepted) : 0);
    // Keys that don't close the splash leave it open, and it has to be hidden before the next row
    // can open it again.
    splash.hide();
  }
  splash.open();
  splash.OKpressed();
  EXPECT_FALSE(splash.isVisible());
  EXPECT_EQ(splash.result(), 1);
}

// The subfolder and slideshow dialogs are cut with a corner of five pixels
// until a style gives them the font size's corner; every resize cuts again.
TEST(SmallDialogCorners, UnstyledTheCornerIsFivePixelsThenTheFontSize) {
  // The expected shape comes from the same masking function on a bare widget, so the comparison
  // rests on size and radius alone and not on how the corner is drawn.
  const auto reference = [](QSize size, int radius) {
    QWidget plain;
    plain.resize(size);
    apply_rounded_window_mask(&plain, radius);
    return plain.mask();
  };
  const auto cutAt = [](QDialog& dialog, QSize size) {
    dialog.resize(size);
    // A widget that isn't shown gets its resize event only when it is, so the event is sent by
    // hand to make the dialog cut its mask now.
    QResizeEvent event(size, QSize());
    QCoreApplication::sendEvent(&dialog, &event);
    return dialog.mask();
  };
  // Sizes past the dialogs' own minimum; the cut follows the size taken.
  const QSize first(300, 140), second(900, 500);
  const QHash<QString, QString> styles = {{QStringLiteral("IPTCDialogdialogStyle"), QStringLiteral("font-size: %1pt; padding: %2px;")}};
  // The parameter is generic because applyStyles belongs to the two dialog classes and not to
  // QDialog.
  const auto check = [&](auto& dialog) {
    const QRegion unstyled = cutAt(dialog, first);
    EXPECT_EQ(unstyled, reference(dialog.size(), 5));
    // Radius 6 must give another region at this size; otherwise a match with radius 5 would prove
    // nothing.
    EXPECT_NE(unstyled, reference(dialog.size(), 6));
    dialog.applyStyles(styles, 9);
    const QRegion styled = cutAt(dialog, second);
    // The second size has to be taken in full, since the mask is compared with one made for
    // exactly that size.
    EXPECT_EQ(dialog.size(), second);
    EXPECT_EQ(styled, reference(second, 9));
  };
  KMO_subfolderDialog subfolder(nullptr);
  KMO_Slideshow_dialog slideshow(nullptr);
  {
    SCOPED_TRACE("subfolder");
    check(subfolder);
  }
  {
    SCOPED_TRACE("slideshow");
    check(slideshow);
  }
}

// The text spans the button row: four columns when a save or copy button is
// there, three with OK alone in the middle.
TEST(ScrollDialog, TheTextSpansTheButtonsThatAreThere) {
  const struct {
    bool save, copy;
    int columns, okColumn;
  } cases[] = {{false, false, 3, 1}, {true, false, 4, 0}, {false, true, 4, 0}, {true, true, 4, 0}};
  // One extra button, whichever it is, widens the grid from 3 to 4 columns and moves OK from
  // column 1 to column 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "save " << c.save << " copy " << c.copy);
    KMO_ScrollDialog dialog(QStringLiteral("x"), QStringLiteral("t"), QString(), nullptr, c.save, c.copy, 300, 200);
    int row, column, rows, columns;
    dialog.layout->getItemPosition(dialog.layout->indexOf(dialog.scrollArea), &row, &column, &rows, &columns);
    EXPECT_EQ(columns, c.columns);
    dialog.layout->getItemPosition(dialog.layout->indexOf(dialog.okButton), &row, &column, &rows, &columns);
    EXPECT_EQ(column, c.okColumn);
    // The unused buttons must be null and not just hidden, as the pointers tell which ones exist.
    EXPECT_EQ(dialog.saveButton != nullptr, c.save);
    EXPECT_EQ(dialog.copyTextButton != nullptr, c.copy);
  }
}

// A new style refits the dialog to its contents, larger type or smaller.
TEST(SlideshowDialog, ANewStyleRefitsTheDialog) {
  KMO_Slideshow_dialog dialog(nullptr);
  QSize before = dialog.size();
  // The large size comes first, so the step from 24 to 8 shows that the dialog also shrinks and
  // doesn't keep the room it had grown to.
  for (const int size : {24, 8}) {
    SCOPED_TRACE(size);
    dialog.applyStyles({{QStringLiteral("IPTCDialogdialogStyle"), QStringLiteral("font-size: %1pt; padding: %2px;")},
                        {QStringLiteral("DialogbuttonStyle"), QStringLiteral("QPushButton { font-size: %1pt; }")}},
                       size);
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_NE(dialog.size(), before);
    // Each size is compared with the one just before it, so both steps have to change the dialog.
    before = dialog.size();
  }
}

}  // namespace
