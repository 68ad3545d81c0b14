/*
 * Pins down the rules behind the shortcut editor's window and its duplicate warning, using plain
 * rectangles and strings so no editor has to be opened. A stored geometry is first weighed against
 * the screens present, a geometry against limits taken from font metrics, and a map of clashing
 * keys is turned into the question shown to the user.
 */
#include <gtest/gtest.h>

#include "shortcuts/base/shortcut_editing_rules.h"

// The overlap with one single screen must exceed 200 pixels in width and 100 in height; parts on
// two screens are not added up.
TEST(ShortcutEditingRules, StoredGeometryIsKeptOnlyWithAWideAndTallOverlapOnSomeScreen) {
  const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  struct geometry_case_t {
    QRect saved;
    bool kept;
  };
  const geometry_case_t cases[] = {
      {QRect(100, 100, 300, 200), true},
      {QRect(2000, 100, 300, 200), true},      // wholly on the second screen
      {QRect(100, 100, 150, 900), false},      // too narrow wherever it lies
      {QRect(100, 100, 100, 900), false},
      {QRect(1720, 100, 400, 300), false},     // 200 pixels on each screen
      {QRect(1719, 100, 400, 300), true},      // 201 on the first
      {QRect(100, 980, 400, 300), false},      // 100 pixels tall on screen
      {QRect(100, 979, 400, 300), true},
      {QRect(5000, 5000, 400, 300), false},    // off every screen
      {QRect(), false},
  };
  for (const geometry_case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved.x() << "," << c.saved.y() << " " << c.saved.width() << "x"
                                    << c.saved.height());
    // A kept geometry comes back unchanged, neither moved nor clipped; a refused one comes back as
    // a null rectangle.
    EXPECT_EQ(checkedEditorGeometry(c.saved, screens), c.kept ? c.saved : QRect());
  }
  // With no screens there is nothing to overlap, so even a large rectangle is refused.
  EXPECT_EQ(checkedEditorGeometry(QRect(0, 0, 300, 200), {}), QRect());
}

TEST(ShortcutEditingRules, EditorTakesAGeometryStrictlyInsideItsFontBounds) {
  // "M" 10 pixels wide, lines 15 pixels high: 400..1000 by 300..750, bounds excluded.
  EXPECT_TRUE(editorGeometryFits(QRect(0, 0, 401, 301), 10, 15));
  EXPECT_TRUE(editorGeometryFits(QRect(0, 0, 999, 749), 10, 15));
  // Each refusal puts one side exactly on a limit and leaves the other well inside, so a failure
  // points at one bound.
  EXPECT_FALSE(editorGeometryFits(QRect(0, 0, 400, 500), 10, 15));
  EXPECT_FALSE(editorGeometryFits(QRect(0, 0, 1000, 500), 10, 15));
  EXPECT_FALSE(editorGeometryFits(QRect(0, 0, 500, 300), 10, 15));
  EXPECT_FALSE(editorGeometryFits(QRect(0, 0, 500, 750), 10, 15));
  EXPECT_FALSE(editorGeometryFits(QRect(), 10, 15));
}

TEST(ShortcutEditingRules, DuplicateQuestionListsEachKeyWithItsActions) {
  // QMap iterates in key order, so A is listed before Ctrl+O although it is inserted second.
  const QMap<QString, QStringList> duplicates{{QStringLiteral("Ctrl+O"), {QStringLiteral("Open file"), QStringLiteral("Other")}},
                                              {QStringLiteral("A"), {QStringLiteral("X"), QStringLiteral("Y")}}};
  EXPECT_EQ(duplicateKeysQuestion(duplicates),
            QStringLiteral("Duplicate shortcuts assignment found:<p><b>A</b> assigned to: X, Y<br><b>Ctrl+O</b> "
                           "assigned to: Open file, Other<br><p>Do you want to run keyboard shortcut editor again "
                           "to fix this?<p>If not, conflicting shortcut will be ignored."));
}
