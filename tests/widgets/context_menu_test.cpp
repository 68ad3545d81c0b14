// The file context menu: its entries for a request, built without showing
// it; its run with the registry suspended; and the dispatcher of its chosen
// entry over a recording port.
#include <QAction>

#include <functional>
#include <QMenu>

#include <gtest/gtest.h>

#include "widgets/base/context_menu_dispatch.h"
#include "widgets/base/context_menu_model.h"
#include "widgets/context_menu_widget.h"
#include "tests/widgets/built_menus.h"
#include "tests/support/layout_snapshot.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// The full path is the menu's target, while its last part, "IMG_0001.CR2", forms the heading of a
// single-file menu.
const QString kPath = QStringLiteral("/photos/IMG_0001.CR2");

// A request over the real action table made with `features`; the first
// program slot holds a program in its single and batch forms.
kmo_context_request_t request(const BuiltMenus& built, quint32 features) {
  // Fields not set here keep their defaults, so the result describes an unchecked row in the file
  // list; tests change single fields from there.
  kmo_context_request_t r;
  r.path = kPath;
  r.featureBits = features;
  r.xmpWritable = true;
  // Must not be 0: a batch without XMP files loses its Rotate submenu.
  r.xmpCount = 3;
  r.secondaryWindows = 3;
  r.mainViewVisible = true;
  r.rejectedFolderName = QStringLiteral("_Rejected");
  r.trashFolderName = QStringLiteral("_Rejected");
  r.selectedSubfolderName = QStringLiteral("_Selected");
  // The records are data of the request, so changing them below alters what the builder sees and
  // leaves the window's own QActions as they were.
  r.actions = context_menu::registrySnapshot(built.keyact);
  for (const char* id : {"ExternalProg1", "Batch_ExternalProg1"}) {
    kmo_ctx_action_t& program = r.actions[QString::fromLatin1(id)];
    program.text = QStringLiteral("Viewer");
    program.enabled = true;
    // With feature bit 4 the single form alone is marked visible, told apart by the first letter
    // of its id; without the bit both forms are.
    program.visible = (features & 4) ? id[0] == 'E' : true;
  }
  // Move and copy entries appear only for enabled actions.
  for (const char* id : {"MoveToFolder", "BatchMoveToFolder", "CopyToFolder", "BatchCopyToFolder"})
    r.actions[QString::fromLatin1(id)].enabled = true;
  return r;
}

// Looks at one level and returns the first entry with that text. The pointer goes into the list
// passed in, so a result taken from a temporary menu may be used only within the same full
// expression.
const kmo_ctx_entry_t* findEntry(const QList<kmo_ctx_entry_t>& entries, const QString& text) {
  for (const kmo_ctx_entry_t& e : entries)
    if (e.text == text) return &e;
  return nullptr;
}

// Collects the ids depth first, an entry's own before those of its children. Separators and
// headings have no data and leave no trace, while favourites add their folder path.
QStringList dataOf(const QList<kmo_ctx_entry_t>& entries) {
  QStringList data;
  for (const kmo_ctx_entry_t& e : entries) {
    if (!e.data.isEmpty()) data << e.data;
    data << dataOf(e.children);
  }
  return data;
}

// A null submenu gives an empty string, so an absent submenu shows as a failed comparison with the
// expected id and not as a crash. Deeper levels are not searched.
QString firstData(const kmo_ctx_entry_t* submenu) {
  if (!submenu) return QString();
  for (const kmo_ctx_entry_t& e : submenu->children)
    if (!e.data.isEmpty()) return e.data;
  return QString();
}

