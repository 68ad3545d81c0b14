#include "views/base/multiwindow_layouts.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

// Records what the layouts ask of the window, in order.
class RecordingPort : public KMO_MultiwindowPort {
 public:
  unsigned count = 0;
  unsigned mask = 0;
  int fitMode = 0;
  bool showsRaw = true;
  multiwindow_preset_t primary{true, "canon", "eos r"};
  multiwindow_preset_t windows[3];
  QMap<QString, bool> enabled;
  QStringList calls;

  unsigned windowCount() const override { return count; }
  void setWindowCount(unsigned n, bool clearHidden) override {
    calls << QStringLiteral("count %1 %2").arg(n).arg(clearHidden);
    count = n;
  }
  unsigned filePresentMask() const override { return mask; }
  bool clearOnClose() const override { return true; }
  void setLayoutButtons(bool two, bool four) override { calls << QStringLiteral("buttons %1 %2").arg(two).arg(four); }
  void setActionChecked(const QString& id, bool checked) override {
    if (checked) calls << "checked " + id;
  }
  bool actionEnabled(const QString& id) const override { return enabled.value(id); }
  void setActionEnabled(const QString& id, bool on) override {
    calls << QStringLiteral("%1 %2").arg(id).arg(on);
    enabled[id] = on;
  }
  void setSubmenuEnabled(int place, bool on) override { calls << QStringLiteral("menu %1 %2").arg(place).arg(on); }
  void setMultiwindowMenuEnabled(bool on) override { calls << QStringLiteral("top %1").arg(on); }
  int primaryFitMode() const override { return fitMode; }
  void refitPrimary(int mode) override { calls << QStringLiteral("refit %1").arg(mode); }
  void copyPrimaryToWindow(int window) override { calls << QStringLiteral("copy to %1").arg(window); }
  bool primaryShowsRaw() const override { return showsRaw; }
  multiwindow_preset_t primaryPreset() const override { return primary; }
  multiwindow_preset_t windowPreset(int window) const override { return windows[window]; }
  void updatePresetButtons(bool raw) override { calls << QStringLiteral("preset buttons %1").arg(raw); }

  bool has(const QString& call) const { return calls.contains(call); }
};

TEST(MultiwindowLayouts, LayoutTypesMapToWindowCounts) {
  const struct {
    int type;
    unsigned count;
  } cases[] = {{-4, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 3}, {9, 3}};
  for (const auto& c : cases) EXPECT_EQ(multiwindow::countForLayout(c.type), c.count) << c.type;
}

// The two-window layout from the single window: the grid changes once, the
// buttons and the layout action follow, the submenus and entries are
// enabled in their order with window 0's only, and the menus are set up.
TEST(MultiwindowLayouts, TwoWindowLayoutSwitchesTheGridAndEnablesWindowZerosEntries) {
  RecordingPort port;
  port.fitMode = 2;
  KMO_MultiwindowLayouts(port).setMultiwindowMode(2, false);
  const QStringList expectedStart{"count 1 1", "buttons 1 0", "checked Window_Layout2", "menu 523 1",
                                  "Window_Copy0 1", "Window_Copy1 0", "Window_Copy2 0", "menu 524 1"};
  EXPECT_EQ(port.calls.mid(0, expectedStart.size()), expectedStart);
  const int refit = int(port.calls.indexOf("refit 2"));
  ASSERT_GT(refit, 0);
  EXPECT_EQ(port.calls.at(refit - 1), "menu 527 1");
  EXPECT_TRUE(port.has("Window_Swap0 1"));
  EXPECT_TRUE(port.has("Window_CopyFrom2 0"));
  EXPECT_FALSE(port.has("copy to 0"));
}

// Every submenu and entry a layout switch enables, in order, for each count.
TEST(MultiwindowLayouts, EnableStepsOfEveryCount) {
  const auto lines = [](unsigned count) {
    QStringList out;
    for (const multiwindow::enable_step_t& step : multiwindow::layoutEnableSteps(count))
      out << (step.place ? QString::number(step.place) : step.action) + (step.enabled ? " on" : " off");
    return out;
  };
  EXPECT_EQ(lines(1), (QStringList{"523 on", "Window_Copy0 on", "Window_Copy1 off", "Window_Copy2 off",
                                   "524 on", "Window_CopyGoNext0 on", "Window_CopyGoNext1 off",
                                   "Window_CopyGoNext2 off", "525 on", "Window_CopyFrom0 on", "Window_CopyFrom1 off",
                                   "Window_CopyFrom2 off", "526 on", "Window_Swap0 on", "Window_Swap1 off",
                                   "Window_Swap2 off", "527 on"}));
  const QStringList none = lines(0), all = lines(3);
  ASSERT_EQ(none.size(), 17);
  ASSERT_EQ(all.size(), 17);
  for (int i = 0; i < 17; ++i) {
    EXPECT_TRUE(none[i].endsWith(" off")) << qPrintable(none[i]);
    EXPECT_TRUE(all[i].endsWith(" on")) << qPrintable(all[i]);
  }
  const QStringList two = lines(2);
  EXPECT_EQ(two.mid(1, 3), (QStringList{"Window_Copy0 on", "Window_Copy1 on", "Window_Copy2 off"}));
}

