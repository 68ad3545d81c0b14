// The external-program table dialog, the found, missing and rescan flows
// over a fake catalogue, and a real start of a program with files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QStyleOptionViewItem>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <QLineEdit>
#include <QStandardItemModel>
#include "fileops/base/exe_path_expander.h"
#include "fileops/base/external_program_catalogue.h"
#include "fileops/base/external_program_launch.h"
#include "fileops/combo_box_item_delegate.h"
#include "fileops/external_program_flows.h"
#include "fileops/kmo_ext_existing_prog_data_model.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "fileops/kmo_launcher.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/unplaced_widgets.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Builds one table row with names taken from the paths: "/A/PS 2024.app" gives "PS 2024", and an
// empty path gives an empty name. In these tests an empty path with version -1 is an empty slot, a
// path with exists false is a program that is gone, and replacement version -1 means no candidate.
// Shortcut and action keep their defaults.
extExistingProgInfo_t row(const QString& path, bool exists, int version, const QString& replacementPath,
                          int replacementVersion) {
  extExistingProgInfo_t r;
  r.path = path;
  r.name = QFileInfo(path).completeBaseName();
  r.exists = exists;
  r.version = version;
  r.replacementPath = replacementPath;
  r.replacementName = QFileInfo(replacementPath).completeBaseName();
  r.replacementVersion = replacementVersion;
  return r;
}

