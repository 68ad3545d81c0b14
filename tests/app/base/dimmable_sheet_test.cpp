// Splitting a sheet into rules and joining a normal and a dimmed sheet into
// one whose differing rules hold in one state only.
#include "app/base/dimmable_sheet.h"

#include <gtest/gtest.h>

namespace {

// The type is taken from the last part of a selector, the one the rule styles: "QTableView >
// QHeaderView" gives QHeaderView. A leading dot, a sub-control and a state are left off, and a
// selector naming no type, such as "#name" or "*", counts as QWidget. The braces inside the
// opening comment must not be taken for a block.
TEST(DimmableSheet, RulesSplitOneASelectorWithTheTypeTheyStyle) {
  const auto rules = kmo_sheetRules(
      "/* a { b } */ QTableView::item:hover{color: red;} QScrollBar::add-page:vertical,  "
      "QScrollBar:horizontal "
      "{ background: QLinearGradient(x1 : 0, stop: 0.2 #101010); }QTableView QTableCornerButton::section{x: "
      "y;}"
      "#name {a: b;} * {c: d;} .QHeaderView::section {e: f;} QTableView > QHeaderView {g: h;}");
  ASSERT_TRUE(rules.has_value());
  const std::vector<std::pair<QString, QString>> expected = {
      {"QTableView::item:hover", "QTableView"},
      {"QScrollBar::add-page:vertical", "QScrollBar"},
      {"QScrollBar:horizontal", "QScrollBar"},
      {"QTableView QTableCornerButton::section", "QTableCornerButton"},
      {"#name", "QWidget"},
      {"*", "QWidget"},
      {".QHeaderView::section", "QHeaderView"},
      {"QTableView > QHeaderView", "QHeaderView"}};
  // The sizes have to match before the loop, which indexes expected by the position in rules.
  ASSERT_EQ(rules->size(), int(expected.size()));
  for (int i = 0; i < rules->size(); ++i) {
    EXPECT_EQ(rules->at(i).selector, expected[i].first);
    EXPECT_EQ(rules->at(i).type, expected[i].second) << expected[i].first.toStdString();
  }
  EXPECT_EQ(rules->at(1).block, rules->at(2).block) << "the selectors of one rule share its block";
}

// Each refusal beside the nearest form that is accepted: a sheet is split
// only when every brace, comma and comment is where a rule expects it.
TEST(DimmableSheet, SheetsThatCannotBeSplitSafelyGiveNoRules) {
  const struct {
    const char* sheet;
    int rules;  // -1: refused
  } cases[] = {
      {"", 0},
      {"  \n ", 0},
      {"QWidget { color: red; ", -1},
      {"QWidget { color: red; }", 1},
      {"QWidget { a { b } }", -1},
      {"QWidget { a } QLabel { b }", 2},
      {"QWidget { image: url(\"a}b\"); }", -1},
      {"QWidget { image: url('a'); }", -1},
      {"QWidget { image: url(a.png); }", 1},
      {"QWidget { a: b; } trailing", -1},
      {"QWidget { a: b; } } QLabel { c: d; }", -1},
      {"QWidget } QLabel { c: d; }", -1},
      {"QWidget { a: b; }  QLabel { c: d; }", 2},
      {"{ a: b; }", -1},
      {"QWidget, { a: b; }", -1},
      {", QWidget { a: b; }", -1},
      {"QWidget,QLabel { a: b; }", 2},
      {"QWidget { a: b; } /* open", -1},
      {"QWidget { a: b; } /* closed */", 1},
      {"/**/QWidget/* x */{ a: b; }", 1},
      {"QWidget { a: b; }/", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const auto rules = kmo_sheetRules(c.sheet);
    // An empty sheet succeeds with 0 rules, which is different from a refusal, so presence is
    // compared before the count.
    ASSERT_EQ(rules.has_value(), c.rules >= 0);
    if (rules) EXPECT_EQ(rules->size(), c.rules);
  }
  const auto commented = kmo_sheetRules("/**/QWidget/* x */{ a: b; }");
  ASSERT_TRUE(commented && commented->size() == 1);
  EXPECT_EQ(commented->at(0).selector, "QWidget");
  // The block keeps the spaces next to its braces, so a comparison of blocks has to disregard
  // spacing itself.
  EXPECT_EQ(commented->at(0).block, " a: b; ");
}

TEST(DimmableSheet, OnlyTheDifferingTypesAreScopedAndEachStateKeepsItsOrder) {
  const auto normal = kmo_sheetRules(
      "QTableView::item{color: #d0d0d0;} QTableView::item:hover{padding: 1em;} "
      "QHeaderView::section{background: #404040;}");
  const auto dimmed =
      kmo_sheetRules("QTableView::item{color: #606060;}  QHeaderView::section{ background: #404040; }");
  ASSERT_TRUE(normal && dimmed);
  // Differences are gathered by type, not by rule. The item colours differ and the hover rule
  // exists in the normal sheet only, so QTableView is listed; the blocks of QHeaderView differ
  // just in spaces.
  const QSet<QString> differing = kmo_sheetDifferingTypes(*normal, *dimmed);
  EXPECT_EQ(differing, QSet<QString>({"QTableView"})) << "blocks are compared without regard to spacing";
  const auto joined = kmo_dimmableSheet(*normal, *dimmed, differing);
  ASSERT_TRUE(joined.has_value());
  // The normal rules come first in their order, then the scoped dimmed ones; the shared
  // QHeaderView rule appears once. The property test stands right after the type, before "::item",
  // since it selects the widget and not the sub-control. The hover rule is scoped too, or it would
  // also hold in the dimmed state.
  EXPECT_EQ(*joined,
            "QTableView[kmoDimmed=\"false\"]::item{color: #d0d0d0;} "
            "QTableView[kmoDimmed=\"false\"]::item:hover{padding: 1em;} "
            "QHeaderView::section{background: #404040;} "
            "QTableView[kmoDimmed=\"true\"]::item{color: #606060;} ");
  // Rules left unscoped must be the same in both sheets.
  EXPECT_FALSE(kmo_dimmableSheet(*normal, *dimmed, {}).has_value());
  // Scoping a type whose rules agree is accepted; it merely writes them once for each state.
  EXPECT_TRUE(kmo_dimmableSheet(*normal, *dimmed, {"QTableView", "QHeaderView"}).has_value());
}

}  // namespace
