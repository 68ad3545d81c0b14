// The image windows as the user meets them, held against golden/layouts/:
// the title bars of the primary and secondary windows in every window
// order, with a file shown and locked, and the view grid with one, two and
// four windows, each control with its place, state and what the code set
// on it (cursor, size limits, policies, drops).
#include <gtest/gtest.h>

#include <QTest>

#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/layout_snapshot.h"
#include "views/kmo_copy_settings_mask_dialog.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"

namespace view_layouts_test {
namespace {

const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);

TEST(ViewLayouts, TitleBarsOfEveryWindowOrder) {
  for (unsigned order = 0; order < 4; ++order) {
    SCOPED_TRACE(order);
    QString made;
    KMO_ViewTitle primary(-1, nullptr);
    primary.setupPrimaryButtons(order);
    for (int count : {0, 1, 3}) {
      primary.setPrimaryMultiwindowButtons(count);
      made += QStringLiteral("== primary, %1 secondary windows\n").arg(count) + kmo::test::layoutSnapshot(&primary);
    }
    for (int window = 0; window < 3; ++window) {
      KMO_ViewTitle secondary(window, nullptr);
      secondary.setupSecondaryButtons(order);
      made += QStringLiteral("== secondary %1, empty\n").arg(window) + kmo::test::layoutSnapshot(&secondary);
      secondary.setFilename2(QStringLiteral("/photos/day/IMG_%1.CR3").arg(window), QStringLiteral("R"), 0);
      secondary.setLocked(true);
      made += QStringLiteral("== secondary %1, a raw file, locked\n").arg(window) + kmo::test::layoutSnapshot(&secondary);
    }
    kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("view-titles-order-%1").arg(order));
  }
}

TEST(ViewLayouts, TheCopySettingsChoice) {
  KMO_ViewTitle secondary(1, nullptr);
  secondary.setupSecondaryButtons(0);
  KMO_CopySettingsMaskDialog* dialog = secondary.copySettingsMaskDialog();
  ASSERT_NE(dialog, nullptr);
  kmo::test::expectLayoutMatchesGolden(dialog, goldenDir, QStringLiteral("copy-settings-choice"));
}

TEST(ViewLayouts, TheGridWithOneTwoAndFourWindows) {
  for (unsigned order : {0u, 1u}) {
    SCOPED_TRACE(order);
    KMO_Prefs prefs;
    KMO_Shortcuts shortcuts;
    shortcuts.reindexActions();
    KMO_ViewGrid grid(order, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
    grid.resize(1200, 800);
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    QString made;
    for (unsigned count : {0u, 1u, 3u}) {
      grid.setMultiWindowState(count, false, false, false);
      made += QStringLiteral("== %1 secondary windows\n").arg(count) + kmo::test::layoutSnapshot(&grid);
    }
    kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("view-grid-order-%1").arg(order));
  }
}

}  // namespace
}  // namespace view_layouts_test
