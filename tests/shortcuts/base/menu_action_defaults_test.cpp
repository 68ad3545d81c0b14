/*
 * Checks the built-in table of actions: unique ids, valid default triggers, known flags, groups,
 * menu places and help chapters, and the title lists that the places and chapters point into.
 * Small helpers find rows, pick ids in table order or count the values of a column, so a failure
 * names the rows or values concerned. Some tests fix rules that rows must follow, while others pin
 * exact counts and id lists, which have to be updated together with an intended change to the
 * table. One test also compares the default keys with a list of keys that Linux desktops reserve.
 */
#include "shortcuts/base/menu_action_defaults.h"

#include <QChar>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include "shortcuts/base/kmo_shortcuts.h"
#include "shortcuts/base/kmo_user_event.h"

namespace {

QString idOf(const menuActionDefaults_t& row) { return QString::fromLatin1(row.actionId); }

// Searches in table order and returns nullptr for an unknown id. Callers here use the result
// without a check, so they may pass only ids that the table holds.
const menuActionDefaults_t* findRow(const char* id) {
  for (int i = 0; i < actionTableSize; ++i)
    if (qstrcmp(menuActionDefaults[i].actionId, id) == 0) return &menuActionDefaults[i];
  return nullptr;
}

// Leaves out the empty slots, so an index into the result is the position among the keys present
// and not the slot in the row.
QStringList defaultKeys(const menuActionDefaults_t& row) {
  QStringList keys;
  for (const char* key : row.defaultKeys)
    if (key) keys.append(QString::fromLatin1(key));
  return keys;
}

// The ids of the rows for which `pick` holds, in table order.
template <typename Pick>
QStringList idsWhere(Pick pick) {
  QStringList ids;
  for (int i = 0; i < actionTableSize; ++i)
    if (pick(menuActionDefaults[i])) ids.append(idOf(menuActionDefaults[i]));
  return ids;
}

// A submenu's place combines two list positions: place / 100 - 1 in the top menu titles and place
// % 100 in the second menu titles. For 313 these are 2 and 13.
struct submenu_t {
  qint32 place;
  const char* firstRow;
};

// Every submenu with the row that creates it.
constexpr submenu_t submenus[] = {
    {100, "RecentFiles"},         {117, "FirstFile"},           {101, "OpenFolder"},
    {112, "FilterFolderGroup"},   {114, "FolderFilterToggle"},  {116, "RefreshFile"},
    {103, "MoveToFolder"},        {104, "CopyToFolder"},        {102, "ExternalProg1"},
    {118, "KeyboardShortcuts"},   {219, "ZoomIn"},              {220, "Show_RGBFullcolor"},
    {221, "OverlayOff"},          {205, "FocusPeak"},           {313, "ExposurePlus"},
    {406, "BatchRotate_90_CCW"},  {407, "Batch_XMPRReject"},    {408, "Batch_XMPNoLabel"},
    {409, "BatchMoveToFolder"},   {410, "BatchCopyToFolder"},   {411, "Batch_ExternalProg1"},
    {522, "Window_Layout1"},      {523, "Window_Copy0"},        {524, "Window_CopyGoNext0"},
    {525, "Window_CopyFrom0"},    {526, "Window_Swap0"},        {527, "Window_CopySettings0"},
    {528, "Window_ClearWindow0"}, {615, "WindowFocusToFolders"},
};

}  // namespace

TEST(MenuActionDefaults, HoldsTwoHundredSeventyRowsWithUniqueIds) {
  // Asserted, since the last check of this test reads row 269.
  ASSERT_EQ(actionTableSize, 270);
  QSet<QString> ids;
  for (int i = 0; i < actionTableSize; ++i) ids.insert(idOf(menuActionDefaults[i]));
  // The set merges equal ids, so two rows sharing one id would give a size below the row count.
  EXPECT_EQ(ids.size(), 270);
  EXPECT_EQ(idOf(menuActionDefaults[0]), QStringLiteral("OpenFile"));
  EXPECT_EQ(idOf(menuActionDefaults[269]), QStringLiteral("DebugLogFile"));
}

