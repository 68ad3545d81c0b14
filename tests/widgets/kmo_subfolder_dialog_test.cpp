#include "widgets/kmo_subfolder_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>

#include "widgets/kmo_combo_auto_popup.h"

namespace {

TEST(SubfolderDialog, QuestionNamesTheFileOrTheCount) {
  KMO_subfolderDialog dialog(nullptr);
  dialog.setParams("Copy", 1, "IMG_1.CR2");
  EXPECT_EQ(dialog.questionLabel->text(), "Copy IMG_1.CR2 to subfolder in current folder");
  dialog.setParams("Move", 12, QString());
  EXPECT_EQ(dialog.questionLabel->text(), "Move 12 files to subfolder in current folder");
}

// Runs the dialog: types `name` into the editor shown, presses OK, and
// presses Cancel when the dialog is still open after that.
QString typeAndAccept(KMO_subfolderDialog& dialog, const QString& name, bool* stayedOpen = nullptr) {
  QTimer::singleShot(0, &dialog, [&] {
    if (dialog.historyCheckBox->isChecked())
      dialog.historyBox->setEditText(name);
    else
      dialog.nameField->setText(name);
    dialog.okButton->click();
    if (stayedOpen) *stayedOpen = dialog.isVisible();
    if (dialog.isVisible()) dialog.cancelButton->click();
  });
  return dialog.runme(nullptr);
}

TEST(SubfolderDialog, NamesOutsideTheCurrentFolderAreRefusedInBothEditors) {
  KMO_subfolderDialog dialog(nullptr);
  for (bool history : {false, true}) {
    dialog.setCompleterEnabled(history);
    for (const char* name : {"../x", "a/b", "/x/y", ".", ".."}) {
      SCOPED_TRACE(testing::Message() << history << " " << name);
      bool stayedOpen = false;
      EXPECT_TRUE(typeAndAccept(dialog, QString::fromLatin1(name), &stayedOpen).isEmpty());
      EXPECT_TRUE(stayedOpen);
    }
    SCOPED_TRACE(history);
    EXPECT_TRUE(typeAndAccept(dialog, QString()).isEmpty());
    EXPECT_EQ(typeAndAccept(dialog, "Picks"), "Picks");
  }
  // The refused names never entered the history.
  QStringList items;
  for (int i = 0; i < dialog.historyBox->count(); ++i) items << dialog.historyBox->itemText(i);
  EXPECT_EQ(items, QStringList({"Picks"}));
}

TEST(SubfolderDialog, PlainFieldRefusesSeparatorsAsTyped) {
  KMO_subfolderDialog dialog(nullptr);
  dialog.show();
  QTest::keyClicks(dialog.nameField, "a/b");
  EXPECT_EQ(dialog.nameField->text(), "ab");
}

TEST(SubfolderDialog, HistoryIsSortedWithCaseAndWithoutRepeats) {
  KMO_subfolderDialog dialog(nullptr);
  dialog.setCompleterEnabled(true);
  for (const char* name : {"picks", "Best", "picks"}) EXPECT_EQ(typeAndAccept(dialog, name), QString(name));
  QTimer::singleShot(0, &dialog, [&] { dialog.cancelButton->click(); });
  dialog.runme(nullptr);
  QStringList items;
  for (int i = 0; i < dialog.historyBox->count(); ++i) items << dialog.historyBox->itemText(i);
  EXPECT_EQ(items, QStringList({"Best", "picks"}));
}

// Whichever way it was closed, the dialog keeps no name: both editors are
// empty once it returns and when it is shown again, so OK at once answers
// as Cancel.
TEST(SubfolderDialog, ItIsShownAgainWithEmptyEditorsHoweverItWasClosed) {
  enum Close { Ok, CancelButton, Hidden };
  const struct {
    const char* name;
    Close close;
    bool answered;
  } cases[] = {{"ok", Ok, true}, {"cancel", CancelButton, false}, {"hidden", Hidden, false}};
  for (const bool history : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (history ? "history " : "plain ") << c.name);
      KMO_subfolderDialog dialog(nullptr);
      dialog.setCompleterEnabled(history);
      QTimer::singleShot(0, &dialog, [&] {
        if (history)
          dialog.historyBox->setEditText(QStringLiteral("Picks"));
        else
          dialog.nameField->setText(QStringLiteral("Picks"));
        if (c.close == Ok)
          dialog.okButton->click();
        else if (c.close == CancelButton)
          dialog.cancelButton->click();
        else
          dialog.hide();
      });
      EXPECT_EQ(dialog.runme(nullptr), c.answered ? QStringLiteral("Picks") : QString());
      EXPECT_TRUE(dialog.nameField->text().isEmpty());
      EXPECT_TRUE(dialog.historyBox->currentText().isEmpty() || c.close == Hidden);
      QString shownName = QStringLiteral("unset"), shownHistory = QStringLiteral("unset");
      QTimer::singleShot(0, &dialog, [&] {
        shownName = dialog.nameField->text();
        shownHistory = dialog.historyBox->currentText();
        dialog.okButton->click();
      });
      EXPECT_TRUE(dialog.runme(nullptr).isEmpty());
      EXPECT_TRUE(shownName.isEmpty()) << qPrintable(shownName);
      EXPECT_TRUE(shownHistory.isEmpty()) << qPrintable(shownHistory);
    }
  }
}

