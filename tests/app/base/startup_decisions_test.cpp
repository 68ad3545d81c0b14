// Decisions of the start-up: first-run GPU preferences, metadata workers,
// the notice at start and the grid mode.
#include "app/base/startup_decisions.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"

namespace {

// All four "no value stored" bits together, as on a run where none of the GPU preferences exists
// yet.
constexpr quint32 kAllGpuMissing = KMO_Prefs::NoGPUProcessing | KMO_Prefs::NoResampleAdvancedLimit |
                                   KMO_Prefs::NoDownsampleMode | KMO_Prefs::NoResampleMode;

// Builds the full result in the order firstRunGpuDefaults() returns it. Vectors compare element by
// element, so a changed order fails as well as a changed value.
QVector<pref_value_t> all(int gpu, int limit, int down, int resample) {
  return {{"GPUProcessing2", gpu}, {"ResampleAdvancedLimit", limit}, {"DownsampleMode", down}, {"ResampleMode", resample}};
}

// GPU processing is switched on only when the renderer is good, half floats are available and the
// mode is 2 or 3. The other three values follow the renderer alone: 100, 3 and 2 for a good one,
// 50, 1 and 1 otherwise. That is why the row without F16C differs from the first row in its first
// value only.
TEST(FirstRunGpuDefaults, ByRendererProcessorAndMode) {
  const struct {
    const char* name;
    int mode;
    bool halfFloat, good;
    QVector<pref_value_t> expected;
  } cases[] = {
      {"good renderer with F16C", 2, true, true, all(1, 100, 3, 2)},
      {"other renderer", 2, true, false, all(0, 50, 1, 1)},
      {"good renderer without F16C", 2, false, true, all(0, 100, 3, 2)},
      {"mode 3 counts as GPU capable", 3, true, true, all(1, 100, 3, 2)},
      {"mode 1 never gets GPU processing", 1, true, true, all(0, 100, 3, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firstRunGpuDefaults(kAllGpuMissing, 0, c.mode, c.halfFloat, c.good), c.expected);
  }
}

// With no missing bit set, a stored limit of 2 or 250 is kept, but 0 and 1 are replaced by the
// renderer's default, 100 for a good one and 50 otherwise. The result lists only the values to be
// changed, so an empty vector means nothing to store.
TEST(FirstRunGpuDefaults, StoredValuesStayExceptALimitOfOne) {
  EXPECT_TRUE(firstRunGpuDefaults(0, 2, 2, true, true).isEmpty());
  EXPECT_TRUE(firstRunGpuDefaults(0, 250, 2, true, false).isEmpty());
  const QVector<pref_value_t> one{{"ResampleAdvancedLimit", 100}};
  EXPECT_EQ(firstRunGpuDefaults(0, 1, 2, true, true), one);
  const QVector<pref_value_t> zero{{"ResampleAdvancedLimit", 50}};
  EXPECT_EQ(firstRunGpuDefaults(0, 0, 2, true, false), zero);
  // Only the missing ones are set.
  const QVector<pref_value_t> onlyMode{{"ResampleMode", 2}};
  EXPECT_EQ(firstRunGpuDefaults(KMO_Prefs::NoResampleMode, 100, 2, true, true), onlyMode);
}

// The setting is held between 1 and twice the thread count: 17 on 8 threads gives 16, and -5 gives
// 1. The lower bound wins when the two conflict, so 0 threads, with an upper bound of 0, still
// gives one worker.
TEST(MetadataWorkerCount, LimitedToTwiceTheThreadsAndAtLeastOne) {
  const struct {
    qint32 setting;
    int threads, expected;
  } cases[] = {{0, 8, 1}, {64, 8, 16}, {4, 8, 4}, {16, 8, 16}, {17, 8, 16}, {-5, 8, 1}, {3, 0, 1}, {2000000, 4, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << " on " << c.threads);
    EXPECT_EQ(metadataWorkerCount(c.setting, c.threads), c.expected);
  }
}

// The rows fix the priority. A first run suppresses everything, even a version change reported
// with it. A version change then shows its notice whatever the tips arguments are. Tips come last
// and need both a dialog and the wish for them; if they were opened before, the result is tipsOff
// rather than none, so callers can tell the two apart.
TEST(StartupNotice, FirstRunNothingVersionChangeWhatsNewElseTipsOnce) {
  const struct {
    const char* name;
    quint32 report;
    bool haveTips;
    qint32 tipsWanted;
    bool wasOpened;
    startup_notice_t expected;
  } cases[] = {
      {"first run", KMO_Prefs::FirstRun, true, 1, false, startup_notice_t::none},
      {"first run after a version change", KMO_Prefs::FirstRun | KMO_Prefs::Version104To200, true, 1, false,
       startup_notice_t::none},
      {"version 1.04 to 1.05", KMO_Prefs::Version104To105, true, 1, false, startup_notice_t::whatsNew},
      {"version 1.04 to 1.06", KMO_Prefs::Version104To106, true, 1, true, startup_notice_t::whatsNew},
      {"version 1.04 to 2.00", KMO_Prefs::Version104To200, false, 0, false, startup_notice_t::whatsNew},
      {"tips due", 0, true, 1, false, startup_notice_t::tips},
      {"tips shown before", 0, true, 1, true, startup_notice_t::tipsOff},
      {"tips not wanted", 0, true, 0, false, startup_notice_t::none},
      {"no tips dialog", 0, false, 1, false, startup_notice_t::none},
      {"an unclosed last run is no version change", KMO_Prefs::LastRunNotClosed, true, 1, false,
       startup_notice_t::tips},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(startupNotice(c.report, c.haveTips, c.tipsWanted, c.wasOpened), c.expected);
  }
}

// A first argument of 1 is enough by itself. With 0, the second must be 1 and the third true;
// either one alone starts outside the grid.
TEST(StartInGrid, StartInGridModeWinsElseTheRememberedMode) {
  EXPECT_TRUE(startInGrid(1, 0, false));
  EXPECT_TRUE(startInGrid(1, 1, false));
  EXPECT_TRUE(startInGrid(0, 1, true));
  EXPECT_FALSE(startInGrid(0, 1, false));
  EXPECT_FALSE(startInGrid(0, 0, true));
}

}  // namespace