// The table over single and batch, feature bit 4, browsing mode, the XMP-off
// mark and the window that asks.
TEST(ContextMenuBuilder, TableOverTargetFeatureModeXmpOffAndWindow) {
  // 0x1 lacks the bit of value 4 and 0x1C (16 + 8 + 4) has it, so the two passes cover both states
  // of bit4.
  for (quint32 features : {0x1u, 0x1Cu}) {
    BuiltMenus built(features);
    const bool bit4 = features & 4;
    // -2 is the file list, -1 the main view and 1 a secondary window. The fields forceSingle and
    // fromSecondary below are derived from this number.
    for (int window : {-2, -1, 1}) {
      for (bool checked : {false, true}) {
        for (int mode : {0, 1, 2, 4}) {
          for (bool xmpOff : {false, true}) {
            SCOPED_TRACE(QStringLiteral("features %1 window %2 checked %3 mode %4 xmpOff %5")
                             .arg(features)
                             .arg(window)
                             .arg(checked)
                             .arg(mode)
                             .arg(xmpOff)
                             .toStdString());
            // A new request for each combination, so that no field set for one case leaks into the
            // next. The window can be shared because the builder is given just the request.
            kmo_context_request_t r = request(built, features);
            r.checked = checked;
            r.checkedCount = checked ? 3 : 0;
            r.xmpOff = xmpOff;
            r.browsingMode = mode;
            r.windowNumber = window;
            r.forceSingle = window != -2;
            r.fromSecondary = window >= 0;
            const kmo_context_menu_t menu = context_menu::build(r);
            // A checked row gives a batch menu only from the file list; elsewhere forceSingle wins
            // over the check mark.
            const bool batch = checked && window == -2;
            // Modes 1 and 2 each set one of the two low bits and take away what would move, rename
            // or delete files; 0 and 4 leave those entries in.
            const bool moves = (mode & 3) == 0;
            ASSERT_TRUE(menu.shown);
            EXPECT_EQ(menu.batch, batch);
            EXPECT_EQ(menu.target, batch ? QString() : kPath);
            EXPECT_EQ(menu.entries.first().text,
                      batch ? QStringLiteral("Process 3 selected files:") : QStringLiteral("IMG_0001.CR2:"));
            EXPECT_EQ(findEntry(menu.entries, QStringLiteral("Open in window")) != nullptr, !batch);

            // The XMP-off mark counts for a single file alone. A batch keeps its XMP entries,
            // since xmpCount is 3 here.
            const bool xmp = batch || !xmpOff;
            const kmo_ctx_entry_t* rotate = findEntry(menu.entries, QStringLiteral("Rotate"));
            // Rotate has one more condition than Rating and Label: it is also left out when a
            // secondary window asks.
            EXPECT_EQ(rotate != nullptr, xmp && window < 0);
            if (rotate) {
              // The id follows the feature bit and not the target: without bit 4 even a single
              // file gets the BatchRotate form.
              EXPECT_EQ(firstData(rotate), bit4 ? "Rotate_90_CCW" : "BatchRotate_90_CCW");
            }
            const kmo_ctx_entry_t* rating = findEntry(menu.entries, QStringLiteral("Rating"));
            ASSERT_EQ(rating != nullptr, xmp);
            const QStringList ids = dataOf(menu.entries);
            if (rating) {
              // Ratings and labels choose differently from Rotate: the Batch_ form needs a batch
              // and a cleared bit 4. With 0x1C a batch therefore still lists XMPNoRating.
              EXPECT_EQ(firstData(rating), (!batch || bit4) ? "XMPNoRating" : "Batch_XMPNoRating");
              EXPECT_EQ(firstData(findEntry(menu.entries, QStringLiteral("Label"))),
                        (!batch || bit4) ? "XMPNoLabel" : "Batch_XMPNoLabel");
              EXPECT_TRUE(ids.contains(batch ? "Batch_XMPIPTCEdit" : "XMPIPTCEdit"));
            }

            const kmo_ctx_entry_t* move = findEntry(menu.entries, QStringLiteral("Move to"));
            EXPECT_EQ(move != nullptr, moves);
            if (move) {
              EXPECT_EQ(firstData(move), bit4 ? "MoveToFolder" : "BatchMoveToFolder");
            }
            // Not tied to the mode: copying leaves the source in place, so this submenu must exist
            // even where "Move to" is gone.
            EXPECT_EQ(firstData(findEntry(menu.entries, QStringLiteral("Copy to"))),
                      bit4 ? "CopyToFolder" : "BatchCopyToFolder");
            EXPECT_EQ(ids.contains("RenameFile"), moves && !batch);
            EXPECT_EQ(ids.contains("BatchRenameFiles"), moves && batch);
            EXPECT_EQ(ids.contains("OpenFileManager"), !batch);
            // The main view reloads its one file through RefreshFile; the file list and the
            // secondary windows get BatchRefreshFile, for one file too.
            EXPECT_EQ(ids.contains("RefreshFile"), window == -1);
            EXPECT_EQ(ids.contains("BatchRefreshFile"), window != -1);
            // With bit 4 a batch still lists Batch_ExternalProg1, although request() marked that
            // very record as not visible.
            EXPECT_EQ(firstData(findEntry(menu.entries, QStringLiteral("Run program"))),
                      batch ? "Batch_ExternalProg1" : "ExternalProg1");
            // The list holds whole ids, so looking for "MoveToSelected" is not satisfied by
            // "BatchMoveToSelected".
            EXPECT_EQ(ids.contains(batch ? "BatchMoveToSelected" : "MoveToSelected"), moves);
            EXPECT_EQ(ids.contains(batch ? "BatchDeleteFiles" : "DeleteFiles"), moves);
            // The snapshot of a complete table has a record for each id the builder asks for, so a
            // warning here means an id that the table does not know.
            EXPECT_TRUE(menu.warnings.isEmpty()) << qPrintable(menu.warnings.join('\n'));
          }
        }
      }
    }
  }
}

TEST(ContextMenuBuilder, OpenInWindowFromASecondaryWindowLeavesItOut) {
  BuiltMenus built(0x1);
  kmo_context_request_t r = request(built, 0x1);
  r.forceSingle = true;
  r.fromSecondary = true;
  // Window numbers start at 0, so 1 is the second window and its own id, Window_Copy1, must be
  // absent below.
  r.windowNumber = 1;
  const kmo_context_menu_t fromSecond = context_menu::build(r);
  const kmo_ctx_entry_t* open = findEntry(fromSecond.entries, QStringLiteral("Open in window"));
  ASSERT_TRUE(open);
  EXPECT_EQ(dataOf(open->children), QStringList({"OpenFile", "Window_Copy0", "Window_Copy2"}));
  // The caption counts from 1 while the id counts from 0: Window_Copy2 reads "Secondary window
  // #3".
  EXPECT_EQ(open->children.at(2).text, QStringLiteral("Secondary window #3"));
  // The grid removes the whole submenu even though three windows are still there; it is switched
  // off again so that the next check tests the window count alone.
  r.gridShown = true;
  EXPECT_FALSE(findEntry(context_menu::build(r).entries, QStringLiteral("Open in window")));
  r.gridShown = false;
  r.secondaryWindows = 0;
  EXPECT_FALSE(findEntry(context_menu::build(r).entries, QStringLiteral("Open in window")));
}