TEST(MenuActionDefaults, OnlyPreferencesAndExitHaveAFixedFirstTrigger) {
  EXPECT_EQ(idsWhere([](const menuActionDefaults_t& r) { return r.fixedKeysMask != 0; }),
            (QStringList{QStringLiteral("Preferences"), QStringLiteral("ExitProgram")}));
  // The mask has one bit per trigger position, and 1 is the bit of the first. Further triggers of
  // these two actions stay free to change.
  EXPECT_EQ(findRow("Preferences")->fixedKeysMask, 1u);
  EXPECT_EQ(defaultKeys(*findRow("Preferences")), QStringList{QStringLiteral("Ctrl+,")});
  EXPECT_EQ(findRow("ExitProgram")->fixedKeysMask, 1u);
  EXPECT_EQ(defaultKeys(*findRow("ExitProgram")), QStringList{QStringLiteral("Ctrl+Q")});
}

TEST(MenuActionDefaults, MouseOnlyRowsMakeNoActionAndHaveOnlyMouseDefaults) {
  const QStringList mouseOnly = idsWhere([](const menuActionDefaults_t& r) { return r.flags & MouseOnlyAction; });
  // idsWhere keeps table order, so this comparison fails when the rows are reordered as well as
  // when one gains or loses the flag.
  EXPECT_EQ(mouseOnly, (QStringList{"FileContextMenu", "MousePanning", "QuickZoomPan", "MouseDrag", "QuickZoomDrag",
                                    "CustomWhiteBalance"}));
  for (const QString& id : mouseOnly) {
    SCOPED_TRACE(id.toStdString());
    // The temporary byte array lives to the end of this statement, which is long enough for the
    // search; the reference itself points into the table.
    const menuActionDefaults_t& row = *findRow(id.toLatin1().constData());
    // The exact number is checked, so a mouse-only row that gains or loses another flag fails too.
    EXPECT_EQ(row.flags, 5u);
    for (const QString& key : defaultKeys(row)) EXPECT_TRUE(KMO_UserEvent(key).isMouse());
  }
  // The loop above has nothing to test for a row without defaults, so the empty list is stated
  // here.
  EXPECT_TRUE(defaultKeys(*findRow("MousePanning")).isEmpty());
}

TEST(MenuActionDefaults, DefaultTriggersAreValidKeysOrMouseButtonsAndNeverWheels) {
  int most = 0;
  for (int i = 0; i < actionTableSize; ++i) {
    const menuActionDefaults_t& row = menuActionDefaults[i];
    const QStringList keys = defaultKeys(row);
    most = std::max(most, int(keys.size()));
    for (const QString& key : keys) {
      SCOPED_TRACE((idOf(row) + QLatin1Char(' ') + key).toStdString());
      const KMO_UserEvent event(key);
      EXPECT_FALSE(event.isWheel());
      if (event.isMouse()) {
        // A misspelt button name, such as one in lower case, is read as button 0, so this catches
        // it.
        EXPECT_NE(event.mouse.button, 0u);
      } else {
        // Defaults are single chords. A text such as "Ctrl+K, Ctrl+9" has a count of 2, and an
        // empty sequence would have no element 0 for the next check to read.
        ASSERT_EQ(event.sequence.count(), 1);
        // Removes the modifier bits so that the bare key code is left to compare; with Ctrl still
        // in it, an unknown key would not equal Key_unknown.
        EXPECT_NE(event.sequence[0] & ~Qt::KeyboardModifierMask, int(Qt::Key_unknown));
      }
    }
  }
  // Pins the largest number of defaults in one row, and the next check names the rows that reach
  // it.
  EXPECT_EQ(most, 5);
  EXPECT_EQ(idsWhere([](const menuActionDefaults_t& r) { return defaultKeys(r).size() == 5; }),
            (QStringList{QStringLiteral("PrevFile"), QStringLiteral("NextFile")}));
  EXPECT_TRUE(defaultKeys(*findRow("NextFile")).contains(QStringLiteral("Right")));
}

