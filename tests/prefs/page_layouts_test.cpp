// Every preference page as it first opens, against the files kept in
// golden/layouts/: its groups and controls, where each sits in its layout,
// what each shows and whether it starts shown and enabled.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QRegularExpression>
#include <QThread>

#include "prefs/kmo_prefs_dialog.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/kmo_prefs.h"

namespace prefs_page_layouts_test {

namespace {

// The loaded defaults drive the rules that show and enable controls, so the
// pages are described after their controls have been loaded, as the user
// sees them, on a fixed machine (the limits of some controls follow it).
TEST(PrefsPageLayouts, EveryPageMatchesItsFile) {
  KMO_Prefs_Dialog dialog(nullptr);
  KMO_PrefsMachine machine;
  machine.memoryMiB = 16 * 1024;
  machine.idealThreads = 8;
  machine.physCores = 8;
  machine.logCores = 16;
  machine.avx = machine.sse41 = machine.f16c = true;
  dialog.setMachine(machine);
  dialog.prefs = KMO_Prefs();
  dialog.initControls();
  const QRegularExpression hostThreads(
      QStringLiteral("\\.\\.%1 step (\\d+) \"\"/\" threads\"").arg(QThread::idealThreadCount()));
  ASSERT_EQ(dialog.pages.size(), dialog.sectionList->count());
  for (int i = 0; i < dialog.pages.size(); ++i) {
    SCOPED_TRACE(dialog.sectionList->item(i)->text().toStdString());
    // Some thread counts are bounded by the processors of the machine the
    // test runs on.
    const QString made = kmo::test::layoutSnapshot(dialog.pages.at(i))
                             .replace(hostThreads, QStringLiteral("..<threads> step \\1 \"\"/\" threads\""));
    kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                       QStringLiteral("page-%1").arg(i, 2, 10, QLatin1Char('0')));
  }
}

}  // namespace

}  // namespace prefs_page_layouts_test