TEST(ContextMenuBuilder, XmpSectionsFollowConflictsWritabilityAndRotationWithoutXmp) {
  BuiltMenus built(0x1);
  kmo_context_request_t r = request(built, 0x1);
  r.checked = true;
  r.checkedCount = 2;
  // A batch in which files share a sidecar gets no XMP commands. A disabled heading takes their
  // place at index 2, after the title and the first separator.
  r.xmpDoubles = true;
  kmo_context_menu_t menu = context_menu::build(r);
  EXPECT_EQ(menu.entries.at(2).text, built.action("XMPActionsHeader")->text());
  EXPECT_FALSE(menu.entries.at(2).enabled);
  for (const char* title : {"Rotate", "Rating", "Label"})
    EXPECT_FALSE(findEntry(menu.entries, title)) << title;

  r.xmpDoubles = false;
  // The conflict is gone, but with no XMP file among the checked ones Rotate stays away.
  r.xmpCount = 0;
  EXPECT_FALSE(findEntry(context_menu::build(r).entries, QStringLiteral("Rotate")));

  r.checked = false;
  r.xmpWritable = false;
  // Back to a single file that cannot write XMP: rotation returns because it is allowed without
  // XMP and the image is in the main view, while Rating still needs a writable file.
  r.allowRotationWOXMP = 1;
  r.imageInMainView = true;
  menu = context_menu::build(r);
  EXPECT_TRUE(findEntry(menu.entries, QStringLiteral("Rotate")));
  EXPECT_FALSE(findEntry(menu.entries, QStringLiteral("Rating")));
  // Taking away just the main view image drops Rotate again, so the permission alone is not
  // enough.
  r.imageInMainView = false;
  EXPECT_FALSE(findEntry(context_menu::build(r).entries, QStringLiteral("Rotate")));

  // The reject rating is offered only with its button; rating, label and
  // rotate entries are enabled even when their actions are not.
  r.xmpWritable = true;
  // Disabled in the request's record, yet the loop below expects the entry to be enabled like its
  // neighbours.
  r.actions[QStringLiteral("XmpRating3")].enabled = false;
  menu = context_menu::build(r);
  const kmo_ctx_entry_t* rating = findEntry(menu.entries, QStringLiteral("Rating"));
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->children.first().data, QStringLiteral("XMPNoRating"));
  for (const kmo_ctx_entry_t& e : rating->children) EXPECT_TRUE(e.enabled) << qPrintable(e.data);
  // The reject entry is placed ahead of XMPNoRating, so it becomes the first child.
  r.showXMPReject = 1;
  EXPECT_EQ(findEntry(context_menu::build(r).entries, QStringLiteral("Rating"))->children.first().data,
            QStringLiteral("XMPRReject"));
}

TEST(ContextMenuBuilder, FavouritesMissingIdsAndDisabledDestinations) {
  BuiltMenus built(0x1);
  kmo_context_request_t r = request(built, 0x1);
  r.favourites = QStringList({QStringLiteral("/fav/one"), QStringLiteral("/fav/two")});
  // Two ways for an entry to be left out: a disabled action goes silently, while an id removed
  // from the records also leaves a warning. That is why exactly one warning is expected below.
  r.actions[QStringLiteral("BatchCopyToFolder")].enabled = false;
  r.actions.remove(QStringLiteral("BatchCopyToSubFolder"));
  const kmo_context_menu_t menu = context_menu::build(r);
  const kmo_ctx_entry_t* copy = findEntry(menu.entries, QStringLiteral("Copy to"));
  ASSERT_TRUE(copy);
  EXPECT_FALSE(dataOf(copy->children).contains("BatchCopyToFolder"));
  // The heading above the favourites is an entry of its own, disabled so that it cannot be picked.
  const kmo_ctx_entry_t* label = findEntry(copy->children, QStringLiteral("Favorite folders"));
  ASSERT_TRUE(label);
  EXPECT_FALSE(label->enabled);
  // A favourite's data is just the folder path, the same in both submenus, so this mark is what
  // tells a copy from a move.
  EXPECT_EQ(copy->children.last().favourite, kmo_ctx_favourite::Copy);
  EXPECT_EQ(copy->children.last().data, QStringLiteral("/fav/two"));
  EXPECT_EQ(findEntry(menu.entries, QStringLiteral("Move to"))->children.last().favourite,
            kmo_ctx_favourite::Move);
  EXPECT_EQ(menu.warnings,
            QStringList({"Context menu builder: No BatchCopyToSubFolder in keyact.action_map"}));

  // Without favourites their heading goes as well.
  r.favourites.clear();
  EXPECT_FALSE(findEntry(findEntry(context_menu::build(r).entries, QStringLiteral("Copy to"))->children,
                         QStringLiteral("Favorite folders")));
}

// A program that cannot start now is left out of a batch menu's programs
// (with or without the single-file keys acting as batch), while a single
// file's menu lists it as it stands.
TEST(ContextMenuBuilder, ABatchMenuListsOnlyTheProgramsThatCanStart) {
  for (quint32 features : {0x1u, 0x1Cu}) {
    SCOPED_TRACE(features);
    BuiltMenus built(features);
    for (bool checked : {false, true}) {
      SCOPED_TRACE(checked);
      kmo_context_request_t r = request(built, features);
      r.checked = checked;
      r.checkedCount = checked ? 3 : 0;
      // Both forms are disabled, so it does not matter which of the two the builder looks at.
      for (const char* id : {"ExternalProg1", "Batch_ExternalProg1"})
        r.actions[QString::fromLatin1(id)].enabled = false;
      const kmo_context_menu_t menu = context_menu::build(r);
      const kmo_ctx_entry_t* programs = findEntry(menu.entries, QStringLiteral("Run program"));
      // The submenu itself must remain even when none of its programs can start.
      ASSERT_TRUE(programs);
      const QStringList ids = dataOf(programs->children);
      EXPECT_EQ(ids.contains("ExternalProg1") || ids.contains("Batch_ExternalProg1"), !checked)
          << qPrintable(ids.join(QLatin1Char(' ')));
    }
  }
}