// Sorted, because a button box orders its buttons by the platform's custom and the tests compare
// only which ones are there.
QStringList buttonTexts(const KMO_ExternalProgsDialog& dialog) {
  QStringList texts;
  for (QAbstractButton* b : dialog.buttons->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

// Asks for as many columns as the model reports, since their number changes with the mode and the
// rows.
QStringList headers(const KMO_ExternalProgsDialog& dialog) {
  QStringList texts;
  for (int c = 0; c < dialog.model->columnCount(); ++c)
    texts << dialog.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return texts;
}

// The drop-down list sits in the first column as the cell's own widget. The result is null for a
// row without one, so a test has to check before using a row that may have none.
QComboBox* comboOf(KMO_ExternalProgsDialog& dialog, int r) {
  return qobject_cast<QComboBox*>(dialog.view->indexWidget(dialog.model->index(r, 0)));
}

// Every control of the dialog is laid out in each of its modes.
TEST(ExternalProgsDialog, EveryControlIsLaidOut) {
  // One full row and one empty slot, so that both a row with a drop-down list and one without are
  // laid out.
  const QList<extExistingProgInfo_t> rows = {row("/A/CS6.app", true, 6, "/A/PS 2024.app", 2024),
                                             row("", false, -1, "", -1)};
  for (int mode : {2, 6, 13}) {
    KMO_ExternalProgsDialog dialog("t", "<h3>h</h3>", "f", rows, mode, nullptr);
    const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
    EXPECT_TRUE(unplaced.isEmpty()) << mode << ": " << qPrintable(unplaced.join("; "));
  }
}

TEST(ExternalProgsDialog, ButtonsColumnsAndChoicesPerMode) {
  // Both slots are empty and have a candidate, which is how the found flow presents programs.
  const QList<extExistingProgInfo_t> found = {row("", false, -1, "/A/Tarnfield.app", 1),
                                              row("", false, -1, "/A/PS 2024.app", 2024)};
  KMO_ExternalProgsDialog foundDialog("t", "<h3>h</h3>", "f", found, 13, nullptr);
  // In this mode the Cancel button reads "Discard" and the YesToAll button "Save and Edit".
  EXPECT_EQ(buttonTexts(foundDialog), QStringList({"Discard", "Save", "Save and Edit"}));
  EXPECT_EQ(headers(foundDialog), QStringList({"Action", "Shortcut", "Found Applications"}));
  ASSERT_NE(comboOf(foundDialog, 1), nullptr);
  EXPECT_EQ(comboOf(foundDialog, 1)->currentText(), "Use this app");
  // The row's own path is empty, so the third column takes its text from the candidate.
  EXPECT_EQ(foundDialog.model->data(foundDialog.model->index(1, 2), Qt::DisplayRole).toString(), "PS 2024");

  // One row of each sort: a program with a newer candidate, an empty slot with none, and a program
  // that is gone with none.
  const QList<extExistingProgInfo_t> slotRows = {row("/A/CS6.app", true, 6, "/A/PS 2024.app", 2024),
                                              row("", false, -1, "", -1), row("/gone.app", false, 0, "", -1)};
  KMO_ExternalProgsDialog rescan("t", "h", "f", slotRows, 6, nullptr);
  EXPECT_EQ(buttonTexts(rescan), QStringList({"Cancel", "Save"}));
  EXPECT_EQ(headers(rescan),
            QStringList({"Action", "Shortcut", "Configured Application", "Replacement Application"}));
  EXPECT_EQ(comboOf(rescan, 0)->currentText(), "Upgrade");
  EXPECT_EQ(rescan.model->data(rescan.model->index(0, 3), Qt::DisplayRole).toString(), "PS 2024");
  // An empty slot without a candidate has no drop-down list.
  EXPECT_EQ(comboOf(rescan, 1), nullptr);
  EXPECT_EQ(rescan.model->data(rescan.model->index(1, 0), Qt::DisplayRole).toString(), " ");
  EXPECT_EQ(comboOf(rescan, 2)->currentText(), "Disable");

  // Choosing reaches the model at once.
  comboOf(rescan, 0)->setCurrentIndex(1);
  // The row starts with action 2, shown as "Upgrade"; the second choice stores 1 in the model
  // without any closing of the editor.
  EXPECT_EQ(rescan.model->rows[0].action, 1);

  KMO_ExternalProgsDialog missing("t", "h", "f", slotRows, 2, nullptr);
  // Of the three rows only the gone program is listed. It keeps its position in the full list, 2
  // counted from zero, so that a decision about table row 0 still reaches the right slot.
  EXPECT_EQ(missing.model->rowCount(), 1);
  EXPECT_EQ(missing.model->rows[0].slot, 2);
  EXPECT_EQ(headers(missing), QStringList({"Action", "Shortcut", "Missing Application"}));
  // The same rows in mode 3 bring the extra "Save and Edit" button; the missing flow uses this
  // mode when it is not opened from the preferences.
  KMO_ExternalProgsDialog atStart("t", "h", "f", slotRows, 3, nullptr);
  EXPECT_EQ(buttonTexts(atStart), QStringList({"Cancel", "Save", "Save and Edit"}));
}

// The table is sized to its rows and columns, shows every row without a
// scroll bar and leaves the header and footer texts the free height.
TEST(ExternalProgsDialog, TheTableIsSizedToItsRowsAndColumns) {
  const QList<extExistingProgInfo_t> slotRows = {row("/A/CS6.app", true, 6, "/A/PS 2024.app", 2024),
                                                 row("", false, -1, "", -1), row("/gone.app", false, 0, "", -1)};
  for (int mode : {2, 6, 13}) {
    SCOPED_TRACE(mode);
    KMO_ExternalProgsDialog dialog("Title", "<h3>h</h3>", "<i>f</i>", slotRows, mode, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Title");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    QHeaderView* columns = dialog.view->horizontalHeader();
    // The row count comes from the model, not from the list passed in, because mode 2 leaves out
    // rows that are not missing.
    const int rows = dialog.model->rowCount();
    // One header height for each row and one for the header, plus a fifth: a header of 25 pixels
    // over three rows gives 25 * 4 * 12 / 10 = 120. Multiplying before dividing keeps the integer
    // rounding the same as in the dialog.
    EXPECT_EQ(dialog.view->minimumHeight(), columns->height() * (rows + 1) * 12 / 10);
    // Equal limits fix the height. With the scroll bar switched off, a row that did not fit could
    // not be reached.
    EXPECT_EQ(dialog.view->maximumHeight(), dialog.view->minimumHeight());
    // A tenth is added to the summed column widths, so columns of 300 pixels together ask for 330.
    EXPECT_EQ(dialog.view->minimumWidth(), columns->length() * 11 / 10);
    // Rules out that the width check above passed merely because both sides were zero.
    EXPECT_GT(columns->length(), 0);
    EXPECT_TRUE(columns->stretchLastSection());
    EXPECT_TRUE(dialog.view->verticalHeader()->isHidden());
    EXPECT_TRUE(dialog.view->alternatingRowColors());
    EXPECT_EQ(dialog.view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(dialog.view->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dialog.view->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(dialog.view->editTriggers(), QAbstractItemView::AllEditTriggers);
    EXPECT_EQ(dialog.view->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(dialog.view->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(dialog.header->textFormat(), Qt::RichText);
    EXPECT_EQ(dialog.footer->textFormat(), Qt::RichText);
    EXPECT_EQ(dialog.header->text(), "<h3>h</h3>");
    EXPECT_EQ(dialog.footer->text(), "<i>f</i>");
    EXPECT_TRUE(dialog.header->alignment() & Qt::AlignHCenter);
    // The texts take the free height; table and buttons keep theirs.
    ASSERT_EQ(dialog.layout->count(), 4);
    EXPECT_EQ(dialog.layout->indexOf(dialog.header), 0);
    EXPECT_EQ(dialog.layout->indexOf(dialog.view), 1);
    EXPECT_EQ(dialog.layout->indexOf(dialog.footer), 2);
    EXPECT_EQ(dialog.layout->indexOf(dialog.buttons), 3);
    // Equal stretch shares the spare height evenly between header and footer, while the zeros of
    // table and buttons keep them from growing.
    EXPECT_EQ(dialog.layout->stretch(0), 132);
    EXPECT_EQ(dialog.layout->stretch(1), 0);
    EXPECT_EQ(dialog.layout->stretch(2), 132);
    EXPECT_EQ(dialog.layout->stretch(3), 0);
  }
}

// Style sheets reach the dialog and every part of it.
TEST(ExternalProgsDialog, AStyleSheetReachesEveryPart) {
  const QList<extExistingProgInfo_t> found = {row("", false, -1, "/A/PS 2024.app", 2024)};
  KMO_ExternalProgsDialog dialog("t", "h", "f", found, 13, nullptr);
  const QString sheet = QStringLiteral("QWidget { color: #123456; }");
  dialog.setStyles(sheet);
  // A widget's styleSheet returns only the text set on that widget, not what it inherits, so every
  // part has to have been given the sheet itself.
  for (QWidget* part : std::initializer_list<QWidget*>{&dialog, dialog.header, dialog.footer, dialog.view,
                                                       dialog.buttons})
    EXPECT_EQ(part->styleSheet(), sheet) << qPrintable(part->metaObject()->className());
}

// What the table's model gives for each role and column: names in the
// found and the configured column, paths as tool tips, the replacement
// column only where a replacement is offered, the shortcut centred, and
// only the action column editable.
TEST(ExternalProgsModel, RolesPerColumnAndEdits) {
  // The rows differ in what they offer: a newer candidate, none for an existing program, an empty
  // slot without one, and a gone program with one. The replacement column exists because at least
  // one row has something to show there.
  QList<extExistingProgInfo_t> list = {row("/A/CS6.app", true, 6, "/A/PS 2024.app", 2024),
                                       row("/A/Old.app", true, 3, "", -1), row("", false, -1, "", -1),
                                       row("/gone.app", false, 0, "/A/New.app", 7)};
  list[0].shortcut = QStringLiteral("Ctrl+1");
  KMO_ExtExistingProgDataModel configured(list, 6, nullptr);
  ASSERT_EQ(configured.rowCount(), 4);
  EXPECT_EQ(configured.columnCount(), 4);
  // Shortens the reads below; an invalid variant as the result means that the model has nothing
  // for that role in that cell.
  const auto at = [](const KMO_ExtExistingProgDataModel& m, int r, int c, int role) {
    return m.data(m.index(r, c), role);
  };
  EXPECT_EQ(at(configured, 0, 1, Qt::DisplayRole).toString(), "Ctrl+1");
  EXPECT_EQ(at(configured, 0, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  EXPECT_FALSE(at(configured, 0, 2, Qt::TextAlignmentRole).isValid());
  EXPECT_EQ(at(configured, 0, 2, Qt::DisplayRole).toString(), "CS6");
  EXPECT_EQ(at(configured, 0, 2, Qt::ToolTipRole).toString(), "/A/CS6.app");
  EXPECT_EQ(at(configured, 0, 3, Qt::ToolTipRole).toString(), "/A/PS 2024.app");
  EXPECT_EQ(at(configured, 0, 3, Qt::DisplayRole).toString(), "PS 2024");
  // No newer candidate for the second, none at all for the third: no
  // replacement shows; the gone program's offered one does.
  EXPECT_FALSE(at(configured, 1, 3, Qt::DisplayRole).isValid());
  EXPECT_FALSE(at(configured, 2, 3, Qt::DisplayRole).isValid());
  EXPECT_EQ(at(configured, 3, 3, Qt::DisplayRole).toString(), "New");
  EXPECT_FALSE(at(configured, 0, 1, Qt::ToolTipRole).isValid());
  // The kind differs from row to row under one mode, so it follows from the row's state as well.
  // The delegate can read it from the action column only.
  const int kinds[] = {21, 37, 34, 25};
  // In this list the two rows with an offered replacement start at 2 and the two without start at
  // 0.
  const int actions[] = {2, 0, 0, 2};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(at(configured, r, 0, KMO_ExtExistingProgDataModel::KindRole).toInt(), kinds[r]);
    EXPECT_FALSE(at(configured, r, 1, KMO_ExtExistingProgDataModel::KindRole).isValid());
    EXPECT_EQ(at(configured, r, 0, Qt::EditRole).toInt(), actions[r]);
    EXPECT_FALSE(at(configured, r, 2, Qt::EditRole).isValid());
    EXPECT_EQ(at(configured, r, 2, KMO_ExtExistingProgDataModel::ModeRole).toUInt(), 6u);
    // Neither set of flags includes selectable, in keeping with a table that has no selection.
    EXPECT_EQ(configured.flags(configured.index(r, 0)), Qt::ItemIsEnabled | Qt::ItemIsEditable);
    EXPECT_EQ(configured.flags(configured.index(r, 2)), Qt::ItemIsEnabled);
  }
  // An invalid index has to give an empty answer rather than reach into the rows.
  EXPECT_FALSE(configured.data(QModelIndex(), Qt::DisplayRole).isValid());
  EXPECT_EQ(configured.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
  EXPECT_FALSE(configured.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
  EXPECT_FALSE(configured.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
  // Four columns are numbered 0 to 3, so 4 is the first past the end.
  EXPECT_FALSE(configured.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());

  // Only the action column takes an edit, and only as an edit.
  EXPECT_FALSE(configured.setData(configured.index(1, 2), 1, Qt::EditRole));
  EXPECT_FALSE(configured.setData(configured.index(1, 0), 1, Qt::DisplayRole));
  EXPECT_FALSE(configured.setData(QModelIndex(), 1, Qt::EditRole));
  // The three refused edits left the row at its starting action.
  EXPECT_EQ(configured.rows[1].action, 0);
  int changes = 0;
  // Connected only now, so the count covers the accepted edit alone and shows one signal for it.
  QObject::connect(&configured, &QAbstractItemModel::dataChanged, [&] { ++changes; });
  EXPECT_TRUE(configured.setData(configured.index(1, 0), 1, Qt::EditRole));
  EXPECT_EQ(configured.rows[1].action, 1);
  EXPECT_EQ(changes, 1);

  // Without a newer candidate anywhere the replacement column goes; in the
  // found flow the found program's name and path show in the third.
  KMO_ExtExistingProgDataModel noNewer({row("/A/Old.app", true, 3, "/A/Older.app", 2)}, 6, nullptr);
  EXPECT_EQ(noNewer.columnCount(), 3);
  KMO_ExtExistingProgDataModel found({row("", false, -1, "/A/Tarnfield.app", 1)}, 13, nullptr);
  EXPECT_EQ(found.columnCount(), 3);
  EXPECT_EQ(at(found, 0, 2, Qt::DisplayRole).toString(), "Tarnfield");
  EXPECT_EQ(at(found, 0, 2, Qt::ToolTipRole).toString(), "/A/Tarnfield.app");
}

// The action column's editor: the kind's choices, the row's action shown,
// the empty slot's second choice meaning "put the candidate in", a choice
// written back at once; the name columns wide enough for their texts.
// Outside the decision column the delegate edits as a plain delegate does:
// the cell's text into the editor and the editor's text back.
TEST(ExternalProgsModel, CellsOutsideTheDecisionColumnEditAsText) {
  QStandardItemModel model(1, 3);
  model.setData(model.index(0, 2), QStringLiteral("--fast"));
  ComboBoxItemDelegate delegate(nullptr);
  // The parent widget owns the editor made below and deletes it at the end of the test.
  QWidget parent;
  QStyleOptionViewItem option;
  QWidget* editor = delegate.createEditor(&parent, option, model.index(0, 2));
  // A plain delegate edits a string in a line edit; a combo box here would mean that the special
  // editor had spread beyond its column.
  auto* line = qobject_cast<QLineEdit*>(editor);
  ASSERT_NE(line, nullptr);
  delegate.setEditorData(line, model.index(0, 2));
  EXPECT_EQ(line->text(), QStringLiteral("--fast"));
  line->setText(QStringLiteral("--slow"));
  delegate.setModelData(line, &model, model.index(0, 2));
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("--slow"));
}

TEST(ExternalProgsModel, TheActionEditorShowsAndWritesTheRowsDecision) {
  const QList<extExistingProgInfo_t> list = {row("", false, -1, "/A/PS 2024.app", 2024),
                                             row("/gone.app", false, 0, "", -1),
                                             row("/A/Old.app", true, 3, "", -1)};
  KMO_ExternalProgsDialog dialog("t", "h", "f", list, 6, nullptr);
  // The shown index follows the starting decision: the empty slot with a candidate starts at
  // "Install", the gone program without one at "Disable", and the existing program without a newer
  // one at "Keep current".
  struct Case {
    int row;
    QStringList choices;
    int shown;
  } cases[] = {{0, {"Keep slot empty", "Install"}, 1}, {1, {"Ignore", "Disable"}, 1}, {2, {"Keep current", "Disable"}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    QComboBox* combo = comboOf(dialog, c.row);
    ASSERT_NE(combo, nullptr);
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i) choices << combo->itemText(i);
    EXPECT_EQ(choices, c.choices);
    EXPECT_EQ(combo->currentIndex(), c.shown);
    // The editor stays open over its cell and has to cover exactly that cell.
    EXPECT_EQ(combo->geometry(), dialog.view->visualRect(dialog.model->index(c.row, 0)));
  }
  // Position and stored action are not the same: the second choice carries 2 for the empty slot
  // but 1 for the gone program. The action therefore has to come from the item's data, not from
  // its index.
  EXPECT_EQ(comboOf(dialog, 0)->itemData(1).toInt(), 2);
  EXPECT_EQ(comboOf(dialog, 1)->itemData(1).toInt(), 1);
  // Going away from the starting choice and back shows both directions: index 0 stores action 0,
  // and index 1 stores action 2.
  comboOf(dialog, 0)->setCurrentIndex(0);
  EXPECT_EQ(dialog.model->rows[0].action, 0);
  comboOf(dialog, 0)->setCurrentIndex(1);
  EXPECT_EQ(dialog.model->rows[0].action, 2);
  comboOf(dialog, 2)->setCurrentIndex(1);
  EXPECT_EQ(dialog.model->rows[2].action, 1);

  QAbstractItemDelegate* delegate = dialog.view->itemDelegate();
  QStyleOptionViewItem option;
  // Takes the font from the view, so that the widths compared below are measured with the font the
  // table uses.
  option.initFrom(dialog.view);
  const QFontMetrics metrics(option.font);
  const QModelIndex name = dialog.model->index(1, 2);
  EXPECT_GE(delegate->sizeHint(option, name).width(), metrics.horizontalAdvance(QStringLiteral("gone   ww")));
  EXPECT_GE(delegate->sizeHint(option, dialog.model->index(0, 0)).width(),
            metrics.horizontalAdvance(QStringLiteral("Keep slot empty  ")));
  // The shortcut column gets no extra width for the choices, so its hint stays below that of the
  // longest one.
  EXPECT_LT(delegate->sizeHint(option, dialog.model->index(0, 1)).width(),
            metrics.horizontalAdvance(QStringLiteral("Keep slot empty  ")));
}

// The key press is queued before exec starts its event loop and is delivered once that loop runs;
// sent directly, it would reach a dialog not yet running. The event can live on the stack because
// sendEvent handles it at once and does not take ownership.
int runWithKey(KMO_ExternalProgsDialog& dialog, int key) {
  QMetaObject::invokeMethod(
      &dialog,
      [&dialog, key] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
      },
      Qt::QueuedConnection);
  return dialog.exec();
}

// Queues the click for the same reason as the key press. The button must exist in the dialog's
// mode: for a null button nothing would be queued, and exec would wait without end.
int runWithButton(KMO_ExternalProgsDialog& dialog, QDialogButtonBox::StandardButton which) {
  QMetaObject::invokeMethod(dialog.buttons->button(which), "click", Qt::QueuedConnection);
  return dialog.exec();
}

TEST(ExternalProgsDialog, ClosingRolesAndResults) {
  const QList<extExistingProgInfo_t> found = {row("", false, -1, "/A/Tarnfield.app", 1)};
  {
    KMO_ExternalProgsDialog dialog("t", "h", "f", found, 13, nullptr);
    // Escape and Cancel both end as Rejected, but the clicked role tells them apart: 2 for Escape,
    // 1 for the button.
    EXPECT_EQ(runWithKey(dialog, Qt::Key_Escape), QDialog::Rejected);
    EXPECT_EQ(dialog.clickedRole, 2);
  }
  // The result alone does not say enough: Save and YesToAll are both Accepted, and only the roles
  // 0 and 5 tell the flow whether the preferences are to be opened afterwards.
  struct Case {
    QDialogButtonBox::StandardButton button;
    int role;
    int result;
  } cases[] = {{QDialogButtonBox::Cancel, 1, QDialog::Rejected},
               {QDialogButtonBox::Save, 0, QDialog::Accepted},
               {QDialogButtonBox::YesToAll, 5, QDialog::Accepted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    KMO_ExternalProgsDialog dialog("t", "h", "f", found, 13, nullptr);
    EXPECT_EQ(runWithButton(dialog, c.button), c.result);
    EXPECT_EQ(dialog.clickedRole, c.role);
  }
}

// The flows over a fake catalogue root, the dialog answered by a function.
class ProgramFlows : public ::testing::Test, public KMO_ProgramFlowAnswers {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The catalogue's surroundings are shared by the whole process, so the former ones are kept
    // and put back in TearDown. Here a program is any folder under the temporary root whose name
    // ends in ".app".
    previous = setProgramCatalogueEnv(
        {root.path(), [](const QString& path) { return path.endsWith(".app") && QFileInfo(path).isDir(); }, {}, {}});
    // The host holds pointers to the fixture's own members, so a test can change preferences and
    // shortcuts between runs and the next flow sees them.
    host.prefs = &prefs;
    host.shortcuts = &shortcuts;
    // A fixed day makes the recorded search date independent of the clock.
    host.today = QDate(2026, 12, 14).toJulianDay();
    host.answers = this;
  }
  // Takes the place of the user for every flow: mode and texts are noted as the dialog was built,
  // then choose may alter rows, and last the button set in answer is clicked. Choices have to be
  // made before the click, since that closes the dialog.
  int runDialog(KMO_ExternalProgsDialog& dialog) override {
    ++shown;
    modes << dialog.model->mode;
    texts << dialog.windowTitle() + "|" + dialog.header->text() + "|" + dialog.footer->text();
    if (choose) choose(dialog);
    return runWithButton(dialog, answer);
  }
  void editPreferences() override { ++edits; }
  void saveAndRelabel() override { ++saves; }
  void TearDown() override { setProgramCatalogueEnv(previous); }
  // An empty folder is enough for a program, as the test's own check looks only at the name and at
  // its being a folder. The returned path is what a slot should hold afterwards.
  QString install(const QString& bundle) {
    const QString path = root.filePath(bundle);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }
  // Slots count from 1. The key is spelled out here while tests write through
  // external_program_key, so the two have to agree.
  QString slot(int n) const { return prefs.strings.value(QString("ExternalProg%1").arg(n)); }

  QTemporaryDir root;
  kmo_program_catalogue_env_t previous;
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  kmo_ext_flow_host_t host;
  QDialogButtonBox::StandardButton answer = QDialogButtonBox::Save;
  std::function<void(KMO_ExternalProgsDialog&)> choose;
  int shown = 0;
  int edits = 0;
  int saves = 0;
  QList<unsigned> modes;
  QStringList texts;  // title|header|footer of each dialog shown
};

TEST_F(ProgramFlows, FirstStartFillsSlotsAndRecordsTheDay) {
  const QString tarnfield = install("Tarnfield.app");
  const QString ps = install("Adobe Photoshop 2024/Adobe Photoshop 2024.app");
  // Values of another run: the program without batch support writes its
  // slot's over it, the other slot's stays.
  prefs.ints[pref_key::ExternalProgBatchSupport1] = 1;
  prefs.ints[pref_key::ExternalProgBatchSupport2] = 0;
  // True means that a dialog was shown, whatever its answer; the discarded dialog in the next test
  // returns true as well.
  EXPECT_TRUE(runFoundProgramsFlow(host));
  EXPECT_EQ(modes, QList<unsigned>({13}));
  EXPECT_EQ(slot(1), tarnfield);
  EXPECT_EQ(slot(2), ps);
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgBatchSupport1), 0);
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgBatchSupport2), 0);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(edits, 0);
}

TEST_F(ProgramFlows, DiscardStillRecordsTheDayAndSaveAndEditOpensThePreferences) {
  install("Tarnfield.app");
  const QString ps = install("Adobe Photoshop 2024/Adobe Photoshop 2024.app");
  answer = QDialogButtonBox::Cancel;
  EXPECT_TRUE(runFoundProgramsFlow(host));
  EXPECT_TRUE(slot(1).isEmpty());
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);
  EXPECT_EQ(saves, 1);

  // "Skip" on the first row: only slot 2 takes its program.
  prefs.ints[pref_key::ProgramsSearchDate] = 0;
  answer = QDialogButtonBox::YesToAll;
  // The first run was discarded and both slots are still empty, so the same two programs are
  // offered again.
  choose = [](KMO_ExternalProgsDialog& d) { comboOf(d, 0)->setCurrentIndex(0); };
  EXPECT_TRUE(runFoundProgramsFlow(host));
  EXPECT_TRUE(slot(1).isEmpty());
  // Skipping the first program does not move the second one up: each row stays tied to its slot.
  EXPECT_EQ(slot(2), ps);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);
}

TEST_F(ProgramFlows, NothingFoundShowsAndRecordsNothing) {
  // Nothing was installed under the root, so the flow ends before any dialog and the search day
  // stays unset.
  EXPECT_FALSE(runFoundProgramsFlow(host));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), 0);
}

TEST_F(ProgramFlows, MissingFlowUpgradesTheWholeValue) {
  const QString pse = install("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app");
  const QString tarnfield = install("Tarnfield.app");
  // Slot 1 holds an existing program, slot 2 a gone one with an argument and an installed
  // candidate, slot 3 a gone one without a candidate.
  prefs.strings[external_program_key(1)] = tarnfield;
  prefs.strings[external_program_key(2)] =
      root.filePath("Adobe Photoshop CS6/Adobe Photoshop CS6.app") + "|--fast|";
  prefs.strings[external_program_key(3)] = "/nowhere/gone";
  EXPECT_TRUE(runMissingProgramsFlow(host, true));
  EXPECT_EQ(modes, QList<unsigned>({2}));
  EXPECT_EQ(slot(1), tarnfield);
  // The slot now holds the bare path: the old "|--fast|" went with the old program. The rescan
  // flow differs here and keeps such fields.
  EXPECT_EQ(slot(2), pse);
  // No candidate fits, so the row's starting choice, "Disable", empties the slot when saved.
  EXPECT_TRUE(slot(3).isEmpty());
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);

  // Nothing missing any more: no dialog.
  EXPECT_FALSE(runMissingProgramsFlow(host, false));
  EXPECT_EQ(shown, 1);

  // A cancelled dialog writes nothing.
  prefs.strings[external_program_key(4)] = "/nowhere/else";
  prefs.ints[pref_key::ProgramsSearchDate] = 0;
  answer = QDialogButtonBox::Cancel;
  EXPECT_TRUE(runMissingProgramsFlow(host, false));
  EXPECT_EQ(modes.last(), 3u);
  // The gone program stays configured and the day stays unset. This differs from the found flow,
  // which records the day even when discarded.
  EXPECT_EQ(slot(4), "/nowhere/else");
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), 0);
}

