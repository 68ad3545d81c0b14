// The small dialogs as they open, against the files kept in golden/layouts/:
// their caption, their controls, where each sits in its layout, what each
// shows and whether it starts shown and enabled.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include "tests/support/layout_snapshot.h"
#include "widgets/kmo_filter_setup_dialog.h"
#include "widgets/kmo_scroll_dialog.h"
#include "widgets/kmo_run_benchmark_dialog.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_splash.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "widgets/kmo_subfolder_selection_dialog.h"
#include "widgets/kmo_tips.h"
#include "widgets/kmo_update_dialog.h"
#include "widgets/kmo_update_notification.h"
#include "widgets/kmo_updates.h"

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

// The update check's window while it waits, without an address, with a new
// version and up to date; the background check's notice; the text window.
TEST(DialogLayouts, UpdateWindowsInEachStateAndTheTextWindow) {
  KMO_updates downloader;
  KMO_UpdateDialog waiting(&downloader, QUrl(QStringLiteral("https://updates.example.invalid/check")), nullptr);
  kmo::test::expectLayoutMatchesGolden(&waiting, goldenDir, QStringLiteral("update-waiting"));
  KMO_UpdateDialog noAddress(&downloader, QUrl(), nullptr);
  kmo::test::expectLayoutMatchesGolden(&noAddress, goldenDir, QStringLiteral("update-no-address"));
  const struct {
    const char* reply;
    const char* name;
  } replies[] = {{"UPDATES YES VERSION 9.9 URL https://downloads.example.invalid/get\n", "update-new-version"},
                 {"UPDATES NO\n", "update-up-to-date"}};
  for (const auto& r : replies) {
    SCOPED_TRACE(r.name);
    KMO_UpdateDialog dialog(&downloader, QUrl(QStringLiteral("https://updates.example.invalid/check")), nullptr);
    dialog.downloaded(QByteArray(r.reply));
    kmo::test::expectLayoutMatchesGolden(&dialog, goldenDir, QString::fromLatin1(r.name));
  }
  KMO_UpdateNotification notice(QStringLiteral("9.9"), nullptr);
  kmo::test::expectLayoutMatchesGolden(&notice, goldenDir, QStringLiteral("update-notification"));
  KMO_ScrollDialog text(QStringLiteral("first<br/>second"), QStringLiteral("Debug log"), QStringLiteral("Header"),
                        nullptr, true, true, 450, 550);
  kmo::test::expectLayoutMatchesGolden(&text, goldenDir, QStringLiteral("scroll-dialog"));
}

// The tips window before its pages are read: shown at start or not.
TEST(DialogLayouts, TipsWindowWithAndWithoutTheStartupChoice) {
  for (const bool atStartup : {true, false}) {
    SCOPED_TRACE(atStartup);
    KMO_Tips tips(atStartup, 3, 0, QString(), nullptr);
    kmo::test::expectLayoutMatchesGolden(&tips, goldenDir, QStringLiteral("tips-%1").arg(int(atStartup)));
  }
}

// The splash of the start and the About box it becomes with its button.
TEST(DialogLayouts, SplashWithAndWithoutItsDismissButton) {
  for (const bool dismiss : {false, true}) {
    SCOPED_TRACE(dismiss);
    KMO_splash splash(12, 1, false, dismiss, QPalette(QColor(64, 64, 64)), nullptr);
    kmo::test::expectLayoutMatchesGolden(&splash, goldenDir, QStringLiteral("splash-%1").arg(int(dismiss)));
  }
}

}  // namespace

}  // namespace widgets_dialog_layouts_test