TEST(ContextMenuBuilder, DescribeWritesOneLinePerEntry) {
  BuiltMenus built(0x1);
  kmo_context_request_t r = request(built, 0x1);
  r.favourites = QStringList({QStringLiteral("/fav")});
  const QStringList lines = context_menu::describe(context_menu::build(r));
  EXPECT_EQ(lines.first(), QStringLiteral("\"IMG_0001.CR2:\" disabled"));
  EXPECT_EQ(lines.at(1), QStringLiteral("----"));
  EXPECT_TRUE(lines.contains(QStringLiteral("> \"Copy to\"")));
  // Two spaces show one level of nesting, the brackets hold the entry's data and the closing words
  // its favourite kind.
  EXPECT_TRUE(lines.contains(QStringLiteral("  \"/fav\" [/fav] (copy favourite)")));
  EXPECT_EQ(lines.last(), QStringLiteral("\"Move to _Rejected\" [DeleteFiles]"));
}

// The popup: every registry action that was enabled is disabled while it is
// open and enabled again after, with or without a choice.
TEST(ContextMenuRun, RegistryIsSuspendedWhileOpenAndRestoredAfter) {
  BuiltMenus built(0x1);
  // One action off and one on before the popup opens: a restore that simply enabled everything
  // would be caught by UndoFileOp.
  built.action("UndoFileOp")->setEnabled(false);
  built.action("NextFile")->setEnabled(true);
  // Taken before the first run, and compared after both runs, so a state lost in the first pass
  // also shows in the second.
  QHash<QString, bool> before;
  for (auto it = built.keyact.action_map.cbegin(); it != built.keyact.action_map.cend(); ++it)
    if (it.value()) before.insert(it.key(), it.value()->isEnabled());

  kmo_context_request_t r = request(built, 0x1);
  r.favourites = QStringList({QStringLiteral("/fav")});
  const kmo_context_menu_t menu = context_menu::build(r);
  for (const QString& pick : {QStringLiteral("/fav"), QString()}) {
    bool allDisabled = true;
    // The callback takes the place of showing the popup: it gets the finished menu and returns the
    // picked action, or nullptr for a popup closed without a choice.
    const kmo_context_choice_t choice = context_menu::run(
        built.keyact, menu, QString(), QPoint(), [&](QMenu& popup, const QPoint&) -> QAction* {
          // Has to be looked at in here, since the registry is suspended only for the time the
          // popup is open.
          for (QAction* action : built.keyact.action_map)
            if (action && action->isEnabled()) allDisabled = false;
          if (pick.isEmpty()) return nullptr;  // closed without a choice
          // "/fav" appears under "Move to" as well, so the search is limited to "Copy to";
          // otherwise the reported action would be the move.
          for (QAction* entry : popup.actions())
            if (QMenu* sub = entry->menu(); sub && entry->text() == QLatin1String("Copy to"))
              for (QAction* inner : sub->actions())
                if (inner->data().toString() == pick) return inner;
          return nullptr;
        });
    EXPECT_TRUE(allDisabled);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      EXPECT_EQ(built.keyact.action_map.value(it.key())->isEnabled(), it.value()) << qPrintable(it.key());
    EXPECT_EQ(choice.chosen, !pick.isEmpty());
    if (choice.chosen) {
      EXPECT_EQ(choice.action, QStringLiteral("CopyToFavoriteFolder"));
      EXPECT_EQ(choice.file, kPath);
      EXPECT_EQ(choice.extra, QStringLiteral("/fav"));
    }
  }
}

// The popup holds the entries in order: a separator, a submenu as one entry
// of its own that holds its children (nothing else beside it), and the
// entries with their state, command and favourite kind.
TEST(ContextMenuRun, ThePopupHoldsEachEntryOnceAndASubmenuItsChildren) {
  // Makes a plain entry; enabled and without a favourite mark unless told otherwise.
  auto entry = [](const char* text, const char* data, bool enabled = true,
                  kmo_ctx_favourite favourite = kmo_ctx_favourite::None) {
    kmo_ctx_entry_t e;
    e.text = QLatin1String(text);
    e.data = QLatin1String(data);
    e.enabled = enabled;
    e.favourite = favourite;
    return e;
  };
  kmo_ctx_entry_t separator;
  separator.kind = kmo_ctx_kind::Separator;
  kmo_ctx_entry_t submenu;
  submenu.kind = kmo_ctx_kind::Submenu;
  submenu.text = QStringLiteral("Move to");
  // One favourite and one heading: the heading's empty data must not turn into a command on its
  // action.
  submenu.children = {entry("/fav", "/fav", true, kmo_ctx_favourite::Move), entry("Header", "", false)};
  kmo_context_menu_t menu;
  menu.target = QStringLiteral("/photos/a.cr2");
  menu.entries = {entry("Open", "OpenFile"), separator, submenu, entry("Copy", "CopyFile", false)};

  const std::unique_ptr<QMenu> popup = context_menu::makeMenu(menu, QStringLiteral("QMenu { color: red; }"));
  EXPECT_EQ(popup->styleSheet(), QStringLiteral("QMenu { color: red; }"));
  const QList<QAction*> top = popup->actions();
  // Four entries in, four actions out: the submenu's children must not appear at this level too.
  // The checks below index this list, hence the assertion.
  ASSERT_EQ(top.size(), 4);
  EXPECT_EQ(top[0]->text(), QStringLiteral("Open"));
  EXPECT_EQ(top[0]->data().toString(), QStringLiteral("OpenFile"));
  EXPECT_TRUE(top[0]->isEnabled());
  EXPECT_TRUE(top[1]->isSeparator());
  ASSERT_NE(top[2]->menu(), nullptr);
  EXPECT_EQ(top[2]->text(), QStringLiteral("Move to"));
  // The action that opens the submenu carries no data, so it has no command to report.
  EXPECT_FALSE(top[2]->data().isValid());
  EXPECT_EQ(top[3]->text(), QStringLiteral("Copy"));
  EXPECT_FALSE(top[3]->isEnabled());
  const QList<QAction*> inner = top[2]->menu()->actions();
  ASSERT_EQ(inner.size(), 2);
  EXPECT_FALSE(inner[1]->isEnabled());
  EXPECT_FALSE(inner[1]->data().isValid()) << "a header carries no command";

  // The mark Move on the entry becomes the action id, and the entry's data, the folder, moves to
  // the extra. An unmarked entry such as "Open" reports its data as the action and leaves the
  // extra empty.
  const kmo_context_choice_t moved = context_menu::choiceOf(inner[0], menu.target);
  EXPECT_TRUE(moved.chosen);
  EXPECT_EQ(moved.action, QStringLiteral("MoveToFavoriteFolder"));
  EXPECT_EQ(moved.extra, QStringLiteral("/fav"));
  EXPECT_EQ(moved.file, menu.target);
  const kmo_context_choice_t opened = context_menu::choiceOf(top[0], menu.target);
  EXPECT_EQ(opened.action, QStringLiteral("OpenFile"));
  EXPECT_TRUE(opened.extra.isEmpty());
  EXPECT_FALSE(context_menu::choiceOf(nullptr, menu.target).chosen);
  EXPECT_TRUE(context_menu::makeMenu(menu, QString())->styleSheet().isEmpty());
}

