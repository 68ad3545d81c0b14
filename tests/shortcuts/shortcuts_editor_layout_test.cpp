// The shortcut editor as it opens over the default registry, for the plain
// program and for every feature switched on, against the files kept in
// golden/layouts/: every chapter, action line and trigger button, its text,
// place and state. KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again.
#include <gtest/gtest.h>

#include "tests/shortcuts/shortcut_editor_fixture.h"
#include "tests/support/layout_snapshot.h"

namespace shortcuts_editor_layout_test {

namespace {

TEST(ShortcutsEditorLayout, DefaultRegistryForPlainAndFullFeatures) {
  for (unsigned features : {0u, 0x1Eu}) {
    SCOPED_TRACE(features);
    kmo::test::EditorFixture fixture(features);
    kmo::test::expectLayoutMatchesGolden(&fixture.editor, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                         QStringLiteral("shortcuts-editor-%1").arg(features, 0, 16));
  }
}

// A set of shortcuts handed to an open editor (the stored ones, or a file's)
// replaces its copy and its lines.
TEST(ShortcutsEditorLayout, HandedShortcutsReplaceTheCopyAndTheLines) {
  kmo::test::EditorFixture edited;
  edited.press("OpenFile", 0, "Key:Ctrl+F2");
  kmo::test::EditorFixture shown;
  shown.editor.setShortcuts(edited.editor.shortcuts);
  EXPECT_EQ(shown.triggers("OpenFile"), (QStringList{"Key:Ctrl+F2", "Key:Ctrl+O"}));
  EXPECT_EQ(shown.buttonTexts("OpenFile"), (QStringList{"[+]", "Ctrl+F2", "[x]", "Ctrl+O", "[x]"}));
  kmo::test::expectLayoutMatchesGolden(&shown.editor, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                       QStringLiteral("shortcuts-editor-handed"));
}

}  // namespace

}  // namespace shortcuts_editor_layout_test