// The layout already shown: the grid is left alone, but states are written
// again; a primary view without a fit mode is not refitted.
TEST(MultiwindowLayouts, TheShownLayoutRewritesStatesWithoutTouchingTheGrid) {
  RecordingPort port;
  port.count = 3;
  KMO_MultiwindowLayouts(port).setMultiwindowMode(3, false);
  EXPECT_FALSE(port.calls.filter("count ").size());
  EXPECT_TRUE(port.has("buttons 0 1"));
  EXPECT_TRUE(port.has("checked Window_Layout4"));
  EXPECT_TRUE(port.has("Window_CopyGoNext2 1"));
  EXPECT_FALSE(port.calls.filter("refit").size());
}

TEST(MultiwindowLayouts, ButtonsToggleBackToTheSingleWindowAndCopyVariantsCopy) {
  RecordingPort port;
  KMO_MultiwindowLayouts layouts(port);
  layouts.genericButton(1);
  EXPECT_EQ(port.count, 1u);
  layouts.genericButton(1);
  EXPECT_EQ(port.count, 0u);
  EXPECT_TRUE(port.has("checked Window_Layout1"));
  layouts.genericButton(3);
  layouts.genericButton(1);
  EXPECT_EQ(port.count, 1u);

  port.calls.clear();
  layouts.setMultiwindowMode(1, true);
  EXPECT_TRUE(port.has("copy to 0"));
  EXPECT_FALSE(port.calls.filter("Window_ClearWindow0").size());  // the copy sets the menus up itself
  port.calls.clear();
  layouts.setMultiwindowMode(0, true);
  EXPECT_FALSE(port.has("copy to 0"));
  EXPECT_TRUE(port.has("Window_ClearWindow0 0"));
}

// The per-window entries: the copies to windows 1 and 2 with four windows
// only; a window's own entries when it is shown and holds a file. Window 1
// keeps a path from an earlier four-window layout yet stays disabled.
TEST(MultiwindowLayouts, MenuEntriesFollowTheCountAndTheFilesShown) {
  const struct {
    unsigned count, mask;
    bool copy1, from0, from1, from2;
  } cases[] = {
      {0, 7, false, false, false, false},
      {1, 0, false, false, false, false},
      {1, 7, false, true, false, false},
      {3, 5, true, true, false, true},
  };
  for (const auto& c : cases) {
    QMap<QString, bool> states;
    for (const auto& s : multiwindow::menuStates(c.count, c.mask)) states[s.action] = s.enabled;
    EXPECT_EQ(states.value("Window_Copy1"), c.copy1) << c.count << " " << c.mask;
    EXPECT_EQ(states.value("Window_CopyGoNext2"), c.copy1);
    EXPECT_EQ(states.value("Window_CopyFrom0"), c.from0);
    EXPECT_EQ(states.value("Window_ClearWindow0"), c.from0);
    EXPECT_EQ(states.value("Window_Swap1"), c.from1);
    EXPECT_EQ(states.value("Window_CopySettings2"), c.from2);
    EXPECT_FALSE(states.contains("Window_Copy0"));
  }
}

// Copy settings: a shown window with a valid preset of the same camera,
// only while the primary window shows valid raw data; states are written
// only when they change.
TEST(MultiwindowLayouts, CopySettingsNeedRawDataAndTheSameCamera) {
  RecordingPort port;
  port.count = 3;
  port.windows[0] = {true, "canon", "eos r"};
  port.windows[1] = {true, "canon", "eos rp"};
  port.windows[2] = {false, "canon", "eos r"};
  KMO_MultiwindowLayouts layouts(port);
  layouts.enableCopySettingsButtons();
  EXPECT_EQ(port.calls, (QStringList{"preset buttons 1", "Window_CopySettings0 1"}));

  port.calls.clear();
  port.count = 1;
  port.windows[1] = port.windows[0];
  layouts.enableCopySettingsButtons();
  EXPECT_EQ(port.calls, (QStringList{"preset buttons 1"}));  // window 1 not shown, window 0 unchanged

  port.calls.clear();
  port.showsRaw = false;
  layouts.enableCopySettingsButtons();
  EXPECT_EQ(port.calls, (QStringList{"preset buttons 0", "Window_CopySettings0 0"}));

  port.calls.clear();
  port.showsRaw = true;
  port.primary.valid = false;
  layouts.enableCopySettingsButtons();
  EXPECT_EQ(port.calls, (QStringList{"preset buttons 1"}));
}

TEST(MultiwindowLayouts, ControlsSwitchTheMenuAndTheLayoutSubmenu) {
  RecordingPort port;
  KMO_MultiwindowLayouts(port).enableMultiWindowControls(false);
  EXPECT_EQ(port.calls, (QStringList{"top 0", "menu 522 0"}));
}

}  // namespace
