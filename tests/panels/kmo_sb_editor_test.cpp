/*
 * Drives the status bar item editor through its real widgets and compares what it shows and gives
 * back with the settings it was opened on. Some tests build the editor directly and read
 * getResult; others go through editStatusBarSettings, where a callback plays the user and its
 * return value is the dialog result. Expected rows, names and default modes come from
 * kStatusBarItems, so the checks follow that table. Radio buttons are looked up by object name, an
 * item name joined to a mode number as in sb_zoom_1, so these names must stay stable.
 */
#include "panels/kmo_sb_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QGridLayout>
#include <QFrame>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "panels/base/status_bar_items.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/unplaced_widgets.h"

namespace {

// Looks the button up by its standard role, so the tests don't depend on its caption.
QAbstractButton* boxButton(KMO_SB_Editor& editor, QDialogButtonBox::StandardButton which) {
  return editor.findChild<QDialogButtonBox*>()->button(which);
}

// Clicks the named buttons in order ("Defaults", "OK", "Cancel") and
// returns the dialog's result, as a user would end the modal run.
std::function<int(KMO_SB_Editor&)> clicks(const QStringList& names) {
  // The names are captured by value because the returned function runs later, when the caller's
  // list may be gone.
  return [names](KMO_SB_Editor& editor) {
    for (const QString& name : names) {
      // "Defaults" is the editor's own button and leaves the dialog open; of the other names, "OK"
      // accepts and whatever else is given presses Cancel.
      if (name == "Defaults")
        editor.defaultsButton->click();
      else
        boxButton(editor, name == "OK" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    }
    // click() runs the connected slots before it returns, so the result is already set here
    // without an event loop.
    return editor.result();
  };
}

TEST(SbEditor, EveryItemsButtonsAreLaidOut) {
  KMO_SB_Editor editor(statusBarDefaults(), nullptr);
  // The helper's list is joined into the failure message, so a failing run names the widgets
  // concerned.
  const QStringList unplaced = kmo::test::unplacedWidgets(&editor);
  EXPECT_TRUE(unplaced.isEmpty()) << qPrintable(unplaced.join("; "));
}

TEST(SbEditor, BuildsOneRowOfThreeRadioButtonsPerItem) {
  KMO_SB_Editor editor(statusBarDefaults(), nullptr);
  EXPECT_EQ(editor.windowTitle(), "Set bottom bar items visibility");
  EXPECT_FALSE(editor.windowFlags() & Qt::WindowContextHelpButtonHint);
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    SCOPED_TRACE(item.name);
    for (int mode = 0; mode < 3; ++mode)
      EXPECT_NE(editor.findChild<QRadioButton*>(QString("%1_%2").arg(item.name).arg(mode)), nullptr);
    // The mode number in the name picks the button, so this proves that the defaults passed in
    // reached the right one of the three.
    EXPECT_TRUE(editor.findChild<QRadioButton*>(QString("%1_%2").arg(item.name).arg(item.defaultMode))->isChecked());
  }
  auto* behaviour = editor.findChild<QComboBox*>("s_statusBarTextBehaviour");
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->count(), 3);
  EXPECT_EQ(behaviour->currentText(), "Auto") << "no behaviour stored";
  EXPECT_EQ(editor.defaultsButton->text(), "Defaults");
  // The item rows scroll inside the dialog behind thin scroll bars.
  auto* scroll = editor.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->widgetResizable());
  EXPECT_EQ(scroll->verticalScrollBar()->maximumWidth(), 15);
  EXPECT_EQ(scroll->horizontalScrollBar()->maximumHeight(), 5);
  ASSERT_NE(scroll->widget(), nullptr);
  EXPECT_NE(scroll->widget()->findChild<QRadioButton*>("sb_zoom_1"), nullptr);
}

