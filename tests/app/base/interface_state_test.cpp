// Interface choices restored at start.
#include "app/base/interface_state.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The tests store preferences or last-used settings, call the function that restores a choice from
// them, and compare the result. Tests that read last-used settings share this fixture, which gives
// each test an ini file in a temporary folder of its own, so the user's real settings stay out of
// it. Within a test the file is shared by all table rows and has to be cleared between them.
class InterfaceState : public testing::Test {
 protected:
  QTemporaryDir dir;
  // Must stay declared after dir: its initializer needs the folder's path, and members are
  // destroyed in reverse order, so the settings are closed before the folder is removed.
  QSettings lastUsed{dir.filePath(QStringLiteral("state.ini")), QSettings::IniFormat};
};

TEST(FilesFilterText, EveryPartGivesACodeAndOtherTextGivesZero) {
  // Seven parts give seven codes, so positions are kept: the empty part, "junk", "-1" and "12a"
  // each become 0 instead of being dropped.
  EXPECT_EQ(parseFilesFilter(QStringLiteral("513;;515;770;junk;-1;12a")),
            (QList<quint32>{513, 0, 515, 770, 0, 0, 0}));
  // Empty text counts as one empty part, so the list has one zero and is not empty.
  EXPECT_EQ(parseFilesFilter(QString()), QList<quint32>{0});
}

// An initial state of 0 or -2 locks all eight bits (255) and 1 locks none, whatever is stored.
// Only 2 brings back the stored mask, and falls back to 255 when there is none.
TEST_F(InterfaceState, LockedMaskFromTheInitialLockState) {
  const struct {
    qint32 initial;
    bool stored;
    unsigned expected;
  } cases[] = {{0, true, 255}, {-2, true, 255}, {1, true, 0}, {2, true, 6}, {2, false, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.initial << " " << c.stored);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::MultiWindowZoomLockStateInitial, c.initial);
    lastUsed.clear();
    if (c.stored) lastUsed.setValue(QStringLiteral("multiWindowLock"), 6u);
    EXPECT_EQ(lockedViewMask(prefs, lastUsed), c.expected);
  }
}

TEST(FileArrivalDelay, SecondsBecomeMilliseconds) {
  // 5 and 99 are taken as seconds, while 100 and above pass as milliseconds already. A migrated 5
  // is 5000, so running the migration again would leave it alone. Zero and negative values are
  // kept.
  const std::pair<qint32, qint32> cases[] = {{5, 5000}, {99, 99000}, {0, 0}, {100, 100}, {2000, 2000}, {-5, -5}};
  for (const auto& [stored, migrated] : cases) {
    SCOPED_TRACE(stored);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::FileArrivalDelay, stored);
    migrateFileArrivalDelay(prefs);
    EXPECT_EQ(prefs.ints.value(pref_key::FileArrivalDelay), migrated);
  }
}

TEST(DragOffset, LimitedBothWays) {
  KMO_Prefs prefs;
  EXPECT_EQ(dragOffset(prefs), 650);
  // -9000 lies beyond the lower limit and comes back as -5000. The 650 above is what applies with
  // nothing set here.
  prefs.setInt(pref_key::MacDragOffset, -9000);
  EXPECT_EQ(dragOffset(prefs), -5000);
}

// With nothing stored the screen height decides, and the limit is exact: 1000 gives 1 and 3 lines,
// 999 gives none. The rows with stored keys use a height of 800, so their line counts come from
// the keys. A stored 0 for XMPWDescr is a choice and is kept.
TEST_F(InterfaceState, XmpTextLinesFromTheStoredChoices) {
  const struct {
    const char* what;
    QList<std::pair<const char*, QVariant>> stored;
    int height;
    int title, description;
  } cases[] = {
      {"nothing stored, large screen", {}, 1000, 1, 3},
      {"nothing stored, small screen", {}, 999, 0, 0},
      {"old format: title only", {{"XMPWTitle", false}, {"XMPWTitleDescr", true}}, 800, 1, 3},
      {"title and description", {{"XMPWTitle", true}, {"XMPWDescr", 2}}, 800, 1, 2},
      {"title lines win over title", {{"XMPWTitle", false}, {"XMPWTitleLines", 7}, {"XMPWDescr", 0}}, 800, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lastUsed.clear();
    for (const auto& [key, value] : c.stored) lastUsed.setValue(QString::fromLatin1(key), value);
    const XmpTextLines lines = xmpTextLines(lastUsed, c.height);
    EXPECT_EQ(lines.title, c.title);
    EXPECT_EQ(lines.description, c.description);
  }
}

}  // namespace

TEST(StoredPanelLists, VisibilityAndOpacityPerPanel) {
  using Shown = std::optional<bool>;
  using Opacity = std::optional<float>;
  // Seven panels give eight numbers below, because the text begins with an entry of its own that
  // is 1 here and 1000 in the opacity text.
  const QVector<Shown> noneShown(7, Shown(false));
  EXPECT_EQ(panelVisibilityText(noneShown), QStringLiteral("1;0;0;0;0;0;0;0"));
  // A panel that does not exist counts as shown.
  EXPECT_EQ(panelVisibilityText({Shown(true), std::nullopt, Shown(false)}), QStringLiteral("1;1;1;0"));
  // Truncated, not rounded; a missing panel is fully opaque.
  EXPECT_EQ(panelOpacityText({Opacity(0.85f), Opacity(0.8499f), std::nullopt, Opacity(0.0f), Opacity(1.0f)}),
            QStringLiteral("1000;850;849;1000;0;1000"));
}

// The move index is the first checked position minus one, so position 2 gives 1. Position 1 gives
// 0, the same index as no move at all; the set flag tells the two apart. Later checked positions
// are ignored.
TEST(PanelMenuChoices, FirstCheckedLineCountAndMoveAfter) {
  const struct {
    QVector<bool> checked;
    int firstChecked;
    bool moveSet;
    int moveIndex;
  } cases[] = {
      {{false, false, false, false}, 0, false, 0},  // none checked: like the first
      {{true, false, false, false}, 0, false, 0},   // position 0 does not count as a move
      {{false, false, true, false}, 2, true, 1},
      {{false, true, false, true}, 1, true, 0},
      {{false}, 0, false, 0},  // fewer than two entries
      {{}, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "first checked " << c.firstChecked << " move index " << c.moveIndex);
    EXPECT_EQ(firstCheckedIndex(c.checked), c.firstChecked);
    const MoveAfterChoice move = moveAfterChoice(c.checked);
    EXPECT_EQ(move.set, c.moveSet);
    EXPECT_EQ(move.index, c.moveIndex);
  }
}

// An index of -1 means none. A shown index wins, 0 included; otherwise the remembered one is
// stored, and with neither the result is nullopt, so the caller has nothing to write.
TEST(StoredImageIndex, ShownThenRememberedElseUnchanged) {
  EXPECT_EQ(imageIndexToStore(1, 2), std::optional<int>(1));
  EXPECT_EQ(imageIndexToStore(0, 2), std::optional<int>(0));
  EXPECT_EQ(imageIndexToStore(-1, 2), std::optional<int>(2));
  EXPECT_EQ(imageIndexToStore(-1, -1), std::nullopt);
}