TEST(ContextMenuRun, EntriesReportTheirIdAndHeadersCannotBeChosen) {
  BuiltMenus built(0x1);
  kmo_context_request_t r = request(built, 0x1);
  r.checked = true;
  // A batch has an empty target, so the choice below reports no file; its operation works on the
  // checked files.
  r.checkedCount = 4;
  const kmo_context_menu_t menu = context_menu::build(r);
  std::unique_ptr<QMenu> popup = context_menu::makeMenu(menu, QStringLiteral("QMenu { margin: 1px; }"));
  EXPECT_EQ(popup->styleSheet(), QStringLiteral("QMenu { margin: 1px; }"));
  EXPECT_FALSE(popup->actions().first()->isEnabled());
  QAction* reject = popup->actions().last();
  const kmo_context_choice_t choice = context_menu::choiceOf(reject, menu.target);
  EXPECT_EQ(choice.action, QStringLiteral("BatchDeleteFiles"));
  EXPECT_TRUE(choice.file.isEmpty());
  EXPECT_TRUE(choice.extra.isEmpty());

  // A favourite folder's entry reports the move or the copy, its folder as
  // the extra; nothing chosen reports nothing.
  const struct {
    // The number that an action's "favourite" property holds: 1 for a move, 2 for a copy. The row
    // with 0 expects the path itself as the action, because an unmarked entry's data is taken for
    // a command id.
    int favourite;
    const char* action;
    const char* extra;
  } favourites[] = {
      {1, "MoveToFavoriteFolder", "/photos/best"},
      {2, "CopyToFavoriteFolder", "/photos/best"},
      {0, "/photos/best", ""},
  };
  for (const auto& f : favourites) {
    SCOPED_TRACE(f.favourite);
    QAction entry(QStringLiteral("best"));
    entry.setData(QStringLiteral("/photos/best"));
    // For 0 the property is not set at all, so that row covers an action without it and not one
    // that holds a zero.
    if (f.favourite) entry.setProperty("favourite", f.favourite);
    const kmo_context_choice_t chosen = context_menu::choiceOf(&entry, QStringLiteral("/photos/a.cr2"));
    EXPECT_TRUE(chosen.chosen);
    EXPECT_EQ(chosen.action, QLatin1String(f.action));
    EXPECT_EQ(chosen.extra, QLatin1String(f.extra));
    EXPECT_EQ(chosen.file, QStringLiteral("/photos/a.cr2"));
  }
  EXPECT_FALSE(context_menu::choiceOf(nullptr, QStringLiteral("/photos/a.cr2")).chosen);
}

// Records every call as one line, the file operations' with the others.
class RecordingPort : public kmo_context_menu_port, public kmo_file_ops_menu_port {
 public:
  QStringList calls;
  // Gives the dispatcher three windows, so Window_Copy0 to Window_Copy2 are accepted; the test of
  // failing rows lowers it to 2.
  int secondary = 3;
  QSet<QString> hidden;
  QSet<QString> disabled;

  // An id outside the registry is neither visible nor enabled, whatever the two sets contain.
  bool actionVisible(const QString& id) override { return known(id) && !hidden.contains(id); }
  bool actionEnabled(const QString& id) override { return known(id) && !disabled.contains(id); }
  // The folder is made from the id asked for, so a recorded line shows which action's data became
  // the destination.
  QString actionData(const QString& id) override { return QStringLiteral("/recent/") + id; }
  int secondaryWindowCount() override { return secondary; }
  // Returns the port itself, so calls through either interface land in one list, in the order they
  // were made.
  kmo_file_ops_menu_port& fileOps() override { return *this; }

