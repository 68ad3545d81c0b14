#include "fileops/kmo_rename_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/support/unplaced_widgets.h"

namespace {

TEST(RenameDialog, StoredOptionsAreRestored) {
  KMO_RenameDialog dialog(nullptr);
  EXPECT_TRUE(dialog.historyBox->isHidden());
  dialog.setupParams({"/Date/_/Name/", "trip_/Seq/"}, true, true, true, false, "trip_/Seq/");
  EXPECT_EQ(dialog.history(), (QStringList{"/Date/_/Name/", "trip_/Seq/"}));
  EXPECT_TRUE(dialog.historyCheck->isChecked());
  EXPECT_FALSE(dialog.historyBox->isHidden());
  EXPECT_TRUE(dialog.patternEdit->isHidden());
  EXPECT_TRUE(dialog.extendedCheck->isChecked());
  EXPECT_TRUE(dialog.useLastCheck->isChecked());
  EXPECT_FALSE(dialog.useLastSingleCheck->isChecked());
  EXPECT_EQ(dialog.lastUsedPattern, "trip_/Seq/");

  dialog.setupParams({}, false, false, false, false, QString());
  EXPECT_TRUE(dialog.history().isEmpty());
  EXPECT_TRUE(dialog.historyBox->isHidden());
  EXPECT_FALSE(dialog.patternEdit->isHidden());
}

}  // namespace

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QSet>
#include <QStandardItemModel>

namespace {

rename_source_t sourceOf(const QString& path) {
  rename_source_t s;
  s.file.setFile(path);
  return s;
}

bool okEnabled(const KMO_RenameDialog& d) { return d.buttonBox->button(QDialogButtonBox::Ok)->isEnabled(); }

bool entryEnabled(const KMO_RenameDialog& d, int id) {
  auto* model = qobject_cast<QStandardItemModel*>(d.tokenBox->model());
  for (int i = 0; i < d.tokenBox->count(); ++i)
    if (d.tokenBox->itemData(i, Qt::UserRole + 1).toInt() == id) return model->item(i)->isEnabled();
  return false;
}

// Every box, field and button of the dialog is laid out, the extended ones
// too: none is a loose child drawn over the others or not at all.
TEST(RenameDialog, EveryControlIsLaidOut) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupParams({"a/Fn/"}, true, true, true, true, "trip_/3d/");
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 3, 1, 5);
  const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
  EXPECT_TRUE(unplaced.isEmpty()) << qPrintable(unplaced.join("; "));
}

TEST(RenameDialog, TheSampleFollowsThePatternAndRefusesErrors) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupData(sourceOf("/p/IMG_0001.NEF"), {}, 1, 0, -1);
  EXPECT_EQ(dialog.patternEdit->text(), "IMG_0001");
  EXPECT_EQ(dialog.patternEdit->selectedText(), "IMG_0001");
  EXPECT_FALSE(dialog.extendedCheck->isHidden());
  EXPECT_TRUE(dialog.associatedLabel->isHidden());
  dialog.patternEdit->setText("/Filename/");
  EXPECT_EQ(dialog.sampleLabel->text(), "IMG_0001.NEF -> IMG_0001.NEF");
  EXPECT_TRUE(okEnabled(dialog));
  dialog.patternEdit->setText("/Filename");
  EXPECT_EQ(dialog.sampleLabel->text(), "IMG_0001.NEF -> pattern error");
  EXPECT_FALSE(okEnabled(dialog));
  EXPECT_TRUE(dialog.renameRules().tokens.isEmpty());

  dialog.setupData(sourceOf("/p/IMG_0001.NEF"), {}, 2, 3, -1);
  EXPECT_EQ(dialog.titleLabel->text(), "Rename <b>2 files</b>");
  EXPECT_EQ(dialog.associatedLabel->text(), "(and 3 associated files)");
  EXPECT_EQ(dialog.patternEdit->text(), "/Filename/");
  EXPECT_TRUE(dialog.extendedCheck->isHidden());
  EXPECT_FALSE(dialog.conflictBox->isHidden());
}

