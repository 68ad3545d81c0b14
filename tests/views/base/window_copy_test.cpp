/*
 * Checks how KMO_WindowCopy copies an image from the primary window to a secondary one, opens or
 * swaps a secondary window's file in the primary, and applies a secondary window's settings to the
 * primary image. The tests reach it through FakeWindow, which answers from plain fields and logs
 * requests as short strings in calls. A test sets those fields and the preferences, makes one or
 * more copies, then compares the log, the fields and the XMP records. Many checks compare the
 * whole log, so an added, dropped or reordered request makes them fail.
 */
#include "views/base/window_copy.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "vocab/kmo_prefs.h"

namespace {

// The values match FakeWindow's tables: +2N is curve 11 and Daylight is white-balance entry 5. The
// exposure of 0.5 plus the baseline of 0.7 gives the 1.2 expected in several tests.
raw_processing_preset_t cameraPreset() {
  raw_processing_preset_t p;
  p.flags = raw_processing_preset_t::VALID;
  p.exposure = 0.5f;
  p.curveName = "+2N";
  p.wbName = "Daylight";
  p.wbCoeffs = {2.0f, 1.0f, 1.5f};
  p.make = "canon";
  p.model = "eos r";
  return p;
}

// A primary window with a raw file shown, two secondary windows and a
// window that records what it is asked to do.
class FakeWindow : public KMO_WindowCopyPort {
 public:
  unsigned count = 1;
  // The fourth entry belongs to a window past the three with a scale of their own; a test sets it
  // to show that it is not consulted.
  double scales[4] = {1.0, 1.0, 1.0, 1.0};
  QString paths[4];
  // Holds the image index plus one, so that 0 can mean no image shown. A value of 2 therefore
  // stands for index 1.
  int indexProperty[4] = {};
  raw_processing_preset_t presets[3];
  double primary = 1.0;
  // An index into images: 0 is the raw image (R), 1 the second one (I) and 2 the external one (E).
  int shown = 0;
  QString current = "/photos/a.cr2";
  bool gridNoRaw = false;
  QString selected = "/photos/selected.cr2";
  bool images[3] = {true, true, false};
  bool raw = true;
  raw_processing_preset_t primaryPresetValue = cameraPreset();
  float ble = 0.7f;
  // Anything below -12 means that no manual correction is set, as this start value does;
  // effectiveExposure then answers 0.25 instead.
  float manual = -20.0f;
  int curve = 9;
  // Names missing here, such as an empty one, are looked up as -1. The white-balance entries below
  // work alike: Auto and Custom are absent on purpose of the lookup and come back as -1.
  QMap<QString, int> curves{{"sRGB", 0}, {"Gamma 2.2", 2}, {"-5N", 4}, {"0N", 9}, {"+2N", 11}, {"+4UW", 20}};
  int colourCount = 3;
  QMap<QString, int> wbEntries{{"As Shot", 0}, {"Daylight", 5}, {"Shade", 7}};
  float match = 1.0f;
  bool customOk = true;
  QMap<QString, bool> checks, enabled;
  QStringList listedPaths{"/photos/b.cr2"};
  bool shift = false;
  bool onScreen = true;  // the secondary windows have been on screen
  raw_processing_preset_t pending = cameraPreset();
  int requested = -1;
  bool lockFree = true;
  QString lockCall;
  QVector<kmo_display_xmp_t> records;
  QStringList calls;