TEST_F(ProgramFlows, EachDialogSaysHowManyProgramsItListsAndWhereItWasOpenedFrom) {
  // The programs count drives singular or plural wording, and fromPreferences changes the end of
  // the footer and the button tried. Only the footer's start and end are compared, so its middle
  // may change freely.
  struct Case {
    const char* name;
    int programs;    // found in the catalogue, or configured and gone
    bool missing;    // the missing flow, else the found flow
    bool fromPreferences;
    const char* title;
    const char* header;
    const char* footerStart;
    const char* footerEnd;
    QDialogButtonBox::StandardButton button;
    int edits;
  };
  const Case cases[] = {
      {"one found", 1, false, false, "External programs found", "<h3>Program capable of RAW-processing detected</h3>",
       "Select desired actions <ul>", "to not use external programs.", QDialogButtonBox::YesToAll, 1},
      {"two found", 2, false, false, "External programs found", "<h3>Programs capable of RAW-processing detected</h3>",
       "Select desired actions for each application:<ul>", "to not use external programs.", QDialogButtonBox::YesToAll, 1},
      {"one missing at start", 1, true, false, "Some external programs are missing",
       "<h3>This Application (configured in Preferences) is missing from your system:</h3>",
       "Select actions in 1st column:", "to disable this warning dialog.", QDialogButtonBox::YesToAll, 1},
      {"two missing from the preferences", 2, true, true, "Some external programs are missing",
       "<h3>These Applications (configured in Preferences) are missing from your system:</h3>",
       "Select actions in 1st column:", "<b>Cancel</b> to return w/o changes.", QDialogButtonBox::Save, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, so the host's pointer to the preferences stays valid while every slot and
    // date is emptied.
    prefs = KMO_Prefs();
    texts.clear();
    edits = 0;
    const QStringList bundles{"Tarnfield.app", "Adobe Photoshop 2024/Adobe Photoshop 2024.app"};
    // Slots count from 1 and the bundles from 0, hence i + 1. A missing program is configured
    // under "gone/", a folder the test does not create.
    for (int i = 0; i < c.programs; ++i) {
      if (c.missing)
        prefs.strings[external_program_key(i + 1)] = root.filePath("gone/" + bundles[i]);
      else
        install(bundles[i]);
    }
    answer = c.button;
    EXPECT_TRUE(c.missing ? runMissingProgramsFlow(host, c.fromPreferences) : runFoundProgramsFlow(host));
    ASSERT_EQ(texts.size(), 1);
    // The three texts were joined with bars, so exactly three parts also shows that none of them
    // contains a bar.
    const QStringList parts = texts.first().split('|');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], c.title);
    EXPECT_EQ(parts[1], c.header);
    EXPECT_TRUE(parts[2].startsWith(c.footerStart)) << parts[2].toStdString();
    EXPECT_TRUE(parts[2].endsWith(c.footerEnd)) << parts[2].toStdString();
    EXPECT_EQ(edits, c.edits);
    // A program left from this case would be found in the next one and change its count or offer a
    // replacement. The root is made again because the fixture goes on using it.
    QDir(root.path()).removeRecursively();
    QDir().mkpath(root.path());
  }
}