// The grid of the editor: the "Visibility" title over the three mode
// columns, the column headings, a line, then one row per item with its
// description and its buttons for always, if fits and hide, and a line
// after each item that closes a group.
TEST(SbEditor, EachItemRowHoldsItsDescriptionAndItsModesInColumnOrder) {
  KMO_SB_Editor editor(statusBarDefaults(), nullptr);
  auto* scroll = editor.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  auto* grid = qobject_cast<QGridLayout*>(scroll->widget()->layout());
  ASSERT_NE(grid, nullptr);
  const auto textAt = [grid](int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
  };
  EXPECT_EQ(textAt(0, 1), "<b>Visibility</b>");
  // The title spans exactly the three mode columns.
  int titleRow = -1, titleColumn = -1, titleRows = 0, titleColumns = 0;
  // itemAtPosition finds an item from whichever cell it covers, so the text check alone can't
  // prove the span. The position is read back and packed into a QRect as column, row, columns,
  // rows: (1, 0, 3, 1) is one row over columns 1 to 3.
  QLayoutItem* title = grid->itemAtPosition(0, 1);
  ASSERT_NE(title, nullptr);
  grid->getItemPosition(grid->indexOf(title->widget()), &titleRow, &titleColumn, &titleRows, &titleColumns);
  EXPECT_EQ(QRect(titleColumn, titleRow, titleColumns, titleRows), QRect(1, 0, 3, 1));
  const char* const headings[] = {"<b>Bottom bar item</b>", "<b>always</b>", "<b>if fits</b>", "<b>hide</b>"};
  for (int column = 0; column < 4; ++column) EXPECT_EQ(textAt(1, column), QLatin1String(headings[column])) << column;
  // QLabel derives from QFrame, so the cast alone would also accept a text cell; labels are ruled
  // out before the shape is compared.
  const auto isLine = [grid](int row) {
    QLayoutItem* item = grid->itemAtPosition(row, 0);
    auto* frame = item ? qobject_cast<QFrame*>(item->widget()) : nullptr;
    return frame && !qobject_cast<QLabel*>(frame) && frame->frameShape() == QFrame::HLine &&
           frame->frameShadow() == QFrame::Sunken;
  };
  EXPECT_TRUE(isLine(2));
  // Rows 0 to 2 hold the title, the headings and the line, so items start at 3. The counter moves
  // one row per item and one more after a separator.
  int row = 3;
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(textAt(row, 0), QLatin1String(item.description));
    // Listed in column order. The name's suffix is the mode's value, not its column, so swapped
    // columns would fail here.
    const int modes[3] = {KMO_SB_Always, KMO_SB_IfFits, KMO_SB_Hidden};
    for (int column = 0; column < 3; ++column) {
      QLayoutItem* cell = grid->itemAtPosition(row, column + 1);
      ASSERT_NE(cell, nullptr) << column;
      EXPECT_EQ(cell->widget()->objectName(), QStringLiteral("%1_%2").arg(item.name).arg(modes[column]));
    }
    ++row;
    if (item.separatorAfter) {
      EXPECT_TRUE(isLine(row));
      ++row;
    }
  }
  // The counter now stands one past the last expected row, which equals the row count only if
  // nothing follows.
  EXPECT_EQ(grid->rowCount(), row);
}

// Settings that hold nothing choose hide for every item and the automatic
// text width.
TEST(SbEditor, EmptySettingsHideEveryItemAndSizeTextsAutomatically) {
  KMO_SB_Editor editor({}, nullptr);
  EXPECT_EQ(editor.findChild<QComboBox*>("s_statusBarTextBehaviour")->currentText(), "Auto");
  for (const kmo_status_bar_item_t& item : kStatusBarItems)
    EXPECT_TRUE(editor.findChild<QRadioButton*>(QString("%1_%2").arg(item.name).arg(KMO_SB_Hidden))->isChecked())
        << item.name;
  EXPECT_EQ(editor.getResult().value("s_statusBarTextBehaviour").toInt(), 0);
}