  unsigned windowCount() const override { return count; }
  double windowScale(int window) const override { return scales[window]; }
  QString windowPath(int window) const override { return paths[window]; }
  int windowIndexProperty(int window) const override { return indexProperty[window]; }
  raw_processing_preset_t windowPreset(int window) const override { return presets[window]; }
  void setWindowPreset(int window, const raw_processing_preset_t& preset, bool enableButton) override {
    presets[window] = preset;
    calls << QStringLiteral("title preset %1 button %2").arg(window).arg(enableButton);
  }
  // Stores the path and index as a window on screen would, so later steps of the same copy see
  // them. A window that was never on screen returns false before anything is stored.
  bool setSceneData(int window, const QString& path, const QString& type, int index, int memoryMode,
                    double zoom) override {
    if (!onScreen) {
      calls << QStringLiteral("scene %1 not on screen").arg(window);
      return false;
    }
    paths[window] = path;
    indexProperty[window] = index + 1;
    calls << QStringLiteral("scene %1 %2 %3 %4 mem %5 zoom %6").arg(window).arg(path, type).arg(index).arg(memoryMode)
                 .arg(zoom);
    return true;
  }
  void showExposureMarks(int window, bool over, bool under) override {
    calls << QStringLiteral("marks %1 %2 %3").arg(window).arg(over).arg(under);
  }
  void setSharpeningEnabled(int window, bool on) override {
    calls << QStringLiteral("sharpen %1 %2").arg(window).arg(on);
  }
  void refreshSubview(int window) override { calls << QStringLiteral("refresh %1").arg(window); }
  double primaryScale() const override { return primary; }
  int shownImageIndex() const override { return shown; }
  QString currentFile() const override { return current; }
  bool gridWithoutRawRead() const override { return gridNoRaw; }
  QString selectedThumbnailFile() const override { return selected; }
  bool imagePresent(int index) const override { return images[index]; }
  bool hasRawData() const override { return raw; }
  raw_processing_preset_t primaryPreset() const override { return primaryPresetValue; }
  float fullBLE() const override { return ble; }
  float effectiveExposure() const override { return manual >= -12.0f ? manual : 0.25f; }
  void setExposure(float ev) override { manual = ev; }
  int toneCurve() const override { return curve; }
  void setToneCurve(int index) override { curve = index; }
  int toneCurveIndex(const QString& name) const override { return curves.value(name, -1); }
  int toneCurveCount() const override { return 21; }
  // Both numbers are made from the row, so a record tells which row was read: row 11 gives 110 and
  // -11.
  std::array<int, 2> crsContrastOf(int row) const override { return {row * 10, -row}; }
  int colours() const override { return colourCount; }
  int wbnameToCWBIndex(const QString& name) const override { return wbEntries.value(name, -1); }
  // A match is reported for entry 2 alone, so an automatic white balance that is kept shows up as
  // wb mode 2.
  float wbMatch(int index, const QVector<float>&) const override { return index == 2 ? match : 0.0f; }
  bool setCustomWB(const QVector<float>& c) override {
    calls << QStringLiteral("custom wb %1").arg(c.size());
    return customOk;
  }
  QVector<float> normalizedWbCoeffs() const override { return {2.0f, 1.0f, 1.5f}; }
  void calcCCTandTint(int* temperature, int* tint) const override {
    *temperature = 5200;
    *tint = 3;
  }
  void reprocessFile() override { calls << "reprocess"; }
  bool actionChecked(const QString& id) const override { return checks.value(id); }
  bool actionEnabled(const QString& id) const override { return enabled.value(id); }
  void setActionEnabled(const QString& id, bool on) override {
    enabled[id] = on;
    calls << QStringLiteral("%1 %2").arg(id).arg(on);
  }
  // As the window's menus do: the copy-settings entry of every shown window
  // that holds a file.
  void setupMultiwindowMenus() override {
    // The entries are written straight to the map and not through setActionEnabled, so calls holds
    // just the entries the copy switches by itself. An entry turned off before this call would be
    // turned on again if its window is shown and holds a file.
    calls << "menus";
    for (unsigned i = 0; i < 3; ++i)
      enabled[QStringLiteral("Window_CopySettings%1").arg(i)] = i < count && !paths[i].isEmpty();
  }
  void nextFile() override { calls << "next file"; }
  bool listed(const QString& path) const override { return listedPaths.contains(path); }
  void beep() override { calls << "beep"; }
  bool shiftHeld() const override { return shift; }
  void setPendingPreset(const raw_processing_preset_t& preset) override { pending = preset; }
  void setRequestedImageIndex(int index) override { requested = index; }
  void openCopiedFile(const QString& path, bool requestedIndex, bool pendingPreset) override {
    calls << QStringLiteral("open %1 index %2 preset %3")
                 .arg(path)
                 .arg(int(requestedIndex))
                 .arg(int(pendingPreset));
  }
  void setWBModeLogic(int index) override { calls << QStringLiteral("wb mode %1").arg(index); }
  void displayExposureValue() override { calls << "exposure shown"; }
  void showContrastName() override { calls << "contrast shown"; }
  void displayImage() override { calls << "display"; }
  void forceImageRefresh() override { calls << "force refresh"; }
  void turnOE() override { calls << "oe"; }
  void updateStatsWindow() override { calls << "stats"; }
  void setHistogramShift(float ev) override { calls << QStringLiteral("histogram %1").arg(double(ev)); }
  void writeRPPS(unsigned flags) override { calls << QStringLiteral("rpps 0x%1").arg(flags, 0, 16); }
  bool waitForProcessing(int tries, int ms, const QString& message, bool beep, bool thumbs) override {
    // The arguments go to lockCall and not to calls, which keeps the lock try out of the
    // comparisons of the whole log.
    lockCall = QStringLiteral("%1 %2 %3 %4 %5").arg(tries).arg(ms).arg(message).arg(beep).arg(thumbs);
    return lockFree;
  }
  void clearProcessingLocks() override { calls << "unlock"; }
  void setCFXMPData(const kmo_display_xmp_t& record, unsigned flags) override {
    records << record;
    calls << QStringLiteral("xmp 0x%1").arg(flags, 0, 16);
  }

