// Splitting a sheet into rules and joining a normal and a dimmed sheet into
// one whose differing rules hold in one state only.
#include "app/base/dimmable_sheet.h"

#include <gtest/gtest.h>

namespace {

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
  ASSERT_EQ(rules->size(), int(expected.size()));
  for (int i = 0; i < rules->size(); ++i) {
    EXPECT_EQ(rules->at(i).selector, expected[i].first);
    EXPECT_EQ(rules->at(i).type, expected[i].second) << expected[i].first.toStdString();
  }
  EXPECT_EQ(rules->at(1).block, rules->at(2).block) << "the selectors of one rule share its block";
}

TEST(DimmableSheet, SheetsThatCannotBeSplitSafelyGiveNoRules) {
  for (const char* sheet :
       {"QWidget { color: red; ", "QWidget { a { b } }", "QWidget { image: url(\"a}b\"); }",
        "QWidget { a: b; } trailing", "{ a: b; }", "QWidget { a: b; } /* open"})
    EXPECT_FALSE(kmo_sheetRules(sheet).has_value()) << sheet;
  EXPECT_TRUE(kmo_sheetRules("").has_value());
}

TEST(DimmableSheet, OnlyTheDifferingTypesAreScopedAndEachStateKeepsItsOrder) {
  const auto normal = kmo_sheetRules(
      "QTableView::item{color: #d0d0d0;} QTableView::item:hover{padding: 1em;} "
      "QHeaderView::section{background: #404040;}");
  const auto dimmed =
      kmo_sheetRules("QTableView::item{color: #606060;}  QHeaderView::section{ background: #404040; }");
  ASSERT_TRUE(normal && dimmed);
  const QSet<QString> differing = kmo_sheetDifferingTypes(*normal, *dimmed);
  EXPECT_EQ(differing, QSet<QString>({"QTableView"})) << "blocks are compared without regard to spacing";
  const auto joined = kmo_dimmableSheet(*normal, *dimmed, differing);
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(*joined,
            "QTableView[kmoDimmed=\"false\"]::item{color: #d0d0d0;} "
            "QTableView[kmoDimmed=\"false\"]::item:hover{padding: 1em;} "
            "QHeaderView::section{background: #404040;} "
            "QTableView[kmoDimmed=\"true\"]::item{color: #606060;} ");
  // Rules left unscoped must be the same in both sheets.
  EXPECT_FALSE(kmo_dimmableSheet(*normal, *dimmed, {}).has_value());
  EXPECT_TRUE(kmo_dimmableSheet(*normal, *dimmed, {"QTableView", "QHeaderView"}).has_value());
}

}  // namespace