// Return in a pattern that GO does not take answers with the box that says
// why; in a pattern that parses it shows no box (GO takes it).
TEST(RenameDialog, ReturnInAPatternThatGivesNoNameSaysWhy) {
  for (const bool history : {false, true}) {
    SCOPED_TRACE(history ? "history" : "plain");
    KMO_RenameDialog dialog(nullptr);
    QStringList shown;
    dialog.showPatternProblem = [&](const QString& title, const QString& text) { shown << title + "|" + text; };
    dialog.setupParams({}, history, false, false, false, QString());
    dialog.setupData(sourceOf("/p/A.jpg"), {}, 1, 0, -1);
    for (const char* pattern : {"../up", "x//y", "/", "B"}) {
      dialog.activeInput()->setText(QString::fromLatin1(pattern));
      emit dialog.activeInput()->returnPressed();
    }
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith("Rename pattern error|In the pattern <b>../up</b> a \"/\" opens a token"));
    EXPECT_TRUE(shown[1].contains("a token without a name"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
}

// The token picker lists headings that cannot be picked and, under them,
// the tokens, each with its id; it starts at the first token.
TEST(RenameDialog, TheTokenPickerOffersTokensUnderHeadingsThatCannotBePicked) {
  KMO_RenameDialog dialog(nullptr);
  auto* model = qobject_cast<QStandardItemModel*>(dialog.tokenBox->model());
  ASSERT_TRUE(model);
  int headings = 0, tokens = 0, firstToken = -1;
  QSet<int> ids;
  for (int i = 0; i < dialog.tokenBox->count(); ++i) {
    const bool heading = dialog.tokenBox->itemText(i).startsWith(QLatin1String("--"));
    const QVariant id = dialog.tokenBox->itemData(i, Qt::UserRole + 1);
    EXPECT_TRUE(id.isValid()) << i;
    EXPECT_EQ(model->item(i)->isEnabled(), !heading) << qPrintable(dialog.tokenBox->itemText(i));
    if (heading) {
      ++headings;
      continue;
    }
    ++tokens;
    if (firstToken < 0) firstToken = i;
    EXPECT_FALSE(ids.contains(id.toInt())) << qPrintable(dialog.tokenBox->itemText(i));
    ids.insert(id.toInt());
    EXPECT_EQ(QStringLiteral("  ") + dialog.tokenBox->itemData(i).toString(), dialog.tokenBox->itemText(i));
  }
  EXPECT_GT(headings, 0);
  EXPECT_GT(tokens, headings);
  EXPECT_EQ(dialog.tokenBox->currentIndex(), firstToken);
}

TEST(RenameDialog, SeveralFilesNeedAToken) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 2, 0, -1);
  dialog.patternEdit->setText("plain");
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.errorLabel->isHidden());
  EXPECT_TRUE(dialog.errorLabel->text().contains("At least one token required in pattern for multiple files rename"));
  EXPECT_FALSE(okEnabled(dialog));
  // A pattern that does not parse keeps the error line; the dialog grows to
  // show it, and fits again once a good pattern hides it.
  dialog.patternEdit->setText("x/Fn");
  EXPECT_FALSE(dialog.errorLabel->isHidden());
  const QSize withError = dialog.size();
  EXPECT_EQ(withError, dialog.sizeHint());
  dialog.patternEdit->setText("x/Fn/");
  EXPECT_TRUE(dialog.errorLabel->isHidden());
  EXPECT_TRUE(okEnabled(dialog));
  EXPECT_EQ(dialog.size(), dialog.sizeHint());
  EXPECT_LT(dialog.height(), withError.height());
}