  bool has(const QString& call) const { return calls.contains(call); }
  // Returns the logged calls that begin with prefix, in their order, so a test can check one kind
  // of request and its number while ignoring the rest.
  QStringList matching(const QString& prefix) const {
    QStringList found;
    for (const QString& c : calls)
      if (c.startsWith(prefix)) found << c;
    return found;
  }
};

// The preferences and the fake window are declared before copy because it is built from them.
// Tests change both afterwards and expect the next copy to follow. GoogleTest makes a new fixture
// for each test, so no change leaks into the next.
struct WindowCopyTest : testing::Test {
  KMO_Prefs prefs;
  FakeWindow w;
  KMO_WindowCopy copy{prefs, w};

  void SetUp() override {
    // WriteRPPS and MultiWindowOnOpenFile are not set here: a test that expects the settings
    // sidecar or a requested index has to switch them on.
    for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
             {"GpuMemoryUsage", 2}, {"MultiWindowRefreshMode", 1}, {"UseAdobeBLE", 1}, {"ToneCurveType", 4},
             {"UseXMP", 1}, {"UseAdobeXMPExposureWB", 1}, {"AdobeXMPContrast", 1}})
      prefs.ints[pref_key_t(QString::fromLatin1(key))] = value;
    // Window 0 starts with a valid preset and a path found in listedPaths, so it can serve as the
    // source of settings and of a file without more setup.
    w.presets[0] = cameraPreset();
    w.paths[0] = "/photos/b.cr2";
  }
  void setPref(const char* key, int value) { prefs.ints[pref_key_t(QString::fromLatin1(key))] = value; }
};

TEST(WindowCopyRules, TypeLettersFollowTheShownImage) {
  // Indexes outside 0 to 2 are held to the nearest end, -1 giving R and 7 giving E. Without raw
  // data the letter is J even for index 1.
  const struct {
    int index;
    bool raw;
    const char* letter;
  } cases[] = {{0, true, "R"}, {1, true, "I"}, {2, true, "E"}, {-1, true, "R"}, {7, true, "E"}, {1, false, "J"}};
  for (const auto& c : cases) EXPECT_EQ(window_copy::typeLetter(c.index, c.raw), c.letter) << c.index << c.raw;
}

