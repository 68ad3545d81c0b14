// The colour, cache, decoding and XMP blocks inside a whole applier run:
// what one block leaves for a later one, and what the finish does with it.
#include <gtest/gtest.h>

#include <functional>

#include "prefs/base/kmo_prefs_applier.h"
#include "tests/prefs/recording_applier_port.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/pref_keys.h"

namespace {

void quietChecks(RecordingPort& port) {
  port.window.ints[pref_key::ExtProgCheckStart] = 0;
  port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
}

TEST(PrefsApplierProcessing, MapsRebuiltForTheDisplayRepublishTheThumbnailProfile) {
  RecordingPort port;
  quietChecks(port);
  port.window.ints[pref_key::ColorManagement] = 1;
  port.window.ints[pref_key::CMDefaultProfile] = 1;
  port.window.ints[pref_key::CMProfileForThumbnails] = 2;
  port.processing.publishedSpace = 1;
  port.answer = [](RecordingPort& p) {
    p.dialog.ints[pref_key::CMDefaultProfile] = 0;
    p.dialog.strings[pref_key::CMManualProfilePath] = "/icc/monitor.icc";
    return 1;
  };
  KMO_PrefsApplier applier(port);
  applier.run(-1);
  const QStringList& calls = port.processing.calls;
  const int rebuilt = calls.indexOf("displayProfiles 1 -1 1");
  const int published = calls.indexOf("thumbProfile 1 icc1 64");
  ASSERT_GE(rebuilt, 0) << calls.join(" | ").toStdString();
  EXPECT_GT(published, rebuilt) << calls.join(" | ").toStdString();
  EXPECT_TRUE(applier.marks().redisplay);
}

TEST(PrefsApplierProcessing, WithColourManagementOffEveryAcceptRedisplays) {
  RecordingPort port;
  quietChecks(port);
  port.window.ints[pref_key::ColorManagement] = 0;
  port.window.ints[pref_key::OEUseLinearityLimit] = 0;
  KMO_PrefsApplier(port).run(-1);
  EXPECT_TRUE(port.afterDialog().contains("redisplay")) << port.afterDialog().join(" | ").toStdString();
}

TEST(PrefsApplierProcessing, XTransSpeedReopensOnlyAnXTransFile) {
  for (const bool xtrans : {true, false}) {
    RecordingPort port;
    quietChecks(port);
    port.window.ints[pref_key::ColorManagement] = 1;
    port.window.ints[pref_key::HighSpeedXTrans] = 0;
    port.processing.xtrans = xtrans;
    port.answer = [](RecordingPort& p) {
      p.dialog.ints[pref_key::HighSpeedXTrans] = 1;
      return 1;
    };
    KMO_PrefsApplier(port).run(-1);
    EXPECT_EQ(port.afterDialog().contains("reopenCurrent"), xtrans) << xtrans;
  }
}

// Whole applier runs against golden/applier_runs.txt: every request the
// applier makes of the window, its views, its processing and its file-type
// ports, in order, and every preference the run leaves different from what
// the dialog answered. A block left out of a run, a request made with
// another value or in another place changes the file.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the file again from the present code.

// The machine-dependent defaults set as on one fixed machine.
void fixedMachine(KMO_Prefs& p) {
  KMO_Prefs::applyMachineRules(p.ints, {16 * 1024, 8, 4, 8});
  p.ints[pref_key::HighSpeedXTrans] = 0;
}

// Every integer preference moved: off becomes on, on becomes off, any
// other value one up.
void moveEveryInt(KMO_Prefs& p) {
  for (auto it = p.ints.begin(); it != p.ints.end(); ++it) *it = *it == 0 ? 1 : *it == 1 ? 0 : *it + 1;
}

struct run_case_t {
  const char* name;
  std::function<void(RecordingPort&)> before;  // on the window's preferences
  std::function<void(KMO_Prefs&)> answer;      // the dialog's edit
  int result;
};

QString describeRun(const run_case_t& c) {
  RecordingPort port;
  fixedMachine(port.window);
  if (c.before) c.before(port);
  KMO_Prefs answered;
  port.answer = [&](RecordingPort& p) {
    if (c.answer) c.answer(p.dialog);
    answered = p.dialog;
    return c.result;
  };
  KMO_PrefsApplier applier(port);
  applier.run(-1);
  QStringList lines{QStringLiteral("== %1").arg(QLatin1String(c.name))};
  for (const QString& call : port.calls) lines << "window: " + call;
  for (const QString& call : port.view.calls) lines << "view: " + call;
  for (const QString& call : port.processing.calls) lines << "processing: " + call;
  for (const QString& call : port.files.calls) lines << "files: " + call;
  if (c.result == 1) {
    for (auto it = port.window.ints.cbegin(); it != port.window.ints.cend(); ++it)
      if (answered.ints.value(it.key()) != it.value())
        lines << QStringLiteral("set: %1 %2 -> %3").arg(it.key()).arg(answered.ints.value(it.key())).arg(it.value());
  }
  const KMO_PrefsApplyMarks& m = applier.marks();
  lines << QStringLiteral("marks: reopenRaw=%1 reloadFolder=%2 redisplay=%3 reprocessRaw=%4 clearJpegCache=%5 "
                          "refreshViews=%6")
               .arg(m.reopenRaw)
               .arg(m.reloadFolder)
               .arg(m.redisplay)
               .arg(m.reprocessRaw)
               .arg(m.clearJpegCache)
               .arg(m.refreshViews);
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TEST(PrefsApplierGolden, WholeRunsMakeTheRecordedRequests) {
  const run_case_t cases[] = {
      {"accepted unchanged", nullptr, nullptr, 1},
      {"cancelled", nullptr, [](KMO_Prefs& d) { moveEveryInt(d); }, 0},
      {"accepted with every integer moved", nullptr, [](KMO_Prefs& d) { moveEveryInt(d); }, 1},
      {"accepted back from every integer moved", [](RecordingPort& p) { moveEveryInt(p.window); },
       [](KMO_Prefs& d) { moveEveryInt(d); }, 1},
      {"accepted with every text changed",
       nullptr,
       [](KMO_Prefs& d) {
         for (auto it = d.strings.begin(); it != d.strings.end(); ++it) *it = it->isEmpty() ? QStringLiteral("_T") : *it + "_T";
       },
       1},
      {"accepted while browsing subfolders with nothing open",
       [](RecordingPort& p) {
         p.processing.currentFile.clear();
         p.processing.currentFolder.clear();
         p.processing.mode = 1;
         p.processing.undelete = true;
         p.processing.features = 0x1C;
         p.processing.raw = false;
         p.processing.grid = true;
         p.loaded = false;
         p.selected.clear();
       },
       [](KMO_Prefs& d) { moveEveryInt(d); }, 1},
  };
  QString made;
  for (const run_case_t& c : cases) made += describeRun(c);

  kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR "/.."), QStringLiteral("applier_runs"));
}

}  // namespace