TEST_F(ProgramFlows, RescanKeepsTheFieldsAndFillsAnEmptySlot) {
  install("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app");
  const QString tarnfield = install("Tarnfield.app");
  // This path is only configured and not created, so slot 1 counts as gone and the installed
  // Elements editor becomes its candidate.
  const QString cs6 = root.filePath("Adobe Photoshop CS6/Adobe Photoshop CS6.app");
  prefs.strings[external_program_key(1)] = cs6 + "|--fast|";
  prefs.strings[pref_key::ExternalProgCustomLabelEnabled2] = "x";
  prefs.ints[pref_key::ExternalProgBatchSupport2] = 1;
  // The empty slot filled anew loses the label a former program had.
  prefs.strings[external_program_custom_label_string_key(2)] = "Old label";
  prefs.ints[pref_key::ExternalProgCustomLabelEnabled2] = 1;
  // The dialog lists each slot with the key of its run command.
  shortcuts.items["ExternalProg1"].events = {KMO_UserEvent(QStringLiteral("Key:Ctrl+1"))};
  // Copied out while the dialog is up, as its model no longer exists when the flow returns.
  QString firstKey;
  choose = [&](KMO_ExternalProgsDialog& dialog) {
    if (!dialog.model->rows.isEmpty()) firstKey = dialog.model->rows.first().shortcut;
  };
  const QList<kmo_slot_change_t> changes = runRescanFlow(host);
  EXPECT_EQ(firstKey, KMO_UserEvent(QStringLiteral("Key:Ctrl+1")).toString(QKeySequence::NativeText));
  EXPECT_EQ(modes, QList<unsigned>({6}));
  // One change for the upgraded slot and one for the filled slot; the count is asserted because
  // the second is read by index below.
  ASSERT_EQ(changes.size(), 2);
  // Only the path in front of the first bar is exchanged: cs6 followed by "|--fast|" becomes the
  // editor's path followed by "|--fast|".
  EXPECT_EQ(slot(1), root.filePath("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app") +
                         "|--fast|");
  EXPECT_EQ(slot(2), tarnfield);
  // Batch support was set to 1 for the slot's former content and is written anew for the program
  // put in.
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgBatchSupport2), 0);
  EXPECT_EQ(prefs.strings.value("ExternalProgCustomLabelString2"), "");
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgCustomLabelEnabled2), 0);
  EXPECT_TRUE(changes[1].reveal);
  // The rescan neither records the search day nor saves through the host; it hands its caller the
  // list of changes instead.
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(ProgramFlows, ShortcutsComeFromTheFirstTriggerOfEachRunAction) {
  QList<extExistingProgInfo_t> list;
  // Eleven rows are one more than there are slots, to try the row past the end.
  for (int i = 0; i < 11; ++i) list << extExistingProgInfo_t();
  shortcuts.items["ExternalProg1"].events = {KMO_UserEvent(QStringLiteral("Key:Ctrl+1")),
                                             KMO_UserEvent(QStringLiteral("Key:F1"))};
  // The action is known but has no trigger, so taking its first one has to be guarded and the text
  // stays empty.
  shortcuts.items["ExternalProg2"].events.clear();
  // The last of the ten slots takes its shortcut; a row past them takes none.
  shortcuts.items["ExternalProg10"].events = {KMO_UserEvent(QStringLiteral("Key:F10"))};
  shortcuts.items["ExternalProg11"].events = {KMO_UserEvent(QStringLiteral("Key:F11"))};
  fillProgramShortcuts(list, shortcuts);
  // The native form differs between platforms, so the expected text is made by the same conversion
  // instead of being written out. Of the two triggers, Ctrl+1 and F1, only the first appears.
  EXPECT_EQ(list[0].shortcut, KMO_UserEvent(QStringLiteral("Key:Ctrl+1")).toString(QKeySequence::NativeText));
  // Without this, the comparison above would also pass if the conversion gave an empty text on
  // both sides.
  EXPECT_FALSE(list[0].shortcut.isEmpty());
  EXPECT_TRUE(list[1].shortcut.isEmpty());
  EXPECT_EQ(list[9].shortcut, KMO_UserEvent(QStringLiteral("Key:F10")).toString(QKeySequence::NativeText));
  EXPECT_FALSE(list[9].shortcut.isEmpty());
  EXPECT_TRUE(list[10].shortcut.isEmpty());
}