  // Destination folder first, then the file. An empty file leaves the bar at the end of the line,
  // as in "copySame /fav|".
  void moveFilesBatchSameFolder(const kmo_filelist_t& l, const QString& d, const QString& f) override {
    add("moveSame", l, d + "|" + f);
  }
  void copyFilesBatchSameFolder(const kmo_filelist_t& l, const QString& d, const QString& f) override {
    add("copySame", l, d + "|" + f);
  }
  void moveFilesBatchSelectFolder(const kmo_filelist_t& l, const QString& f) override {
    add("moveSelect", l, f);
  }
  void copyFilesBatchSelectFolder(const kmo_filelist_t& l, const QString& f) override {
    add("copySelect", l, f);
  }
  void moveFilesBatchSubFolder(const kmo_filelist_t& l, const QString& f) override { add("moveSub", l, f); }
  void copyFilesBatchSubFolder(const kmo_filelist_t& l, const QString& f) override { add("copySub", l, f); }
  void openFileInFileManager(const QString& f) override { calls << "reveal " + f; }
  void showPreferencesEP() override { calls << "prefsEP"; }
  // The step is written before the file. Rotations pass degrees such as -90 or 180, and the flips
  // pass 1 and -1 through the same argument.
  void batchRotate(const kmo_filelist_t& l, int step, const QString& f) override {
    add("rotate", l, QString::number(step) + "|" + f);
  }
  void batchRatingLabel(const kmo_filelist_t& l, int rating, int label, bool relative,
                        const QString& f) override {
    add("ratingLabel", l, QStringLiteral("%1|%2|%3|%4").arg(rating).arg(label).arg(relative).arg(f));
  }
  // The two flags are written as 0 or 1 ahead of the id, so a run that mixes up single and batch
  // shows in the line.
  void runExternalProgramGeneric(const kmo_filelist_t& l, bool batch, bool check, const QString& id,
                                 const QString& f) override {
    add("run", l, QStringLiteral("%1|%2|%3|%4").arg(batch).arg(check).arg(id, f));
  }
  void batchEditIPTCDispatcher(const kmo_filelist_t& l, const QString& f) override { add("iptcBatch", l, f); }
  void editIPTC(int focus, const QString& f) override {
    calls << QStringLiteral("iptc %1|%2").arg(focus).arg(f);
  }
  // The overloads without arguments are recorded with empty brackets, which keeps them apart from
  // the ones that take a list and a file.
  void batchDeleteFiles() override { calls << "delete()"; }
  void batchDeleteFiles(const kmo_filelist_t& l, const QString& f) override { add("delete", l, f); }
  void batchUnDeleteFiles() override { calls << "undelete()"; }
  void batchUnDeleteFiles(const kmo_filelist_t& l, const QString& f) override { add("undelete", l, f); }
  void batchRenameFiles() override { calls << "rename()"; }
  void batchRenameFiles(const kmo_filelist_t& l, const QString& f) override { add("rename", l, f); }
  void batchMoveCurrentToSelected() override { calls << "selected()"; }
  void batchMoveCurrentToSelected(const kmo_filelist_t& l, const QString& f) override {
    add("selected", l, f);
  }
  void openPlain(const QString& f) override { calls << QStringLiteral("openPlain %1").arg(f); }
  void reloadCurrentFile() override { calls << "reload()"; }
  void reloadCurrentFilesBatch(const kmo_filelist_t& l, const QString& f) override {
    add("reloadBatch", l, f);
  }
  void openDroppedFile2(const QString& f, int window) override {
    calls << QStringLiteral("open2 %1|%2").arg(f).arg(window);
  }

 private:
  static bool known(const QString& id) { return !id.endsWith(QLatin1String("9")); }  // slot 9 is unmapped
  void add(const char* name, const kmo_filelist_t& list, const QString& rest) {
    // Every operation gets an empty list: the file alone decides its targets.
    calls << QString::fromLatin1(name) + (list.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" LIST ")) +
                 rest;
  }
};

// One case for the dispatcher: the chosen id, the file and the extra passed with it, and the one
// line that RecordingPort should then hold.
struct DispatchRow {
  const char* action;
  const char* file;
  const char* extra;
  const char* call;  // empty: nothing happens
};