TEST(SbEditor, RunsEndInTheChosenSettings) {
  QHash<QString, QVariant> start = statusBarDefaults();
  // 7 lies outside the modes 0 to 2 and stands for a damaged or foreign setting.
  start["sb_zoom"] = 7;
  start["sb_OpenFile"] = 2;
  start["s_statusBarTextBehaviour"] = 2;
  QHash<QString, QVariant> zoomHidden = start;
  zoomHidden["sb_zoom"] = 0;

  const struct {
    const char* name;
    QStringList clicks;
    bool accepted;
    QHash<QString, QVariant> result;
  } cases[] = {
      {"OK stores an unknown mode as hidden", {"OK"}, true, zoomHidden},
      {"Defaults then OK", {"Defaults", "OK"}, true, statusBarDefaults()},
      {"Cancel after Defaults keeps the settings", {"Defaults", "Cancel"}, false, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own copy, since an accepted run writes into the hash. After Cancel even
    // the unknown 7 must still be there, although the editor showed it as hidden.
    QHash<QString, QVariant> settings = start;
    EXPECT_EQ(editStatusBarSettings(settings, nullptr, "QDialog { color: black; }", clicks(c.clicks)), c.accepted);
    EXPECT_EQ(settings, c.result);
  }

  // Opened directly on the same settings, the editor shows mode 7 as button 0 before anything is
  // clicked, and a click then replaces that choice in the result.
  KMO_SB_Editor editor(start, nullptr);
  EXPECT_TRUE(editor.findChild<QRadioButton*>("sb_zoom_0")->isChecked());
  EXPECT_TRUE(editor.findChild<QRadioButton*>("sb_OpenFile_2")->isChecked());
  editor.findChild<QRadioButton*>("sb_zoom_1")->click();
  EXPECT_FALSE(editor.findChild<QRadioButton*>("sb_zoom_0")->isChecked()) << "one choice per item";
  EXPECT_EQ(editor.getResult().value("sb_zoom").toInt(), 1);
  EXPECT_EQ(editor.getResult().value("s_statusBarTextBehaviour").toInt(), 2);
}

// Every mode of every item clicked is the mode the editor gives back, and
// the other items keep theirs; the run wears the dialog style and is made
// wider than it opened.
TEST(SbEditor, EveryModeOfEveryItemIsGivenBack) {
  KMO_SB_Editor editor(statusBarDefaults(), nullptr);
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    for (const int mode : {0, 1, 2}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(item.name).arg(mode).toStdString());
      // One editor serves all rounds, so it is put back to the defaults first; otherwise the
      // previous round's click would show up in this result.
      editor.setDialogValues(statusBarDefaults());
      auto* radio = editor.findChild<QRadioButton*>(QString("%1_%2").arg(item.name).arg(mode));
      ASSERT_NE(radio, nullptr);
      radio->click();
      // The whole hash is compared, so a click that also changed another item fails too.
      QHash<QString, QVariant> wanted = statusBarDefaults();
      wanted[item.name] = mode;
      wanted["s_statusBarTextBehaviour"] = 0;
      EXPECT_EQ(editor.getResult(), wanted);
    }
  }

  KMO_SB_Editor opened(statusBarDefaults(), nullptr);
  // The style is set before showing because it can affect the size, and the width is read only
  // after show() has laid the dialog out. This gives the natural width to compare with.
  opened.setStyleSheet("QDialog { color: black; }");
  opened.show();
  const int naturalWidth = opened.width();
  QHash<QString, QVariant> settings = statusBarDefaults();
  QString sheet;
  int minimumWidth = 0;
  // The values are copied out because the editor belongs to the run and is not used after it.
  // Returning Rejected makes the call report false.
  EXPECT_FALSE(editStatusBarSettings(settings, nullptr, "QDialog { color: black; }", [&](KMO_SB_Editor& run) {
    sheet = run.styleSheet();
    minimumWidth = run.minimumWidth();
    EXPECT_TRUE(run.isModal());
    return int(QDialog::Rejected);
  }));
  EXPECT_EQ(sheet, "QDialog { color: black; }");
  EXPECT_EQ(minimumWidth, naturalWidth + 30);
}

}  // namespace