TEST(RenameDialog, SequenceControlsFollowOneSequenceToken) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 2, 0, 41);
  EXPECT_FALSE(dialog.sequenceSpin->isEnabled());
  EXPECT_TRUE(entryEnabled(dialog, 6));
  dialog.tokenBox->setCurrentIndex(dialog.tokenBox->findData("3 digit"));
  dialog.addToken(false);
  EXPECT_EQ(dialog.patternEdit->text(), "/Filename//3 digit/");
  EXPECT_EQ(dialog.sampleLabel->text(), "a.NEF -> a041.NEF");
  EXPECT_TRUE(dialog.sequenceSpin->isEnabled());
  for (int id = 5; id <= 8; ++id) EXPECT_FALSE(entryEnabled(dialog, id)) << id;
  EXPECT_EQ(dialog.tokenBox->currentIndex(), 1);
  dialog.conflictBox->setCurrentIndex(3);
  const rename_ruleset_t rules = dialog.renameRules();
  EXPECT_EQ(rules.tokens.size(), 2);
  EXPECT_EQ(rules.policy, 3);
  EXPECT_EQ(rules.sequence, 41);
  dialog.resetSequenceButton->setEnabled(true);
  emit dialog.resetSequenceButton->pressed();
  EXPECT_EQ(dialog.sequenceSpin->value(), 1);
  EXPECT_EQ(dialog.sampleLabel->text(), "a.NEF -> a001.NEF") << "the sample counts from the new start";
  dialog.addToken(true);
  EXPECT_EQ(dialog.patternEdit->text(), "/Filename/");
  EXPECT_FALSE(dialog.sequenceSpin->isEnabled());
  EXPECT_TRUE(entryEnabled(dialog, 6));
  dialog.sequenceSpin->setValue(-3);
  EXPECT_EQ(dialog.sequenceSpin->value(), 0);
}

TEST(RenameDialog, TheHistoryHoldsTwentyPatternsWithSlashesOnce) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupParams({}, true, false, false, false, QString());
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 1, 0, -1);
  for (int i = 0; i < 25; ++i) {
    dialog.historyBox->setEditText(QStringLiteral("n%1_/Fn/").arg(i));
    dialog.accept();
  }
  dialog.historyBox->setEditText("n24_/Fn/");
  dialog.accept();
  dialog.historyBox->setEditText("plain");
  dialog.accept();
  const QStringList history = dialog.history();
  ASSERT_EQ(history.size(), 20);
  EXPECT_EQ(history.first(), "n24_/Fn/");
  EXPECT_EQ(history.last(), "n5_/Fn/");
  EXPECT_EQ(QStringList(history).removeDuplicates(), 0);
  EXPECT_FALSE(history.contains("plain"));
}

// Enter in the pattern field confirms the pattern; the field itself adds
// nothing to the list: only an accepted pattern with a token enters it.
TEST(RenameDialog, EnterInThePatternFieldAddsNothingToTheHistory) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupParams({"a_/Fn/"}, true, false, false, false, QString());
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 1, 0, -1);
  ASSERT_NE(dialog.historyBox->lineEdit(), nullptr);
  for (const char* typed : {"plain", "b_/Fn/"}) {
    dialog.historyBox->setEditText(QString::fromLatin1(typed));
    QTest::keyClick(dialog.historyBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.history(), QStringList{"a_/Fn/"}) << typed;
  }
}

TEST(RenameDialog, ColonsCannotBeTyped) {
  KMO_RenameValidator validator;
  QString text = "a:b:c";
  int position = 0;
  EXPECT_EQ(validator.validate(text, position), QValidator::Invalid);
  EXPECT_EQ(position, 1);
  validator.fixup(text);
  EXPECT_EQ(text, "abc");
  QString fine = "a_/Fn/";
  EXPECT_EQ(validator.validate(fine, position), QValidator::Acceptable);
  KMO_RenameDialog dialog(nullptr);
  EXPECT_EQ(dialog.patternEdit->validator(), dialog.validator);
  EXPECT_EQ(dialog.historyBox->validator(), dialog.validator);
}

TEST(RenameDialog, TheLastUsedPatternAppliesAsAsked) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupParams({}, false, false, true, true, "trip_/3d/");
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 1, 0, -1);
  EXPECT_EQ(dialog.patternEdit->text(), "a");  // single file, not extended
  dialog.useLastCheck->setChecked(false);
  EXPECT_FALSE(dialog.useLastSingleCheck->isChecked());
  EXPECT_FALSE(dialog.useLastSingleCheck->isEnabled());
  EXPECT_EQ(dialog.patternEdit->text(), "a");
  dialog.useLastCheck->setChecked(true);
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 3, 0, -1);
  dialog.useLastUsedChanged(true);
  EXPECT_EQ(dialog.patternEdit->text(), "trip_/3d/");
  dialog.patternEdit->setText("x/Fn/");
  dialog.tryStoreLastUsedPattern();
  EXPECT_EQ(dialog.lastUsedPattern, "x/Fn/");
  dialog.patternEdit->setText("plain");
  dialog.tryStoreLastUsedPattern();
  EXPECT_EQ(dialog.lastUsedPattern, "x/Fn/");

  // One file with "Also for single file": turning the extended options on
  // brings the last used pattern in, turning them off again leaves it.
  KMO_RenameDialog single(nullptr);
  single.setupParams({}, false, false, true, true, "trip_/3d/");
  single.setupData(sourceOf("/p/a.NEF"), {}, 1, 0, -1);
  EXPECT_EQ(single.patternEdit->text(), "a");
  single.extendedCheck->setChecked(true);
  EXPECT_EQ(single.patternEdit->text(), "trip_/3d/");
  single.patternEdit->setText("b");
  single.extendedCheck->setChecked(false);
  EXPECT_EQ(single.patternEdit->text(), "b");
}

