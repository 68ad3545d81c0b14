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

}  // namespace

}  // namespace shortcuts_editor_layout_test