TEST(MenuActionDefaults, FlagsGroupsPlacesAndChaptersTakeTheirKnownValues) {
  QSet<quint32> flags, groups;
  QSet<qint32> places;
  // The submenu list doubles as the set of allowed places from 100 up, so a new submenu has to be
  // entered there first.
  for (const submenu_t& submenu : submenus) places.insert(submenu.place);
  for (int i = 0; i < actionTableSize; ++i) {
    const menuActionDefaults_t& row = menuActionDefaults[i];
    SCOPED_TRACE(row.actionId);
    flags.insert(row.flags);
    groups.insert(row.groupMask);
    // Three kinds of place are allowed: -1, a number from 0 to 7, which fits the eight top menu
    // titles, or one of the listed submenus.
    EXPECT_TRUE(row.menuPlace == -1 || (row.menuPlace >= 0 && row.menuPlace <= 7) || places.contains(row.menuPlace));
    EXPECT_GE(row.helpChapter, -1);
    // The chapter is an index into helpChapters, so with 20 chapters the largest is 19. The -1
    // allowed by the check before it lies outside the list.
    EXPECT_LT(row.helpChapter, KMO_Shortcuts::helpChapters.size());
  }
  // Comparing whole sets works both ways: a value not listed fails, and so does a listed value
  // that no row uses any more.
  EXPECT_EQ(flags, (QSet<quint32>{0, 4, 5, 16, 32}));
  // The values are bit masks, so 9 stands for the two groups 8 and 1 together.
  EXPECT_EQ(groups, (QSet<quint32>{0, 1, 2, 4, 8, 9, 16, 32, 64}));
}

TEST(MenuActionDefaults, EachSubmenuIsCreatedByItsFirstRow) {
  QMap<qint32, QString> firstRows;
  // Runs from the last row to the first because each assignment overwrites the one before: what
  // remains for a place is the row nearest the start of the table.
  for (int i = actionTableSize - 1; i >= 0; --i)
    if (menuActionDefaults[i].menuPlace >= 100) firstRows[menuActionDefaults[i].menuPlace] = idOf(menuActionDefaults[i]);
  // Finds a submenu that the table has and the list lacks; the loop below covers the opposite
  // case.
  EXPECT_EQ(firstRows.size(), int(std::size(submenus)));
  for (const submenu_t& submenu : submenus) {
    SCOPED_TRACE(submenu.place);
    EXPECT_EQ(firstRows.value(submenu.place), QLatin1String(submenu.firstRow));
    // Both parts of the place are used as list indexes, so they have to lie inside the title
    // lists. Place 615 needs second title 15 and top title 5.
    EXPECT_LT(submenu.place % 100, KMO_Shortcuts::secondMenuTitles.size());
    EXPECT_LT(submenu.place / 100 - 1, KMO_Shortcuts::topMenuTitles.size());
  }
  // The blank in front belongs to the title, and so does the one in the title of Rotate_90_CCW.
  EXPECT_EQ(KMO_Shortcuts::secondMenuTitles.at(313 % 100), QStringLiteral(" Adjust Exposure Correction"));
}

TEST(MenuActionDefaults, TextsKeepTheirSignsAndBlanks) {
  // Built from its code point, so the check does not depend on how this source file is encoded. In
  // the table the sign is UTF-8, which is why titles are read with fromUtf8 while ids use Latin-1.
  const QString degree(QChar(0x00B0));
  EXPECT_EQ(QString::fromUtf8(findRow("Rotate_90_CCW")->title), QStringLiteral(" Rotate 90") + degree + " CCW");
  EXPECT_EQ(QString::fromUtf8(findRow("BatchRotate_180")->title), QStringLiteral("Rotate 180") + degree);
  EXPECT_EQ(idsWhere([&](const menuActionDefaults_t& r) { return QString::fromUtf8(r.title).contains(degree); }).size(),
            6);
  EXPECT_STREQ(findRow("ClearRecentLists")->title, "Clean \"recently used\" lists");
  // An empty description is an empty text and not a null pointer; EXPECT_STREQ tells the two
  // apart.
  EXPECT_STREQ(findRow("About")->description, "");
  EXPECT_STREQ(findRow("ZoomOut")->description, "Zoom Out");
}

TEST(MenuActionDefaults, TitleListsHaveTheirEntries) {
  // Asserts the size before at() is used with fixed positions; the same holds for the two lists
  // below.
  ASSERT_EQ(KMO_Shortcuts::topMenuTitles.size(), 8);
  // The title ends in a zero-width non-joiner, which an editor does not show. It is appended by
  // code point here so that it stays visible in the test.
  EXPECT_EQ(KMO_Shortcuts::topMenuTitles.at(1), QStringLiteral("&View") + QChar(0x200C));
  EXPECT_EQ(KMO_Shortcuts::topMenuTitles.at(7), QStringLiteral("&Help"));
  ASSERT_EQ(KMO_Shortcuts::secondMenuTitles.size(), 29);
  EXPECT_EQ(KMO_Shortcuts::secondMenuTitles.at(28), QStringLiteral("Clear secondary window"));
  ASSERT_EQ(KMO_Shortcuts::helpChapters.size(), 20);
  EXPECT_EQ(KMO_Shortcuts::helpChapters.at(0), QStringLiteral("File Handling"));
  EXPECT_EQ(KMO_Shortcuts::helpChapters.at(19), QStringLiteral("General Functions"));
}