TEST(ContextMenuDispatch, EveryRowReachesItsOperation) {
  // In the ratingLabel rows -2 fills the value that is not being set: ratings pass it as the
  // label, labels as the rating. The third number is 1 for the plus and minus commands, whose
  // rating is a change and not a value. Some batch ids are given a file on purpose:
  // BatchDeleteFiles and Batch_ExternalProg2 must drop it, while BatchRefreshFile hands it on.
  const DispatchRow rows[] = {
      {"MoveToFavoriteFolder", "/f/a.nef", "/fav", "moveSame /fav|/f/a.nef"},
      {"CopyToFavoriteFolder", "", "/fav", "copySame /fav|"},
      {"OpenFileManager", "/f/a.nef", "", "reveal /f/a.nef"},
      {"ExternalCustomize", "", "", "prefsEP"},
      {"ExternalBatchCustomize", "", "", "prefsEP"},
      {"Rotate_90_CCW", "/f/a.nef", "", "rotate -90|/f/a.nef"},
      {"BatchRotate_90_CW", "", "", "rotate 90|"},
      {"Rotate_180", "/f/a.nef", "", "rotate 180|/f/a.nef"},
      {"BatchFlipHorizontal", "", "", "rotate 1|"},
      {"FlipVertical", "/f/a.nef", "", "rotate -1|/f/a.nef"},
      {"XMPNoRating", "/f/a.nef", "", "ratingLabel 0|-2|0|/f/a.nef"},
      {"Batch_XMPRReject", "", "", "ratingLabel -1|-2|0|"},
      {"XmpRating3", "/f/a.nef", "", "ratingLabel 3|-2|0|/f/a.nef"},
      {"Batch_XmpRating3", "", "", "ratingLabel 3|-2|0|"},
      {"Batch_XmpRating5", "", "", "ratingLabel 5|-2|0|"},
      {"XmpRating1", "/f/a.nef", "", "ratingLabel 1|-2|0|/f/a.nef"},
      {"XmpRatingMinus", "/f/a.nef", "", "ratingLabel -1|-2|1|/f/a.nef"},
      {"Batch_XmpRatingPlus", "", "", "ratingLabel 1|-2|1|"},
      {"XMPNoLabel", "/f/a.nef", "", "ratingLabel -2|0|0|/f/a.nef"},
      {"XMPLabelSelect", "/f/a.nef", "", "ratingLabel -2|1|0|/f/a.nef"},
      {"Batch_XMPLabelSecond", "", "", "ratingLabel -2|2|0|"},
      {"XMPLabelApproved", "/f/a.nef", "", "ratingLabel -2|3|0|/f/a.nef"},
      {"Batch_XMPLabelReview", "", "", "ratingLabel -2|4|0|"},
      {"XMPLabelToDo", "/f/a.nef", "", "ratingLabel -2|5|0|/f/a.nef"},
      {"BatchMoveToFolder", "", "", "moveSelect "},
      {"MoveToSameFolder3", "/f/a.nef", "", "moveSame /recent/MoveToSameFolder3|/f/a.nef"},
      {"BatchMoveToSameFolder", "", "", "moveSame /recent/BatchMoveToSameFolder|"},
      {"CopyToSubFolder", "/f/a.nef", "", "copySub /f/a.nef"},
      {"BatchMoveToSubFolder", "", "", "moveSub "},
      {"CopyToFolder", "/f/a.nef", "", "copySelect /f/a.nef"},
      {"BatchCopyToSameFolder5", "", "", "copySame /recent/BatchCopyToSameFolder5|"},
      {"ExternalProg2", "/f/a.nef", "", "run 0|0|ExternalProg2|/f/a.nef"},
      {"Batch_ExternalProg2", "/f/a.nef", "", "run 1|1|Batch_ExternalProg2|"},
      {"Batch_XMPIPTCEdit", "", "", "iptcBatch "},
      {"XMPIPTCEdit", "/f/a.nef", "", "iptc 0|/f/a.nef"},
      {"BatchDeleteFiles", "/f/a.nef", "", "delete()"},
      {"DeleteFiles", "/f/a.nef", "", "delete /f/a.nef"},
      {"BatchUnDeleteFiles", "", "", "undelete()"},
      {"UnDeleteFiles", "/f/a.nef", "", "undelete /f/a.nef"},
      {"BatchRenameFiles", "", "", "rename()"},
      {"RenameFile", "/f/a.nef", "", "rename /f/a.nef"},
      {"BatchMoveToSelected", "", "", "selected()"},
      {"MoveToSelected", "/f/a.nef", "", "selected /f/a.nef"},
      {"OpenFile", "/f/a.nef", "", "openPlain /f/a.nef"},
      {"RefreshFile", "/f/a.nef", "", "reload()"},
      {"BatchRefreshFile", "/f/a.nef", "", "reloadBatch /f/a.nef"},
      {"Window_Copy0", "/f/a.nef", "", "open2 /f/a.nef|0"},
      {"Window_Copy1", "/f/a.nef", "", "open2 /f/a.nef|1"},
      {"Window_Copy2", "/f/a.nef", "", "open2 /f/a.nef|2"},
  };
  for (const DispatchRow& row : rows) {
    // A new port for each row, so that its list holds the calls of this row alone.
    RecordingPort port;
    context_menu::dispatch(port, QString::fromLatin1(row.action), QString::fromLatin1(row.file),
                           QString::fromLatin1(row.extra));
    // Compares the whole list, so an id that reaches two operations fails just like one that
    // reaches the wrong one.
    EXPECT_EQ(port.calls, QStringList({QString::fromLatin1(row.call)})) << row.action;
  }
}

TEST(ContextMenuDispatch, RowsWhoseConditionFailsDoNothing) {
  // The rows cover an empty file or extra, an action that cannot run, and an id that matches no
  // command. Several ids, such as OpenFile and RenameFile, succeed in the test above with a file,
  // so here the empty file is what stops them.
  const DispatchRow rows[] = {
      {"MoveToFavoriteFolder", "/f/a.nef", "", ""},
      {"CopyToFavoriteFolder", "", "", ""},
      {"ExternalProg2", "", "", ""},          // no file
      {"ExternalProg9", "/f/a.nef", "", ""},  // not in the registry
      {"ExternalProg3", "/f/a.nef", "", ""},  // hidden
      {"Batch_ExternalProg4", "", "", ""},    // disabled
      {"Batch_ExternalProg9", "", "", ""},    // not in the registry
      {"DeleteFiles", "", "", ""},
      {"UnDeleteFiles", "", "", ""},
      {"RenameFile", "", "", ""},
      {"MoveToSelected", "", "", ""},
      {"OpenFile", "", "", ""},
      {"Window_Copy0", "", "", ""},
      {"Window_Copy2", "/f/a.nef", "", ""},  // two windows open
      {"", "/f/a.nef", "", ""},
      {"xmprating3", "/f/a.nef", "", ""},  // ids compare with case
      {"Window_Copy3", "/f/a.nef", "", ""},
      {"XmpRating6", "/f/a.nef", "", ""},
  };
  for (const DispatchRow& row : rows) {
    RecordingPort port;
    // Two windows have the numbers 0 and 1, so Window_Copy2 is just out of range. Window_Copy0
    // fails for its empty file instead.
    port.secondary = 2;
    // The single form is tested by hiding its action and the batch form by disabling it, as the
    // two lists of programs do not fail in the same way.
    port.hidden = {QStringLiteral("ExternalProg3")};
    port.disabled = {QStringLiteral("Batch_ExternalProg4")};
    context_menu::dispatch(port, QString::fromLatin1(row.action), QString::fromLatin1(row.file),
                           QString::fromLatin1(row.extra));
    EXPECT_TRUE(port.calls.isEmpty()) << row.action << ": " << qPrintable(port.calls.join(", "));
  }
}