// Opened over the window the dialog stands in its middle, modal, with its
// corners rounded; the last used pattern fills the field only when it is
// asked for: always for several files, for one file only when the single
// file box and the extended options are on too.
TEST(RenameDialog, ItOpensInTheWindowsMiddleWithTheLastPatternWhereAsked) {
  QWidget window;
  window.setGeometry(100, 80, 900, 700);
  window.show();
  const struct {
    int files;
    bool useLast, single, extended;
    bool applied;
  } cases[] = {
      {3, true, false, false, true},  {3, false, false, false, false}, {1, true, true, true, true},
      {1, true, false, true, false},  {1, true, true, false, false},  {1, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " " << c.useLast << c.single << c.extended);
    KMO_RenameDialog dialog(&window);
    dialog.applyStyles({}, 12);
    dialog.setupParams({}, false, c.extended, c.useLast, c.single, "trip_/3d/");
    dialog.setupData(sourceOf("/p/a.NEF"), {}, c.files, 0, -1);
    // What setup put in, before the opening's own choice.
    dialog.patternEdit->setText(c.files > 1 ? "/Filename/" : "a");
    QString shown;
    QPoint centre;
    bool modal = false;
    QRegion corners;
    QTimer::singleShot(0, &dialog, [&] {
      shown = dialog.patternEdit->text();
      centre = dialog.geometry().center();
      modal = dialog.isModal();
      corners = dialog.mask();
      dialog.reject();
    });
    EXPECT_EQ(dialog.execCentered(&window), QDialog::Rejected);
    EXPECT_EQ(shown, c.applied ? QString("trip_/3d/") : QString(c.files > 1 ? "/Filename/" : "a"));
    EXPECT_TRUE(modal);
    EXPECT_LE((centre - window.geometry().center()).manhattanLength(), 2);
    EXPECT_FALSE(corners.isEmpty());
    EXPECT_FALSE(corners.contains(QPoint(0, 0))) << "the corners are cut";
    EXPECT_TRUE(corners.contains(QPoint(dialog.width() / 2, dialog.height() / 2)));
  }
}

// The dialog's boxes and buttons clicked as a user does: "Extended" shows
// the extended controls, "Also for single file" puts the last used pattern
// into a single file's field, the history box takes the place of the field
// with its text, and the reset button starts the sequence at 1 again.
TEST(RenameDialog, ItsBoxesAndButtonsActWhenClicked) {
  KMO_RenameDialog dialog(nullptr);
  dialog.setupParams({"old_/Fn/"}, false, false, true, false, "trip_/3d/");
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 1, 0, -1);
  ASSERT_EQ(dialog.patternEdit->text(), "a");
  EXPECT_TRUE(dialog.tokenBox->isHidden());

  dialog.extendedCheck->click();
  EXPECT_FALSE(dialog.tokenBox->isHidden());
  EXPECT_FALSE(dialog.sequenceSpin->isHidden());
  EXPECT_EQ(dialog.patternEdit->text(), "a");

  dialog.useLastSingleCheck->click();
  EXPECT_EQ(dialog.patternEdit->text(), "trip_/3d/");

  dialog.historyCheck->click();
  EXPECT_TRUE(dialog.patternEdit->isHidden());
  EXPECT_FALSE(dialog.historyBox->isHidden());
  EXPECT_EQ(dialog.historyBox->currentText(), "trip_/3d/");
  EXPECT_TRUE(dialog.focusWidget() == dialog.historyBox || dialog.historyBox->isAncestorOf(dialog.focusWidget()))
      << "the history box takes the typing";
  dialog.historyCheck->click();
  EXPECT_FALSE(dialog.patternEdit->isHidden());
  EXPECT_EQ(dialog.focusWidget(), dialog.patternEdit) << "the field takes the typing back";

  dialog.sequenceSpin->setValue(7);
  QTest::mouseClick(dialog.resetSequenceButton, Qt::LeftButton);
  EXPECT_EQ(dialog.sequenceSpin->value(), 1);

  dialog.extendedCheck->click();
  EXPECT_TRUE(dialog.tokenBox->isHidden());
}