namespace {

// Keys the main Linux desktops keep for themselves by default, so that a
// program never receives them:
// - the X server's keyboard maps (xkb-data): Ctrl+Alt+F1 to F12 switch to
//   the text consoles, Ctrl+Alt with the keypad's + - * / change the screen
//   mode and the grabs, Ctrl+Alt+Backspace where the server may be ended;
// - GNOME (the window manager's bindings of gsettings-desktop-schemas, the
//   shell's and the settings daemon's): Alt+Tab and its kin, Alt+F1 to F10,
//   Ctrl+Alt with the arrows (and with Shift) for workspaces, Alt+Space,
//   Ctrl+Alt+T, Ctrl+Alt+Delete, the Print keys, Super with nearly anything;
// - KDE Plasma (KWin, the session, the clipboard): Ctrl+F1 to F4 for the
//   desktops, Ctrl+F7 to F10 and F12 for the overviews, Alt+F1 to F4,
//   Ctrl+Alt+L, Ctrl+Alt+A, Ctrl+Alt+X, Ctrl+Alt+R, Ctrl+Alt+Esc, Ctrl+Esc,
//   Ctrl+Alt+Shift+Delete and the page keys;
// - Xfce (xfwm4 and its settings): Ctrl+F1 to F12 for the workspaces, Alt+F1
//   to F12, Ctrl+Alt with the arrows (and with Shift), Home and End,
//   Alt+Insert and Alt+Delete, Ctrl+Alt+D, Ctrl+Alt+F, Ctrl+Alt+L,
//   Ctrl+Alt+T, Ctrl+Alt+Esc, Ctrl+Esc, Ctrl+Shift+Esc.
QList<QKeySequence> desktopKeys() {
  // Collects texts first and parses them at the end. The list is the union over all the desktops
  // named above, so a key that one of them keeps is ruled out for all.
  QStringList keys;
  // Twelve function keys with three modifier sets give 36 texts, from "Ctrl+Alt+F1" to "Alt+F12".
  for (int f = 1; f <= 12; ++f)
    for (const char* mods : {"Ctrl+Alt+", "Ctrl+", "Alt+"}) keys << QStringLiteral("%1F%2").arg(QLatin1String(mods)).arg(f);
  for (const char* arrow : {"Left", "Right", "Up", "Down"})
    keys << QStringLiteral("Ctrl+Alt+%1").arg(QLatin1String(arrow)) << QStringLiteral("Ctrl+Alt+Shift+%1").arg(QLatin1String(arrow));
  // "Num+" marks the keypad, whose keys differ from those of the main block. Ctrl+Alt with the
  // main block's plus is therefore not in the list.
  keys << QStringLiteral("Ctrl+Alt+Num++") << QStringLiteral("Ctrl+Alt+Num+-") << QStringLiteral("Ctrl+Alt+Num+*")
       << QStringLiteral("Ctrl+Alt+Num+/") << QStringLiteral("Ctrl+Alt+Backspace");
  for (const char* key : {"Alt+Tab", "Alt+Shift+Tab", "Ctrl+Alt+Tab", "Ctrl+Alt+Shift+Tab", "Alt+`", "Alt+Esc",
                          "Alt+Shift+Esc", "Ctrl+Alt+Esc", "Ctrl+Alt+Shift+Esc", "Ctrl+Esc", "Ctrl+Shift+Esc",
                          "Alt+Space", "Alt+Insert", "Alt+Del", "Ctrl+Alt+Home", "Ctrl+Alt+End", "Ctrl+Alt+Del",
                          "Ctrl+Alt+Shift+Del", "Ctrl+Alt+Shift+PgUp", "Ctrl+Alt+Shift+PgDown", "Ctrl+Alt+T",
                          "Ctrl+Alt+L", "Ctrl+Alt+D", "Ctrl+Alt+F", "Ctrl+Alt+A", "Ctrl+Alt+X", "Ctrl+Alt+R",
                          "Ctrl+Alt+Shift+R", "Print", "Alt+Print", "Shift+Print", "Ctrl+Print"})
    keys << QString::fromLatin1(key);
  QList<QKeySequence> sequences;
  // Parsed sequences compare by key and modifiers, so the order in which a text names its
  // modifiers no longer matters.
  for (const QString& key : keys) sequences << QKeySequence::fromString(key, QKeySequence::PortableText);
  return sequences;
}

}  // namespace