// A shell script that writes each of its arguments, in brackets, on a line
// of `out`.
QString argumentWriter(const QTemporaryDir& dir, const QString& out) {
  const QString path = dir.filePath("write-args.sh");
  QFile script(path);
  EXPECT_TRUE(script.open(QIODevice::WriteOnly));
  // The lines go to a ".part" file that is renamed at the end, so whoever waits for the final name
  // finds it complete. Each %1 is replaced by the output path, while the %s is left for the
  // shell's printf.
  script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"%1.part\"\n"
                              "mv \"%1.part\" \"%1\"\n")
                   .arg(out)
                   .toUtf8());
  script.close();
  // The script is started directly as a program and therefore needs the owner's execute
  // permission.
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  return path;
}

// The program runs detached and cannot be waited for, so its output file is polled every 20
// milliseconds. After a minute without it the list comes back empty and the comparison fails
// instead of hanging.
QStringList waitForLines(const QString& path) {
  QElapsedTimer timer;
  timer.start();
  while (!QFileInfo::exists(path) && timer.elapsed() < 60000) QThread::msleep(20);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Skipping empty parts drops the piece after the last line break. An empty argument is not lost
  // by this, as it is written as "[]".
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(ExternalProgramLauncher, ARealStartGetsEachPathAsOneArgument) {
  QTemporaryDir dir;
  const QString out = dir.filePath("args.txt");
  const QString script = argumentWriter(dir, out);
  // The names hold a space, a leading hyphen, and quotes with a semicolon, each of which a shell
  // or an option parser could take apart. The files need not exist, since only their names are
  // passed on.
  const QStringList files = {dir.filePath("day one/A 1.NEF"), dir.filePath("-rf.NEF"),
                             dir.filePath("a\"; do shell script \"touch x\".nef")};
  // The working folder may already hold an "x", so its presence is compared before and after
  // instead of being ruled out.
  const bool strayBefore = QFileInfo::exists("x");
  // The bars separate the program from its own arguments: "--from" and, after the last bar, an
  // empty one. That is why "[--from]" and "[]" are expected ahead of the files.
  const kmo_program_run_t run = planProgramRun(script + "|--from|", files, exePathExpander);
  ASSERT_FALSE(run.missing);
  ASSERT_TRUE(KMO_Launcher::instance().startDetached(run.program, run.arguments));
  QStringList expected = {"[--from]", "[]"};
  for (const QString& f : files) expected << "[" + f + "]";
  // Waiting here also means that the script has handled its arguments before the checks for a
  // stray "x" are made.
  EXPECT_EQ(waitForLines(out), expected);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
  EXPECT_EQ(QFileInfo::exists("x"), strayBefore);
}

}  // namespace
