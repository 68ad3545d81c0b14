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

KMO_PrefsMachine fixedMachine() {
  KMO_PrefsMachine machine;
  machine.memoryMiB = 16 * 1024;
  machine.idealThreads = 8;
  machine.physCores = 8;
  machine.logCores = 16;
  machine.avx = machine.sse41 = machine.f16c = true;
  return machine;
}

// Each page of a dialog loaded with `prefs`, against page-NN-SUFFIX.txt.
void expectPagesMatchFiles(const KMO_Prefs& prefs, const QString& suffix) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.setMachine(fixedMachine());
  dialog.prefs = prefs;
  dialog.initControls();
  // Some thread counts are bounded by the processors of the machine the
  // test runs on.
  const QRegularExpression hostThreads(
      QStringLiteral("\\.\\.%1 step (\\d+) \"\"/\" threads\"").arg(QThread::idealThreadCount()));
  ASSERT_EQ(dialog.pages.size(), dialog.sectionList->count());
  for (int i = 0; i < dialog.pages.size(); ++i) {
    SCOPED_TRACE(dialog.sectionList->item(i)->text().toStdString());
    const QString made = kmo::test::layoutSnapshot(dialog.pages.at(i))
                             .replace(hostThreads, QStringLiteral("..<threads> step \\1 \"\"/\" threads\""));
    kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                       QStringLiteral("page-%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(suffix));
  }
}

// The loaded values drive the rules that show and enable controls, so the
// pages are described after their controls have been loaded, as the user
// sees them, on a fixed machine (the limits of some controls follow it).
TEST(PrefsPageLayouts, EveryPageWithTheDefaultsMatchesItsFile) { expectPagesMatchFiles(KMO_Prefs(), QString()); }

// Every whole-number setting turned the other way (0 to 1, any other value
// to 0), which flips the rules that show, hide, enable and grey controls.
TEST(PrefsPageLayouts, EveryPageWithEverySettingTurnedMatchesItsFile) {
  KMO_Prefs turned;
  for (auto it = turned.ints.begin(); it != turned.ints.end(); ++it) it.value() = it.value() == 0 ? 1 : 0;
  expectPagesMatchFiles(turned, QStringLiteral("-turned"));
}

}  // namespace

}  // namespace prefs_page_layouts_test