TEST(MenuActionDefaults, NoDefaultKeyIsOneTheDesktopKeeps) {
  const QList<QKeySequence> kept = desktopKeys();
  // The list is compared with single-chord defaults, and an entry that is empty or holds several
  // chords could never match one, so it would protect nothing.
  for (const QKeySequence& key : kept) ASSERT_EQ(key.count(), 1) << qPrintable(key.toString());
  // Looks up a key with its modifiers in the other order, to show that contains() compares
  // sequences and not texts.
  EXPECT_TRUE(kept.contains(QKeySequence::fromString(QStringLiteral("Alt+Ctrl+F4"), QKeySequence::PortableText)));
  // Maps a key code with its modifiers to the ids that hold it by default, for the check on sole
  // holders below.
  QMap<int, QStringList> holders;
  for (int i = 0; i < actionTableSize; ++i) {
    const menuActionDefaults_t& row = menuActionDefaults[i];
    for (const QString& key : defaultKeys(row)) {
      const KMO_UserEvent event(key);
      // A mouse trigger has no key sequence, so reading its element 0 below would make no sense.
      if (event.isMouse()) continue;
      SCOPED_TRACE((idOf(row) + QLatin1Char(' ') + key).toStdString());
      EXPECT_FALSE(kept.contains(event.sequence));
      // Super is the desktops' own modifier.
      EXPECT_FALSE(event.sequence[0] & Qt::MetaModifier);
      holders[event.sequence[0]] << idOf(row);
    }
  }
  // The commands whose keys the desktops kept have keys of their own now.
  for (const char* id : {"Prev2File", "Next2File", "Prev3File", "Next3File", "RefreshFile", "RefreshFullFolderTree",
                         "WindowFocusToFilmstrip", "WindowFocusToFolders", "WindowReset", "SaveFrame"}) {
    SCOPED_TRACE(id);
    const QStringList keys = defaultKeys(*findRow(id));
    ASSERT_FALSE(keys.isEmpty());
    // The command must be the sole holder of its first default key. Its further keys are not
    // checked here, nor is sharing between other commands.
    EXPECT_EQ(holders.value(KMO_UserEvent(keys.first()).sequence[0]), QStringList{QString::fromLatin1(id)});
  }
}

namespace {

// Counts how often each value occurs in the column that `field` picks. Values are widened to
// qint64 so that switches, signed places and unsigned masks fit one map type; a switch counts as 0
// or 1.
template <typename Field>
QMap<qint64, int> census(Field field) {
  QMap<qint64, int> counts;
  for (int i = 0; i < actionTableSize; ++i) ++counts[qint64(field(menuActionDefaults[i]))];
  return counts;
}

}  // namespace