// The dialog opens with the keys going to the editor it shows: the history
// list with history on, the plain name field otherwise, however the editor
// was switched before.
TEST(SubfolderDialog, ItOpensWithTheShownEditorFocused) {
  for (const bool history : {true, false}) {
    SCOPED_TRACE(history);
    KMO_subfolderDialog dialog(nullptr);
    dialog.setCompleterEnabled(history);
    // The other editor had the focus last.
    (history ? static_cast<QWidget*>(dialog.nameField) : dialog.historyBox)->setFocus();
    QWidget* focused = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
      focused = dialog.focusWidget();
      dialog.cancelButton->click();
    });
    dialog.runme(nullptr);
    EXPECT_EQ(focused, history ? static_cast<QWidget*>(dialog.historyBox) : dialog.nameField);
  }
}

// Asked over a window, the dialog opens in the middle of it, at the size
// it is shown with.
TEST(SubfolderDialog, ItOpensInTheMiddleOfItsWindow) {
  QWidget parent;
  parent.setGeometry(120, 80, 1100, 760);
  parent.show();
  KMO_subfolderDialog dialog(nullptr);
  QPoint centre;
  QTimer::singleShot(0, &dialog, [&] {
    centre = dialog.geometry().center();
    dialog.cancelButton->click();
  });
  dialog.runme(&parent);
  const QPoint want = parent.geometry().center();
  EXPECT_LE(std::abs(centre.x() - want.x()), 1) << centre.x() << " " << want.x();
  EXPECT_LE(std::abs(centre.y() - want.y()), 1) << centre.y() << " " << want.y();
}

// The interface style reaches the dialog, its name field and both buttons
// at the dialog font size; the spacing and the rounded corners follow it.
TEST(SubfolderDialog, TheStylesReachEveryPartAtTheFontSize) {
  KMO_subfolderDialog dialog(nullptr);
  const auto cornerShown = [&dialog] {
    dialog.resize(400, 120);
    QResizeEvent event(dialog.size(), dialog.size());
    QCoreApplication::sendEvent(&dialog, &event);
    return dialog.mask().contains(QPoint(3, 3));
  };
  EXPECT_TRUE(cornerShown()) << "the small corner of an unstyled dialog";
  const QHash<QString, QString> styles = {{"IPTCDialogdialogStyle", "font-size: %1pt; border-radius: %2px;"},
                                          {"IPTCDialogLineEditStyle", "font-size: %1pt; color: #101010;"},
                                          {"DialogbuttonStyle", "font-size: %1pt; color: #202020;"}};
  for (int size : {11, 16}) {
    SCOPED_TRACE(size);
    dialog.applyStyles(styles, size);
    EXPECT_EQ(dialog.styleSheet(), QStringLiteral("font-size: %1pt; border-radius: 6px;").arg(size));
    EXPECT_EQ(dialog.nameField->styleSheet(), QStringLiteral("font-size: %1pt; color: #101010;").arg(size));
    for (QPushButton* b : {dialog.okButton, dialog.cancelButton})
      EXPECT_EQ(b->styleSheet(), QStringLiteral("font-size: %1pt; color: #202020;").arg(size)) << qPrintable(b->text());
    EXPECT_EQ(dialog.layout->spacing(), size / 2);
    EXPECT_EQ(dialog.cornerRadius, size);
  }
  // A corner of radius 16 leaves the pixel three in from the corner out.
  EXPECT_FALSE(cornerShown());
}

}  // namespace
