// The rows of the external-program dialogs: kinds and default decisions,
// which rows a mode lists, and what each flow's decisions write.
#include <gtest/gtest.h>

#include "fileops/base/external_program_rows.h"

namespace {

extExistingProgInfo_t row(const QString& path, bool exists, int version, int replacementVersion,
                          const QString& replacementPath = QString()) {
  extExistingProgInfo_t r;
  r.path = path;
  r.exists = exists;
  r.version = version;
  r.replacementVersion = replacementVersion;
  r.replacementPath = replacementPath;
  return r;
}

// A candidate is offered to an empty slot, to a missing program whatever the versions, and to a
// present program only when its version is higher: 2024 beats 6, but not 2024. In these rows the
// kind is 16 plus 2, 5 or 9 with an offer (18, 21, 25) and 32 plus the same numbers without one
// (34, 37, 41).
TEST(ExternalProgramRows, KindsAndDefaultDecisions) {
  struct Case {
    const char* what;
    extExistingProgInfo_t r;
    int kind;
    // A decision code, not an index into the choices: an empty slot has two choices, yet its
    // default Install is 2, the same code as Upgrade.
    int action;
    QStringList choices;
  } cases[] = {
      {"empty slot with a candidate", row("", false, -1, 15), 18, 2, {"Keep slot empty", "Install"}},
      {"one-character path is an empty slot", row("x", false, 0, -1), 34, 0, {}},
      {"present with a newer candidate", row("/a", true, 6, 2024), 21, 2, {"Keep current", "Disable", "Upgrade"}},
      {"present, candidate not newer", row("/a", true, 2024, 2024), 37, 0, {"Keep current", "Disable"}},
      {"missing, an older candidate is still offered", row("/a", false, 2024, 15), 25, 2,
       {"Ignore", "Disable", "Upgrade"}},
      {"missing without a candidate", row("/a", false, 0, -1), 41, 1, {"Ignore", "Disable"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes both the kind and the default decision into the row, so the loop needs a non-const
    // reference.
    setExtRowKind(c.r);
    EXPECT_EQ(c.r.kind, c.kind);
    EXPECT_EQ(c.r.action, c.action);
    EXPECT_EQ(extRowChoices(c.kind, EXT_MODE_ALL_ROWS), c.choices);
  }
  EXPECT_EQ(extRowChoices(18, EXT_MODE_FOUND), QStringList({"Skip", "Use this app"}));
}

TEST(ExternalProgramRows, WithoutAllRowsOnlyMissingProgramsAreListed) {
  const QList<extExistingProgInfo_t> list = {row("/here", true, 1, -1), row("", false, -1, -1),
                                             row("/gone", false, 6, 15, "/PSE.app")};
  QList<extExistingProgInfo_t> rows = extDialogRows(list, EXT_MODE_CANCEL_TEXT);
  ASSERT_EQ(rows.size(), 1);
  // The slot is the place in the full list, counted from 0, not among the rows shown: /gone is the
  // only row here and still carries 2.
  EXPECT_EQ(rows[0].slot, 2);
  EXPECT_EQ(rows[0].kind, 25);
  rows = extDialogRows(list, EXT_MODE_ALL_ROWS);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1].slot, 1);
  EXPECT_TRUE(extDialogRows({row("/here", true, 1, -1)}, EXT_MODE_CANCEL_TEXT).isEmpty());
}

TEST(ExternalProgramRows, UpgradeReplacesTheWholeValueOnlyInTheMissingFlow) {
  extExistingProgInfo_t gone = row("/old/CS6.app", false, 6, 15, "/new/PSE.app");
  gone.slot = 1;
  setExtRowKind(gone);
  QList<kmo_slot_change_t> changes = missingProgramsChanges({gone});
  ASSERT_EQ(changes.size(), 1);
  // Rows count slots from 0 and changes count them from 1, so row slot 1 is written as 2.
  EXPECT_EQ(changes[0].slot, 2);
  EXPECT_EQ(changes[0].program, "/new/PSE.app");
  EXPECT_EQ(changes[0].batchSupport, -1);

  // The rescan looks up the stored value by the row's slot, here index 1, and swaps only the part
  // before the first bar.
  const QStringList values = {"", "/old/CS6.app|--fast|"};
  changes = rescanChanges({gone}, values);
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].program, "/new/PSE.app|--fast|");
  EXPECT_FALSE(changes[0].reveal);

  extExistingProgInfo_t ignored = gone;
  ignored.action = 0;
  extExistingProgInfo_t disabled = gone;
  disabled.action = 1;
  changes = missingProgramsChanges({ignored, disabled});
  ASSERT_EQ(changes.size(), 1);
  EXPECT_TRUE(changes[0].program.isEmpty());
}

TEST(ExternalProgramRows, RescanInstallsIntoEmptySlotsAndIgnoresRowsPastTheTenth) {
  extExistingProgInfo_t empty = row("", false, -1, 1, "/A/Tarnfield.app");
  empty.slot = 3;
  empty.action = 2;
  // This row has a path and version 22, so its slot alone, the eleventh counted from 0, keeps it
  // out of the changes.
  extExistingProgInfo_t eleventh = row("", false, -1, 22, "/A/C1.app");
  eleventh.slot = 10;
  eleventh.action = 2;
  extExistingProgInfo_t disabled = row("/x", true, 0, -1);
  disabled.slot = 0;
  disabled.action = 1;
  // A kept row, and an install chosen for a candidate that has no version
  // or no path, change nothing.
  extExistingProgInfo_t kept = row("/k", true, 3, 2024, "/A/K.app");
  kept.slot = 5;
  kept.action = 0;
  extExistingProgInfo_t noVersion = row("", false, -1, 0, "/A/V.app");
  noVersion.slot = 6;
  noVersion.action = 2;
  extExistingProgInfo_t noPath = row("", false, -1, 7);
  noPath.slot = 7;
  noPath.action = 2;
  // Changes follow the order of the rows, not of the slots: slot 3 comes first, written as 4, and
  // slot 0, passed last, comes second, written as 1. The empty list of stored values shows that
  // neither an install nor a disable needs the old value.
  const QList<kmo_slot_change_t> changes =
      rescanChanges({empty, eleventh, kept, noVersion, noPath, disabled}, QStringList());
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(changes[0].slot, 4);
  EXPECT_EQ(changes[0].program, "/A/Tarnfield.app");
  EXPECT_EQ(changes[0].batchSupport, 0);
  EXPECT_TRUE(changes[0].clearLabel);
  EXPECT_TRUE(changes[0].reveal);
  EXPECT_EQ(changes[1].slot, 1);
  EXPECT_TRUE(changes[1].program.isEmpty());
  EXPECT_EQ(changes[1].batchSupport, 0);
  EXPECT_TRUE(changes[1].clearLabel);
}

TEST(ExternalProgramRows, FoundFlowWritesChosenRowsIntoTheirOwnSlots) {
  extExistingProgInfo_t skip = row("", false, -1, 1, "/A/Tarnfield.app");
  skip.action = 0;
  extExistingProgInfo_t use = row("", false, -1, 2024, "/A/PS.app");
  use.action = 2;
  extExistingProgInfo_t tarnfield = skip;
  tarnfield.action = 2;
  // Neither row is given a slot, so the expected 2 matches the second place in the list: the
  // skipped row still counts.
  QList<kmo_slot_change_t> changes = foundProgramsChanges({skip, use});
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].slot, 2);
  EXPECT_EQ(changes[0].batchSupport, -1);
  changes = foundProgramsChanges({tarnfield});
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].batchSupport, 0);
}

}  // namespace