// The whole menu of a spread of requests, every entry's text, id, enabled
// state and favourite mark, against golden/context_menus.txt: a changed
// text, a dropped entry or a condition turned round shows as the line that
// moved. KMO_UPDATE_LAYOUT_GOLDEN=1 writes the file again.
TEST(ContextMenuBuilder, MenusOfASpreadOfRequestsMatchTheKeptFile) {
  struct variant_t {
    const char* name;
    quint32 features;
    // May be empty, for a variant that uses the request as it is; the loop checks before calling
    // it.
    std::function<void(kmo_context_request_t&)> edit;
  };
  // Shared by the variants that need checked files. Some of them call it first and then change one
  // more field.
  const auto batch = [](kmo_context_request_t& r) {
    r.checked = true;
    r.checkedCount = 3;
  };
  // The names and their order become the headings of the kept file, so renaming or moving a
  // variant changes the file even when the menus stay the same.
  const variant_t variants[] = {
      {"single", 0x1, nullptr},
      {"batch", 0x1, batch},
      {"single, keys as batch", 0x1C, nullptr},
      {"batch, keys as batch", 0x1C, batch},
      {"subfolders", 0x1, [](kmo_context_request_t& r) { r.browsingMode = 1; }},
      {"file list, batch", 0x1, [&](kmo_context_request_t& r) {
         batch(r);
         r.browsingMode = 2;
       }},
      {"main view", 0x1, [](kmo_context_request_t& r) {
         // These fields belong together: a window number of -1 with forceSingle left off would not
         // describe a request from the main view.
         r.windowNumber = -1;
         r.forceSingle = true;
         r.imageInMainView = true;
       }},
      {"secondary window", 0x1, [](kmo_context_request_t& r) {
         r.windowNumber = 1;
         r.forceSingle = true;
         r.fromSecondary = true;
       }},
      {"xmp off", 0x1, [](kmo_context_request_t& r) { r.xmpOff = true; }},
      {"xmp not writable, rotation allowed", 0x1, [](kmo_context_request_t& r) {
         r.xmpWritable = false;
         r.allowRotationWOXMP = 1;
         r.imageInMainView = true;
       }},
      {"batch with xmp doubles", 0x1, [&](kmo_context_request_t& r) {
         batch(r);
         r.xmpDoubles = true;
       }},
      {"favourites, reject button, undelete", 0x1, [](kmo_context_request_t& r) {
         r.favourites = QStringList({QStringLiteral("/fav/one"), QStringLiteral("/fav/two")});
         r.showXMPReject = 1;
         r.undeleteEnabled = true;
       }},
      {"own trash, no selected subfolder, grid, no windows", 0x1, [](kmo_context_request_t& r) {
         // The trash folder now differs from the rejected folder, which request() gives the same
         // name.
         r.trashFolderName = QStringLiteral("_Trash");
         r.selectedSubfolderName.clear();
         r.gridShown = true;
         r.secondaryWindows = 0;
         r.mainViewVisible = false;
       }},
      {"disabled and missing actions", 0x1, [](kmo_context_request_t& r) {
         // Different ways to lose an entry side by side: a disabled action, an invisible one, and
         // an id absent from the records, which also leaves a warning line.
         r.actions[QStringLiteral("CopyToFolder")].enabled = false;
         r.actions[QStringLiteral("RenameFile")].enabled = false;
         r.actions[QStringLiteral("OpenFileManager")].visible = false;
         r.actions.remove(QStringLiteral("MoveToSubFolder"));
         // A program slot shown but without a name is left out.
         kmo_ctx_action_t& unnamed = r.actions[QStringLiteral("ExternalProg2")];
         // Shown and enabled, so the empty text is the one reason left for dropping it. Slot 3
         // gets the same state with a name, for contrast.
         unnamed.visible = unnamed.enabled = true;
         unnamed.text.clear();
         kmo_ctx_action_t& named = r.actions[QStringLiteral("ExternalProg3")];
         named.visible = named.enabled = true;
         named.text = QStringLiteral("Editor");
       }},
  };
  QStringList lines;
  for (const variant_t& v : variants) {
    // Built again for each variant, because the action table depends on its feature bits.
    BuiltMenus built(v.features);
    kmo_context_request_t r = request(built, v.features);
    if (v.edit) v.edit(r);
    const kmo_context_menu_t menu = context_menu::build(r);
    // The heading also records whether the menu is shown, whether it is a batch and its target,
    // none of which the entry lines below tell.
    lines << QStringLiteral("== %1: shown %2 batch %3 target %4")
                 .arg(QLatin1String(v.name))
                 .arg(menu.shown)
                 .arg(menu.batch)
                 .arg(menu.target);
    lines << context_menu::describe(menu);
    // Kept with the entries, so an id that drops out of the registry shows in the file too.
    for (const QString& warning : menu.warnings) lines << "warning: " + warning;
  }
  const QString made = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  // The folder is one level above the layouts folder, where the action table's file lives.
  kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR "/.."), QStringLiteral("context_menus"));
}

}  // namespace