// The interface style reaches every part: the dialog's own sheet and the
// associated files' line, the inputs', the buttons'; the spacing and the
// buttons' widths follow the font size, the sample is as wide as the input.
TEST(RenameDialog, TheStylesReachEveryPartAtTheFontSize) {
  KMO_RenameDialog dialog(nullptr);
  const QHash<QString, QString> styles = {{"IPTCDialogdialogStyle", "font-size: %1pt; border-radius: %2px;"},
                                          {"IPTCDialogLineEditStyle", "font-size: %1pt; color: #101010;"},
                                          {"DialogbuttonStyle", "font-size: %1pt; color: #202020;"}};
  for (int size : {11, 16}) {
    SCOPED_TRACE(size);
    dialog.applyStyles(styles, size);
    const QString box = QStringLiteral("font-size: %1pt; border-radius: 6px;").arg(size);
    const QString input = QStringLiteral("font-size: %1pt; color: #101010;").arg(size);
    const QString button = QStringLiteral("font-size: %1pt; color: #202020;").arg(size);
    EXPECT_EQ(dialog.styleSheet(), box);
    EXPECT_EQ(dialog.associatedLabel->styleSheet(), box);
    EXPECT_EQ(dialog.patternEdit->styleSheet(), input);
    EXPECT_EQ(dialog.historyBox->styleSheet(), input);
    for (QPushButton* b : {dialog.buttonBox->button(QDialogButtonBox::Ok), dialog.buttonBox->button(QDialogButtonBox::Cancel),
                           dialog.addTokenButton, dialog.replaceTokenButton, dialog.resetSequenceButton})
      EXPECT_EQ(b->styleSheet(), button) << qPrintable(b->text());
    EXPECT_EQ(dialog.layout->spacing(), size / 2);
    EXPECT_EQ(dialog.fontSize, size);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(size);
    const int w = QFontMetrics(font).horizontalAdvance(QLatin1Char('w'));
    EXPECT_EQ(dialog.resetSequenceButton->minimumWidth(), 4 * w);
    EXPECT_EQ(dialog.addTokenButton->maximumWidth(), 4 * w);
    EXPECT_EQ(dialog.replaceTokenButton->minimumWidth(), 5 * w);
    EXPECT_EQ(dialog.sampleLabel->minimumWidth(), dialog.patternEdit->minimumWidth());
  }
  // Forty letters wide, in the field and in the history alike.
  EXPECT_EQ(dialog.patternEdit->minimumWidth(), 40 * dialog.patternEdit->fontMetrics().horizontalAdvance(QLatin1Char('w')));
  EXPECT_EQ(dialog.historyBox->minimumWidth(), dialog.patternEdit->minimumWidth());
  // A table without the dialog's names leaves the parts unstyled.
  dialog.applyStyles({}, 12);
  EXPECT_TRUE(dialog.styleSheet().isEmpty());
  EXPECT_TRUE(dialog.patternEdit->styleSheet().isEmpty());
  EXPECT_TRUE(dialog.addTokenButton->styleSheet().isEmpty());
}

