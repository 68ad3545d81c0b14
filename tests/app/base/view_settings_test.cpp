// Bringing back the display state of the last run.
#include "app/base/view_settings.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Writes down every call, in order.
class RecordingTarget : public KMO_ViewSettingsTarget {
 public:
  // One shared list for all handlers, so a test sees the order across different handlers and not
  // just that each was called.
  QStringList calls;

  void setChannelMask(int mask) override { add("channel", mask); }
  void setFocusPeakMode(int mode) override { add("fp", mode); }
  void setOverlayGridByIndex(int index) override { add("overlay", index); }
  // Logs the action id and the state as 1 or 0, apart from the handler call, so tests can see that
  // the action is checked before its handler runs.
  void setActionChecked(const QString& id, bool checked) override {
    calls << QStringLiteral("check %1 %2").arg(id).arg(checked ? 1 : 0);
  }
  void boostShadows() override { calls << "boostShadows"; }
  void boostHighlights() override { calls << "boostHighlights"; }
  void linearMode() override { calls << "linearMode"; }
  void turnUSMEX(int state) override { add("usm", state); }
  void turnExposureCorrection() override { calls << "exposureCorrection"; }
  void turnOE() override { calls << "OE"; }
  void turnUE() override { calls << "UE"; }
  void setGridRawReadButton(bool checked) override { add("rawButton", checked ? 1 : 0); }
  void switchGridRawRead() override { calls << "switchGridRawRead"; }

 private:
  // Writes the name and the value as one text, for example "usm -1", so a wrong value fails the
  // same comparison as a wrong call.
  void add(const char* what, int value) { calls << QStringLiteral("%1 %2").arg(what).arg(value); }
};

// Runs applyViewSettings() on a fresh target, so no calls carry over from one row to the next.
QStringList restored(const QVariantMap& stored) {
  RecordingTarget target;
  applyViewSettings(stored, target);
  return target.calls;
}

// The keys the display state is saved under, in order.
TEST(ViewSettings, TheKeysSaved) {
  QStringList keys;
  for (int i = 0; i < viewSettingsKeyCount; ++i) keys << QString::fromLatin1(viewSettingsKeys[i]);
  // Compares names and order together. The names are what a stored state is looked up by, so a
  // renamed key would no longer find values saved before.
  EXPECT_EQ(keys, (QStringList{"ChannelMask", "FocusPeakMode", "OverlayGrid", "BoostShadows", "BoostHighlights",
                               "LinearMode", "ScreenSharpening2", "ExposureCorrection", "OEShow", "UEShow",
                               "GridRawRead"}));
}

TEST(ViewSettings, EveryKeyDrivesItsHandlerInOrder) {
  // As the store gives them back: texts.
  const QVariantMap stored = {
      {"ChannelMask", "2"},       {"FocusPeakMode", "8"},   {"OverlayGrid", "3"},
      {"BoostHighlights", "true"}, {"ScreenSharpening2", "1"}, {"ExposureCorrection", "true"},
      {"OEShow", "false"},        {"UEShow", "true"},       {"GridRawRead", "true"},
  };
  // Each action is checked first and its handler called after it, so the handler can rely on the
  // new state. The action id may differ from the key: OEShow checks OverExposure, and
  // ScreenSharpening2 checks ScreenSharpening. OEShow is stored as "false" and still runs its
  // handler, with the action unchecked. BoostShadows and LinearMode are not stored and leave no
  // calls.
  EXPECT_EQ(restored(stored), (QStringList{
                                  "channel 2",
                                  "fp 8",
                                  "overlay 3",
                                  "check BoostHighlights 1",
                                  "boostHighlights",
                                  "check ScreenSharpening 1",
                                  "usm 1",
                                  "check ExposureCorrection 1",
                                  "exposureCorrection",
                                  "check OverExposure 0",
                                  "OE",
                                  "check UnderExposure 1",
                                  "UE",
                                  "rawButton 1",
                                  "switchGridRawRead",
                              }));
  // A missing key is not the same as a stored "false": with nothing stored no handler is called,
  // not even the one for OEShow.
  EXPECT_TRUE(restored({}).isEmpty());
}

// Shadows win over linear mode when both are stored on, and stored off values of these two cause
// no call at all. For sharpening, 0 is a real state and checks the action, -1 unchecks it but is
// still passed on, and -2 is ignored. The values are typed here, bool and int, where the test
// above uses texts, so both forms must be understood.
TEST(ViewSettings, BoostAndSharpeningRows) {
  const struct {
    const char* what;
    QVariantMap stored;
    QStringList calls;
  } cases[] = {
      {"linear and shadows: shadows only",
       {{"LinearMode", true}, {"BoostShadows", true}},
       {"check BoostShadows 1", "boostShadows"}},
      {"linear only", {{"LinearMode", true}}, {"check LinearModeDisplay 1", "linearMode"}},
      {"all stored off: nothing changes", {{"BoostShadows", false}, {"LinearMode", false}}, {}},
      {"sharpening -1: unchecked and passed on", {{"ScreenSharpening2", -1}}, {"check ScreenSharpening 0", "usm -1"}},
      {"sharpening 0", {{"ScreenSharpening2", 0}}, {"check ScreenSharpening 1", "usm 0"}},
      {"sharpening -2: untouched", {{"ScreenSharpening2", -2}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(restored(c.stored), c.calls);
  }
}

}  // namespace
