// The small dialogs as they open, against the files kept in golden/layouts/:
// their caption, their controls, where each sits in its layout, what each
// shows and whether it starts shown and enabled.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include "tests/support/layout_snapshot.h"
#include "widgets/kmo_filter_setup_dialog.h"
#include "widgets/kmo_run_benchmark_dialog.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "widgets/kmo_subfolder_selection_dialog.h"

namespace widgets_dialog_layouts_test {

namespace {

const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);

TEST(DialogLayouts, BenchmarkForEachEndChoice) {
  for (unsigned word : {0x0000Au, 0x2000Au, 0x40000u | 300u, 0x1FFFFu}) {
    SCOPED_TRACE(word);
    KMO_RunBenchmarkDialog dialog(word, nullptr);
    kmo::test::expectLayoutMatchesGolden(&dialog, goldenDir, QStringLiteral("benchmark-%1").arg(word, 0, 16));
  }
}

TEST(DialogLayouts, SlideshowAndSubfolderDialogs) {
  KMO_Slideshow_dialog slideshow(nullptr);
  kmo::test::expectLayoutMatchesGolden(&slideshow, goldenDir, QStringLiteral("slideshow"));
  KMO_subfolderDialog subfolder(nullptr);
  kmo::test::expectLayoutMatchesGolden(&subfolder, goldenDir, QStringLiteral("subfolder"));
  KMO_SubfolderSelectionDialog selection(QStringLiteral("/x"), 3, 100, 10000, nullptr);
  kmo::test::expectLayoutMatchesGolden(&selection, goldenDir, QStringLiteral("subfolder-selection"));
}

TEST(DialogLayouts, FilterSetupInEachMode) {
  const struct {
    int mode;
    bool showClear;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    KMO_FilterSetupDialog dialog(c.mode, c.showClear, QStringLiteral("Heading"), nullptr, nullptr);
    kmo::test::expectLayoutMatchesGolden(&dialog, goldenDir,
                                         QStringLiteral("filter-setup-%1-%2").arg(c.mode).arg(c.showClear));
  }
}

}  // namespace

}  // namespace widgets_dialog_layouts_test