// The title, the associated files' line and the label name what is renamed.
TEST(RenameDialog, ItsTextsNameWhatIsRenamed) {
  struct Case {
    int count, associated;
    const char* title;
    const char* associatedText;
    const char* label;
    const char* pattern;
  } cases[] = {{1, 0, "Rename <b>a.NEF</b>", "", "New name<br>or pattern", "a"},
               {1, 1, "Rename <b>a.NEF</b>", "(and 1 associated file)", "New name<br>or pattern", "a"},
               {3, 2, "Rename <b>3 files</b>", "(and 2 associated files)", "Rename pattern", "/Filename/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 10 + c.associated);
    KMO_RenameDialog dialog(nullptr);
    dialog.setupParams({}, false, false, false, false, QString());
    dialog.setupData(sourceOf("/p/a.NEF"), {}, c.count, c.associated, -1);
    EXPECT_EQ(dialog.titleLabel->text(), c.title);
    EXPECT_EQ(dialog.associatedLabel->isHidden(), c.associated == 0);
    if (c.associated > 0) EXPECT_EQ(dialog.associatedLabel->text(), c.associatedText);
    EXPECT_EQ(dialog.patternLabel->text(), c.label);
    EXPECT_EQ(dialog.patternEdit->text(), c.pattern);
    EXPECT_EQ(dialog.patternEdit->selectedText(), c.pattern);
    EXPECT_EQ(dialog.extendedCheck->isHidden(), c.count > 1);
    EXPECT_EQ(dialog.tokenBox->isHidden(), c.count < 2);
    EXPECT_EQ(dialog.sequenceSpin->value(), 1);
  }
  KMO_RenameDialog started(nullptr);
  started.setupData(sourceOf("/p/a.NEF"), {}, 3, 0, 40);
  EXPECT_EQ(started.sequenceSpin->value(), 40);
  EXPECT_EQ(started.sequenceSpin->minimum(), 0);
  EXPECT_TRUE(started.isModal());
  EXPECT_TRUE(started.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(started.conflictBox->count(), 4);
  EXPECT_EQ(started.conflictBox->currentIndex(), 0);
  EXPECT_EQ(started.buttonBox->button(QDialogButtonBox::Ok)->text(), "GO");
  EXPECT_TRUE(started.buttonBox->button(QDialogButtonBox::Ok)->isDefault());
  // The chosen conflict rule and sequence start reach the rules.
  started.patternEdit->setText(QStringLiteral("x_/3d/"));
  started.conflictBox->setCurrentIndex(2);
  started.sequenceSpin->setValue(12);
  const rename_ruleset_t rules = started.renameRules();
  EXPECT_EQ(rules.pattern, "x_/3d/");
  EXPECT_EQ(rules.policy, 2);
  EXPECT_EQ(rules.sequence, 12);
  EXPECT_FALSE(rules.tokens.isEmpty());
}

}  // namespace

namespace {

// The dialog as made, before it is given a file: the sequence controls are
// off and count from 1 within their range, the conflict answer is the first
// ("Stop"), GO answers Return and no error shows.
TEST(RenameDialog, AsMadeItOffersNoSequenceAndStopsOnConflicts) {
  KMO_RenameDialog dialog(nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{dialog.sequenceLabel, dialog.sequenceSpin, dialog.resetSequenceButton})
    EXPECT_FALSE(w->isEnabled()) << qPrintable(w->metaObject()->className());
  EXPECT_EQ(dialog.sequenceSpin->value(), 1);
  EXPECT_EQ(dialog.sequenceSpin->minimum(), 0);
  EXPECT_EQ(dialog.sequenceSpin->maximum(), 99999999);
  EXPECT_TRUE(dialog.sequenceSpin->alignment() & Qt::AlignRight);
  EXPECT_EQ(dialog.conflictBox->count(), 4);
  EXPECT_EQ(dialog.conflictBox->currentIndex(), 0);
  EXPECT_EQ(dialog.conflictBox->currentText(), "Stop");
  auto* go = dialog.buttonBox->button(QDialogButtonBox::Ok);
  EXPECT_EQ(go->text(), "GO");
  EXPECT_TRUE(go->isDefault());
  EXPECT_TRUE(dialog.errorLabel->isHidden());
  EXPECT_TRUE(dialog.extendedCheck->isHidden());
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.renameRules().policy, 0);

  // A start of 0 or less keeps the count at 1; a pattern without a
  // sequence token leaves the sequence controls off.
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 2, 0, 0);
  EXPECT_EQ(dialog.sequenceSpin->value(), 1);
  EXPECT_FALSE(dialog.resetSequenceButton->isEnabled());
  EXPECT_FALSE(dialog.sequenceLabel->isEnabled());
}