// A careless edit of one number or switch in the table moves an action to
// another menu or help chapter, or changes what the user may do with it:
// the census of every column names the change.
TEST(MenuActionDefaults, EveryColumnKeepsItsCensus) {
  // The counts of a column add up to the 270 rows. Moving one row from chapter 3 to chapter 4
  // changes two of them, 12 to 11 and 15 to 16, and so shows where it came from and where it went.
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.helpChapter; }),
            (QMap<qint64, int>{{-1, 37}, {0, 14}, {1, 4},  {2, 17},  {3, 12},  {4, 15},  {5, 5},
                               {6, 18},  {7, 17}, {8, 23}, {9, 14},  {10, 9},  {11, 7},  {12, 11},
                               {13, 12}, {14, 5}, {15, 9}, {16, 7},  {17, 17}, {18, 10}, {19, 7}}));
  // A value without an entry occurs in no row: place 4, for one, is missing here, so a row put
  // there would add a new entry and fail.
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.menuPlace; }),
            (QMap<qint64, int>{{-1, 11}, {0, 13},  {1, 12},  {2, 13},  {3, 18},  {5, 10},  {6, 21},  {7, 15},
                               {100, 1}, {101, 7}, {102, 11}, {103, 7}, {104, 7}, {112, 5}, {114, 4}, {116, 6},
                               {117, 8}, {118, 3}, {205, 3},  {219, 6}, {220, 5}, {221, 8}, {313, 4}, {406, 5},
                               {407, 9}, {408, 6}, {409, 7},  {410, 7}, {411, 11}, {522, 5}, {523, 3}, {524, 3},
                               {525, 3}, {526, 3}, {527, 3},  {528, 3}, {615, 4}}));
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.checkable; }), (QMap<qint64, int>{{0, 213}, {1, 57}}));
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.separatorBefore; }),
            (QMap<qint64, int>{{0, 202}, {1, 68}}));
  // The 41 rows counted under 0 are the ones whose triggers are neither stored nor restored.
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.userAssignable; }),
            (QMap<qint64, int>{{0, 41}, {1, 229}}));
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.flags; }),
            (QMap<qint64, int>{{0, 258}, {4, 3}, {5, 6}, {16, 2}, {32, 1}}));
  EXPECT_EQ(census([](const menuActionDefaults_t& r) { return r.groupMask; }),
            (QMap<qint64, int>{{0, 203}, {1, 51}, {2, 4}, {4, 4}, {8, 2}, {9, 2}, {16, 2}, {32, 1}, {64, 1}}));
  // Few rows have this switch on, so they are listed by id; a failure then names the row directly.
  // The same is done for the disabled rows below.
  EXPECT_EQ(idsWhere([](const menuActionDefaults_t& r) { return r.checked; }),
            (QStringList{"FitToScreen", "FitToWidth", "Show_RGBFullcolor", "ExposureCorrection",
                         "ExposureCorrectionAuto", "ExposurePlus", "ExposurePlusBig", "ExposureMinus",
                         "ExposureMinusBig", "Window_Layout1"}));
  EXPECT_EQ(idsWhere([](const menuActionDefaults_t& r) { return r.disabled; }),
            (QStringList{"XMPRotateDisabledActionsHeader", "XMPRotateMultiFileActionsHeader", "SelectActionsHeader",
                         "XMPActionsHeader", "Batch_XMPIPTCEdit", "XMPRatingDisabledActionsHeader",
                         "XMPRatingMultiFileHeader", "XMPRatingGroup", "XMPLabelGroup", "XMPIPTCGroup", "XMPIPTCEdit",
                         "OnlineServices"}));
}

// The numbered rows of one command (ExternalProg1 to 10, Window_Copy0 to 2,
// ...) differ only in their number: same menu, chapter and attributes; only
// the first of them opens its group with a separator.
TEST(MenuActionDefaults, NumberedRowsOfOneCommandAgree) {
  // Groups the rows by their id without the trailing number. The pointers lead into the table
  // itself, so they stay valid.
  QMap<QString, QList<const menuActionDefaults_t*>> families;
  for (int i = 0; i < actionTableSize; ++i) {
    const QString id = idOf(menuActionDefaults[i]);
    // Moves back from the end over the digits. "ExternalProg10" has 14 characters and the stem
    // stops at 12, leaving "ExternalProg"; all of its digits go, so 1 and 10 land in the same
    // group.
    int stem = id.size();
    while (stem > 0 && id.at(stem - 1).isDigit()) --stem;
    // An id without a trailing number keeps its full length and is left out, as is one with the
    // digit in the middle, such as "Prev2File".
    if (stem < id.size()) families[id.left(stem)] << &menuActionDefaults[i];
  }
  int checked = 0;
  for (auto it = families.cbegin(); it != families.cend(); ++it) {
    // A stem with a single row has nothing to agree with. An id may also end in a number that is
    // no counter, as "BatchRotate_180" does.
    if (it.value().size() < 2) continue;
    ++checked;
    // Rows were added in table order, so this is the one that comes first in the menu data and the
    // one the others are measured against.
    const menuActionDefaults_t& first = *it.value().first();
    for (const menuActionDefaults_t* row : it.value()) {
      SCOPED_TRACE(row->actionId);
      EXPECT_EQ(row->menuPlace, first.menuPlace);
      EXPECT_EQ(row->helpChapter, first.helpChapter);
      EXPECT_EQ(row->checkable, first.checkable);
      EXPECT_EQ(row->userAssignable, first.userAssignable);
      EXPECT_EQ(row->disabled, first.disabled);
      EXPECT_EQ(row->flags, first.flags);
      EXPECT_EQ(row->groupMask, first.groupMask);
      // The first row is exempt: it may have a separator or not, depending on what stands before
      // it.
      if (row != &first) EXPECT_FALSE(row->separatorBefore);
    }
  }
  // Guards the test itself: if ids were renamed so that groups fell apart, the loop would have
  // less to compare and still pass. A new numbered command raises this count.
  EXPECT_EQ(checked, 16);
}