TEST(WindowCopyRules, RefreshModeTable) {
  // Mode 0 and below never redraw in these rows, and mode 2 redraws even at 0.25 against 1.0. Mode
  // 1 wants scales that are nearly equal: 1.0 against 1.04 passes, 0.25 against 1.0 does not.
  const struct {
    int mode;
    double window, primary;
    bool refresh;
  } cases[] = {
      {0, 1.0, 1.0, false},  {-3, 1.0, 1.0, false}, {1, 1.0, 1.0, true},  {1, 1.0, 1.04, true},
      {1, 0.25, 1.0, false}, {2, 0.25, 1.0, true},  {2, 1.0, 1.0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(window_copy::refreshAfterCopy(c.mode, c.window, c.primary), c.refresh) << c.mode << " " << c.window;
}

TEST_F(WindowCopyTest, RawImageCopiedWithItsPresetMarksAndRefresh) {
  w.count = 3;
  w.checks["OverExposure"] = true;
  w.scales[1] = 1.02;
  w.primary = 1.0;
  copy.copyToWindow(1, false);
  // The scale of 1.02 is close enough to the primary's 1.0 for the redraw in mode 1. The menus
  // come last because they read the path that the scene call has just stored; earlier, window 1
  // would still count as empty.
  EXPECT_EQ(w.calls, (QStringList{"scene 1 /photos/a.cr2 R 0 mem 2 zoom 1", "title preset 1 button 1",
                                  "marks 1 1 0", "sharpen 1 1", "refresh 1", "menus"}));
  EXPECT_TRUE(w.enabled["Window_CopySettings1"]);
  EXPECT_EQ(w.presets[1].model, "eos r");
}

// Every window's own scale decides its redraw in mode 1, the last one's
// too: a window at the primary's scale is redrawn, one at another is not.
TEST_F(WindowCopyTest, EachWindowsOwnScaleDecidesItsRedraw) {
  w.count = 3;
  // The primary is away from 1 so that the default scale cannot stand in for the window's own:
  // 2.01 has to redraw, 1.0 must not.
  w.primary = 2.0;
  for (int window : {0, 1, 2}) {
    for (const auto& [scale, refresh] : {std::pair{2.01, true}, std::pair{1.0, false}}) {
      SCOPED_TRACE(testing::Message() << window << " at " << scale);
      w.calls.clear();
      w.scales[window] = scale;
      copy.copyToWindow(window, false);
      EXPECT_EQ(w.has(QStringLiteral("refresh %1").arg(window)), refresh);
    }
  }
}

// A window past the three with their own scale counts as at scale 1: in
// mode 1 it is redrawn when the primary is at 1, not otherwise.
TEST_F(WindowCopyTest, AWindowPastTheThreeCountsAsAtScaleOne) {
  w.count = 4;
  w.scales[3] = 0.3;
  // In the second round the primary's 0.3 equals scales[3], yet no redraw is expected, which shows
  // that the window counts as 1 and not as its stored scale.
  for (const auto& [primary, refresh] : {std::pair{1.0, true}, std::pair{0.3, false}}) {
    SCOPED_TRACE(primary);
    w.calls.clear();
    w.primary = primary;
    copy.copyToWindow(3, false);
    EXPECT_EQ(w.has("refresh 3"), refresh);
    EXPECT_TRUE(w.has(QStringLiteral("scene 3 /photos/a.cr2 R 0 mem 2 zoom %1").arg(primary)));
  }
}

// An external JPEG of a RAW+JPEG pair: "E", an empty preset with the
// copy-settings button and entry off, and no sharpening with the raw-only
// preference; a window at another scale is not redrawn in mode 1.
TEST_F(WindowCopyTest, ExternalJpegGetsNoPresetAndNoCopySettings) {
  w.shown = 2;
  w.images[2] = true;
  w.scales[0] = 0.3;
  setPref("SharpenRawOnly", 1);
  copy.copyToWindow(0, true);
  // The copy-settings entry is switched off after the menus, since they have just enabled it for a
  // window that now holds a file. The true passed to the copy is what brings the next file.
  EXPECT_EQ(w.calls, (QStringList{"scene 0 /photos/a.cr2 E 2 mem 2 zoom 1", "title preset 0 button 0", "marks 0 0 0",
                                  "sharpen 0 0", "next file", "menus", "Window_CopySettings0 0"}));
  EXPECT_FALSE(w.enabled["Window_CopySettings0"]);
  // SetUp gave this window a valid preset, so the copy has to overwrite it with an empty one;
  // otherwise settings of the former image could be copied from a JPEG.
  EXPECT_FALSE(w.presets[0].flags & raw_processing_preset_t::VALID);
}

TEST_F(WindowCopyTest, LoneImageIsTypeJAndGridSelectionStandsInForNoCurrentFile) {
  w.shown = 1;
  w.raw = false;
  // With no current file and a grid shown without reading raw data, the selected thumbnail
  // supplies the path. The image index stays 1 although the letter becomes J.
  w.current.clear();
  w.gridNoRaw = true;
  copy.copyToWindow(0, false);
  EXPECT_TRUE(w.has("scene 0 /photos/selected.cr2 J 1 mem 2 zoom 1")) << w.calls.join('\n').toStdString();
}

TEST_F(WindowCopyTest, HiddenWindowOrMissingImageCopiesNothing) {
  copy.copyToWindow(1, false);  // one window shown
  copy.copyToWindow(-1, false);
  EXPECT_TRUE(w.calls.isEmpty());
  w.shown = 2;  // the external image is not held
  copy.copyToWindow(0, true);
  // A shown window still gets its menus set up when the image is missing, but there is no scene
  // call and, despite the true, no move to the next file.
  EXPECT_EQ(w.calls, QStringList{"menus"});
}

// The windows of a layout chosen while the thumbnail grid covers them have
// never been on screen: a copy (here a copy and page) leaves the window,
// its title, the menus and the current file alone.
TEST_F(WindowCopyTest, WindowNeverOnScreenTakesNoCopy) {
  w.count = 1;
  w.onScreen = false;
  const QString path = w.paths[0];
  const raw_processing_preset_t preset = w.presets[0];
  copy.copyToWindow(0, true);
  // The refused scene call ends the copy, so neither the menus nor the next file may follow it in
  // the log.
  EXPECT_EQ(w.calls, QStringList{"scene 0 not on screen"});
  EXPECT_EQ(w.paths[0], path);
  EXPECT_EQ(w.presets[0].flags, preset.flags);
  EXPECT_EQ(w.presets[0].model, preset.model);
}

TEST_F(WindowCopyTest, CopyFromWindowOpensItsFileWithTheFlagsOfShiftAndPreference) {
  const struct {
    bool shift;
    int onOpen;
    const char* open;
    int requested;
    bool pending;
  } cases[] = {
      {false, 0, "open /photos/b.cr2 index 0 preset 0", -1, false},
      {true, 0, "open /photos/b.cr2 index 0 preset 1", -1, true},
      {false, 1, "open /photos/b.cr2 index 1 preset 0", 1, false},
      {true, 1, "open /photos/b.cr2 index 1 preset 1", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    w.calls.clear();
    w.requested = -1;
    // FakeWindow starts with a valid pending preset; emptying it means a VALID flag found below
    // was set by this copy.
    w.pending = {};
    w.shift = c.shift;
    // Index 1 plus one, which is why the rows with the preference on expect a request for 1.
    w.indexProperty[0] = 2;
    setPref("MultiWindowOnOpenFile", c.onOpen);
    copy.copyFromOrSwapWithWindow(0, QString(), false);
    EXPECT_EQ(w.calls, QStringList{c.open});
    EXPECT_EQ(w.requested, c.requested);
    EXPECT_EQ(bool(w.pending.flags & raw_processing_preset_t::VALID), c.pending);
  }
  // No index shown in the window asks for none.
  w.indexProperty[0] = 0;
  // The last row left 1 in requested and nothing has reset it, so the -1 has to be written by this
  // call.
  copy.copyFromOrSwapWithWindow(0, QString(), false);
  EXPECT_EQ(w.requested, -1);
}

TEST_F(WindowCopyTest, SwapCopiesThePrimaryImageFirst) {
  w.paths[0] = "/photos/b.cr2";
  // The scene call replaces the path of window 0, so the swap must take the old path first; read
  // afterwards, it would open a.cr2, the file already in the primary.
  copy.copyFromOrSwapWithWindow(0, QString(), true);
  ASSERT_GE(w.calls.size(), 2);
  EXPECT_EQ(w.calls.first(), "scene 0 /photos/a.cr2 R 0 mem 2 zoom 1");
  // The window's former file is the one opened, not the copied one.
  EXPECT_EQ(w.calls.last(), "open /photos/b.cr2 index 0 preset 0");
}

TEST_F(WindowCopyTest, SwapOnEmptyPrimaryDoesNothingButCopyFromStillOpens) {
  for (bool& image : w.images) image = false;
  // A swap needs an image in the primary to hand over and stops without one. Copying from a window
  // takes nothing from the primary, so it still opens the file.
  copy.copyFromOrSwapWithWindow(0, QString(), true);
  EXPECT_TRUE(w.calls.isEmpty());
  copy.copyFromOrSwapWithWindow(0, QString(), false);
  EXPECT_EQ(w.calls, QStringList{"open /photos/b.cr2 index 0 preset 0"});
}

TEST_F(WindowCopyTest, UnlistedOrEmptyWindowFile) {
  w.paths[0] = "/photos/gone.cr2";
  copy.copyFromOrSwapWithWindow(0, QString(), true);
  // The check of the list comes before the copy: a swap that cannot open the window's file must
  // not have replaced it already.
  EXPECT_EQ(w.calls, QStringList{"beep"});
  w.calls.clear();
  w.paths[0].clear();
  copy.copyFromOrSwapWithWindow(0, QString(), false);
  // Window 3 is refused even though the path passed with it is a listed one.
  copy.copyFromOrSwapWithWindow(3, "/photos/b.cr2", false);
  EXPECT_TRUE(w.calls.isEmpty());
}

// ---- Copy settings ----

TEST_F(WindowCopyTest, FlagWordsOfTheMasks) {
  setPref("WriteRPPS", 1);
  // Mask 1 is the exposure, 2 the white balance and 4 the tone curve; 255 asks for all. The words
  // are combined bit by bit: 0x8, 0x20 and 0x200 give 0x228, and 0x418, 0x420 and 0x600 give
  // 0x638.
  const struct {
    unsigned mask;
    const char* rpps;
    const char* xmp;
  } cases[] = {
      {1, "rpps 0x8", "xmp 0x418"},
      {2, "rpps 0x20", "xmp 0x420"},
      {4, "rpps 0x200", "xmp 0x600"},
      {255, "rpps 0x228", "xmp 0x638"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    w.calls.clear();
    // The copies change the primary, so it is put back for each row. With the curve left at 11,
    // copying +2N again would count as no change and mask 4 would write nothing.
    w.curve = 9;
    w.manual = -20.0f;
    copy.copySettingsFromWindow(0, c.mask);
    EXPECT_EQ(w.matching("rpps"), QStringList{c.rpps});
    EXPECT_EQ(w.matching("xmp"), QStringList{c.xmp});
    EXPECT_TRUE(w.has("unlock"));
  }
}

TEST_F(WindowCopyTest, XmpRecordCarriesTheChangedValues) {
  copy.copySettingsFromWindow(0, 255);
  ASSERT_EQ(w.records.size(), 1);
  const kmo_display_xmp_t& r = w.records.first();
  EXPECT_FLOAT_EQ(r.exposure, 1.2f);
  // The tone curve is applied before the record is filled: the curve is 11, from +2N, and the
  // contrast pair is that of row 11, not of the former curve 9.
  EXPECT_EQ(r.toneCurve, 11);
  EXPECT_EQ(r.crsContrast, 110);
  EXPECT_EQ(r.crsSecond, -11);
  EXPECT_EQ(r.wbCoeffs, (QVector<float>{2.0f, 1.0f, 1.5f}));
  EXPECT_EQ(r.temperature, 5200);
  EXPECT_EQ(r.tint, 3);
  // A white-balance mode was set: it redisplays by itself.
  EXPECT_FALSE(w.has("reprocess"));
  EXPECT_TRUE(w.has("wb mode 5"));
  EXPECT_TRUE(w.has("histogram 1.2"));

  // Without the camera-raw form: no crs flags, temperature or contrast pair,
  // and the exposure field stays at its not-set value for a WB-only copy.
  setPref("UseAdobeXMPExposureWB", 0);
  w.calls.clear();
  copy.copySettingsFromWindow(0, 2);
  EXPECT_EQ(w.matching("xmp"), QStringList{"xmp 0x20"});
  EXPECT_EQ(w.records.last().temperature, 0);
  EXPECT_FLOAT_EQ(w.records.last().exposure, -16.0f);
  // The fields of what was not copied keep their not-set values too.
  const kmo_display_xmp_t& wbOnly = w.records.last();
  EXPECT_EQ(wbOnly.tint, 0);
  EXPECT_EQ(wbOnly.toneCurve, 0);
  EXPECT_EQ(wbOnly.crsContrast, 0);
  EXPECT_EQ(wbOnly.crsSecond, 0);
  EXPECT_EQ(wbOnly.wbCoeffs, (QVector<float>{2.0f, 1.0f, 1.5f}));
}

// The camera-raw contrast pair is read from the row of the shown tone
// curve, held to the table: the last row and one past give the last row's
// pair, a negative index the first row's.
TEST_F(WindowCopyTest, XmpContrastPairComesFromTheShownCurvesRowInsideTheTable) {
  // toneCurveCount gives 21, so 20 is the last row; 21 and 40 are held to it, and -1 and -7 to row
  // 0.
  const struct {
    int curve;
    int row;
  } cases[] = {{0, 0}, {-1, 0}, {-7, 0}, {1, 1}, {19, 19}, {20, 20}, {21, 20}, {40, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    w.records.clear();
    // Mask 1 copies the exposure alone, so the curve set here is still the shown one when the pair
    // is read.
    w.curve = c.curve;
    w.manual = -20.0f;
    copy.copySettingsFromWindow(0, 1);
    ASSERT_EQ(w.records.size(), 1);
    EXPECT_EQ(w.records[0].crsContrast, c.row * 10);
    EXPECT_EQ(w.records[0].crsSecond, -c.row);
  }
  // Without the contrast preference, or without the camera-raw form, no
  // pair is written.
  for (const auto& [off, xmp] : {std::pair{"AdobeXMPContrast", "xmp 0x18"}, std::pair{"UseAdobeXMPExposureWB", "xmp 0x8"}}) {
    SCOPED_TRACE(off);
    // Both preferences go back on before one is switched off, so each round tests one alone.
    // Without the contrast 0x418 loses 0x400 and becomes 0x18; without the camera-raw form it
    // loses 0x10 as well and becomes 0x8.
    setPref("AdobeXMPContrast", 1);
    setPref("UseAdobeXMPExposureWB", 1);
    setPref(off, 0);
    w.calls.clear();
    w.records.clear();
    // Row 7 would give 70 and -7, so the zeros below cannot come from a pair that was written
    // after all.
    w.curve = 7;
    copy.copySettingsFromWindow(0, 1);
    ASSERT_EQ(w.records.size(), 1);
    EXPECT_EQ(w.records[0].crsContrast, 0);
    EXPECT_EQ(w.records[0].crsSecond, 0);
    EXPECT_EQ(w.matching("xmp"), QStringList{xmp});
  }
}

TEST_F(WindowCopyTest, ExposureIsCopiedRelativeToTheBaseline) {
  copy.copySettingsFromWindow(0, 1);
  EXPECT_FLOAT_EQ(w.manual, 1.2f);  // 0.5 + baseline 0.7
  EXPECT_TRUE(w.has("exposure shown"));
  EXPECT_TRUE(w.has("reprocess") && w.has("display") && w.has("force refresh"));
  // After the redisplay come the exposure marks, the statistics and the
  // histogram's shift, in that order.
  const int refreshed = w.calls.indexOf("force refresh");
  ASSERT_GE(refreshed, 0);
  ASSERT_GT(w.calls.size(), refreshed + 3);
  EXPECT_EQ(w.calls.mid(refreshed, 3), QStringList({"force refresh", "oe", "stats"}));
  EXPECT_TRUE(w.calls.at(refreshed + 3).startsWith("histogram ")) << w.calls.at(refreshed + 3).toStdString();
  setPref("UseAdobeBLE", 0);
  copy.copySettingsFromWindow(0, 1);
  // With the baseline preference off the window's 0.5 is taken as it is, without the 0.7.
  EXPECT_FLOAT_EQ(w.manual, 0.5f);

  // A window whose manual correction was off: nothing to copy, nothing done.
  w.presets[0].exposure = -16.0f;
  // The preset's -16 stands for no correction. Starting from 3 shows that the primary's own value
  // survives and is neither cleared nor shifted.
  w.manual = 3.0f;
  w.calls.clear();
  copy.copySettingsFromWindow(0, 1);
  EXPECT_FLOAT_EQ(w.manual, 3.0f);
  EXPECT_TRUE(w.calls.isEmpty());
}

TEST_F(WindowCopyTest, ToneCurveIsClampedToTheContrastCurves) {
  // The contrast curves run from 4 to 20 here. Gamma 2.2, at index 2, and unknown names, at -1,
  // are raised to 4. Nothing is changed or written when the result is already shown, as with +2N
  // at 11, or when ToneCurveType is 3 or 0.
  const struct {
    int type;
    const char* name;
    int current;
    int result;
    bool changed;
  } cases[] = {
      {4, "+2N", 9, 11, true},       {4, "+4UW", 9, 20, true},  {4, "Gamma 2.2", 9, 4, true},
      {4, "", 9, 4, true},           {4, "nonsense", 9, 4, true}, {4, "sRGB", 4, 4, false},
      {4, "+2N", 11, 11, false},     {3, "+2N", 9, 9, false},   {0, "+4UW", 2, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setPref("ToneCurveType", c.type);
    w.calls.clear();
    w.curve = c.current;
    w.presets[0].curveName = c.name;
    copy.copySettingsFromWindow(0, 4);
    EXPECT_EQ(w.curve, c.result);
    EXPECT_EQ(w.has("contrast shown"), c.changed);
    EXPECT_EQ(w.matching("xmp").size(), c.changed ? 1 : 0);
  }
}

TEST_F(WindowCopyTest, WhiteBalanceByNameAutoAndCustom) {
  // A name found among the entries sets its own mode, Shade giving 7. The others set the preset's
  // coefficients as a custom balance and then mode 4, except an Auto that matches well enough. If
  // the custom balance is refused no mode is set, so the image has to be reprocessed instead.
  const struct {
    const char* name;
    float match;
    bool customOk;
    QStringList calls;
  } cases[] = {
      {"Shade", 0, true, {"wb mode 7"}},
      {"As Shot", 0, true, {"wb mode 0"}},
      {"Auto", 1.0f, true, {"wb mode 2"}},
      {"Auto", 0.99f, true, {"custom wb 3", "wb mode 4"}},
      // "Auto" stays automatic only above a match of 0.9999.
      {"Auto", 0.9999f, true, {"custom wb 3", "wb mode 4"}},
      {"Auto", 0.99995f, true, {"wb mode 2"}},
      {"Custom", 1.0f, true, {"custom wb 3", "wb mode 4"}},
      {"Tungsten?", 0, true, {"custom wb 3", "wb mode 4"}},
      {"Custom", 0, false, {"custom wb 3", "reprocess"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.calls.clear();
    w.presets[0].wbName = c.name;
    w.match = c.match;
    w.customOk = c.customOk;
    copy.copySettingsFromWindow(0, 2);
    // The calls are gathered by kind and both lists sorted, so this checks which calls were made
    // and how often, not their order.
    QStringList wb = w.matching("wb mode") + w.matching("custom wb") + w.matching("reprocess");
    wb.sort();
    QStringList expected = c.calls;
    expected.sort();
    EXPECT_EQ(wb, expected);
    // The flag word says white balance whether or not the mode was set.
    EXPECT_EQ(w.matching("xmp"), QStringList{"xmp 0x420"});
  }
}

TEST_F(WindowCopyTest, WhiteBalanceNotCopiedWithoutUsableData) {
  // The preset keeps its name and coefficients in each row, so the refusal comes from the
  // monochrome flag, the flag for no white balance, or an image with a single colour.
  const struct {
    quint32 flags;
    int colours;
  } cases[] = {{raw_processing_preset_t::VALID | raw_processing_preset_t::MONOCHROME, 3},
               {raw_processing_preset_t::VALID | raw_processing_preset_t::NO_WB, 3},
               {raw_processing_preset_t::VALID, 1}};
  for (const auto& c : cases) {
    w.calls.clear();
    w.presets[0].flags = c.flags;
    w.colourCount = c.colours;
    copy.copySettingsFromWindow(0, 2);
    EXPECT_TRUE(w.calls.isEmpty()) << c.flags << " " << c.colours;
  }
}

TEST_F(WindowCopyTest, NothingCopiedWithoutRawDataShownOrPreset) {
  // The log is never cleared in this test, so the one check at the end covers the empty mask, an
  // image other than the raw one, an empty preset and a primary without images.
  copy.copySettingsFromWindow(0, 0);
  w.shown = 1;
  copy.copySettingsFromWindow(0, 255);
  w.shown = 0;
  w.presets[2] = {};
  copy.copySettingsFromWindow(7, 255);  // clamped to window 2, which holds no preset
  for (bool& image : w.images) image = false;
  copy.copySettingsFromWindow(0, 255);
  EXPECT_TRUE(w.calls.isEmpty());
}

// The XMP write takes one 20 ms try of the lock that beeps and gives up
// while thumbnails wait; when it fails the settings stay applied and the
// processing-settings sidecar is still written.
TEST_F(WindowCopyTest, XmpWriteTakesTheShortLockTry) {
  setPref("WriteRPPS", 1);
  w.lockFree = false;
  copy.copySettingsFromWindow(0, 1);
  EXPECT_EQ(w.lockCall, "1 20 savePresetToXMP: current file is in progress, not change XMP data 1 1");
  EXPECT_TRUE(w.matching("xmp").isEmpty());
  // The locks are cleared after a try that succeeded, as the test of the flag words expects; after
  // a failed one they belong to the work in progress and stay.
  EXPECT_FALSE(w.has("unlock"));
  EXPECT_TRUE(w.has("rpps 0x8"));
  EXPECT_FLOAT_EQ(w.manual, 1.2f);

  // Read-only XMP: no lock try at all.
  w.lockCall.clear();
  setPref("XMPReadonly", 1);
  copy.copySettingsFromWindow(0, 1);
  EXPECT_TRUE(w.lockCall.isEmpty());
}

}  // namespace