// GO closes the dialog as accepted when the pattern fits the files; a
// pattern without a token for several files keeps it open and unanswered.
// Cancel closes it as refused.
TEST(RenameDialog, GoClosesAcceptedOnlyForAPatternThatFitsTheFiles) {
  const struct {
    int files;
    const char* pattern;
    bool closes;
  } cases[] = {{1, "plain", true}, {2, "x/Fn/", true}, {2, "plain", false}, {1, "x/Fn/", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " " << c.pattern);
    KMO_RenameDialog dialog(nullptr);
    dialog.setupData(sourceOf("/p/a.NEF"), {}, c.files, 0, -1);
    dialog.patternEdit->setText(QString::fromLatin1(c.pattern));
    dialog.show();
    ASSERT_TRUE(okEnabled(dialog));
    emit dialog.buttonBox->button(QDialogButtonBox::Ok)->pressed();
    EXPECT_EQ(dialog.isVisible(), !c.closes);
    EXPECT_EQ(dialog.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
  }
  KMO_RenameDialog dialog(nullptr);
  dialog.setupData(sourceOf("/p/a.NEF"), {}, 1, 0, -1);
  dialog.show();
  emit dialog.buttonBox->button(QDialogButtonBox::Cancel)->pressed();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// "Add" puts the picked token after what is typed, "Replace" puts it in its
// place; both act on the field in use, the history's line when it is on.
TEST(RenameDialog, TheTokenButtonsAddOrReplaceThePickedToken) {
  for (const bool history : {false, true}) {
    SCOPED_TRACE(history ? "history" : "plain field");
    KMO_RenameDialog dialog(nullptr);
    dialog.setupParams({}, history, true, false, false, QString());
    dialog.setupData(sourceOf("/p/IMG_0001.NEF"), {}, 1, 0, -1);
    const QString first = dialog.tokenBox->currentData().toString();
    ASSERT_FALSE(first.isEmpty());
    dialog.activeInput()->setText("a_");
    dialog.addTokenButton->click();
    EXPECT_EQ(dialog.activeInput()->text(), "a_/" + first + "/");
    dialog.tokenBox->setCurrentIndex(dialog.tokenBox->currentIndex() + 1);
    const QString second = dialog.tokenBox->currentData().toString();
    ASSERT_NE(second, first);
    dialog.addTokenButton->click();
    EXPECT_EQ(dialog.activeInput()->text(), "a_/" + first + "//" + second + "/");
    dialog.replaceTokenButton->click();
    EXPECT_EQ(dialog.activeInput()->text(), "/" + second + "/");
    EXPECT_EQ(dialog.patternEdit->isHidden(), history);
  }
}

// The set-up of the options alone already shows or hides the extended ones,
// also when the box keeps the state it had.
TEST(RenameDialog, TheOptionsSetUpShowsTheExtendedControlsAsAsked) {
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "plain");
    KMO_RenameDialog dialog(nullptr);
    dialog.extendedCheck->setChecked(extended);
    dialog.enableExtended(!extended);
    dialog.setupParams({}, false, extended, false, false, QString());
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.tokenBox, dialog.addTokenButton, dialog.sequenceSpin,
                                                      dialog.historyCheck, dialog.conflictBox})
      EXPECT_EQ(w->isHidden(), !extended) << qPrintable(w->metaObject()->className());
  }
}

// The dialog fits what it shows: after the set-up for one file or several,
// after the extended options are turned on, and after a pattern that
// makes the sample line longer, its size is the one its contents ask for.
TEST(RenameDialog, ItsSizeFollowsWhatItShows) {
  const struct {
    int files;
    bool extended;
  } cases[] = {{1, false}, {1, true}, {4, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " files, extended " << c.extended);
    KMO_RenameDialog dialog(nullptr);
    dialog.setupParams({"a/Fn/"}, true, c.extended, false, false, QString());
    dialog.resize(40, 30);
    dialog.setupData(sourceOf("/p/IMG_0001.NEF"), {}, c.files, 1, 5);
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    if (c.files < 2 && !c.extended) {
      const QSize before = dialog.size();
      dialog.extendedCheck->setChecked(true);
      EXPECT_EQ(dialog.size(), dialog.sizeHint());
      EXPECT_GT(dialog.size().height(), before.height());
    }
    const QSize before = dialog.size();
    dialog.activeInput()->setText(QString(60, QLatin1Char('w')) + QStringLiteral("_/Fn/"));
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_GT(dialog.size().width(), before.width());
  }
}

}  // namespace
