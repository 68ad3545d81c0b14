/*
 * Stands in for the whole window in memory: a single object implements six port interfaces, with
 * setters that write plain public fields and getters that read them back. A test fills the fields,
 * runs the display controls on what ports() returns, then inspects the fields, counters and call
 * lists. Because the six ports are one object, a change made through one shows through the others'
 * fields at once. The white-balance methods work on a table that starts empty, so a test has to
 * fill it before a mode is set.
 */
#pragma once
// The window around the display controls as plain records: actions and
// bottom-bar controls as check and enable maps, the scenes as arrays, a
// processor with a white-balance table, a manual panel and a window that
// counts its redisplays and records every XMP write.
#include <QMap>
#include <QSet>
#include <QStringList>
#include <array>
#include <vector>

#include "views/base/kmo_display_controls.h"
#include "views/base/picture_zoom_info.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

// The arguments of one setCFXMPData call. The record is held by value, so later changes to the
// caller's record don't alter what was logged.
struct XmpWrite {
  kmo_display_xmp_t record;
  unsigned flags;
};

// Several method names serve two ports at once: checked, enabled, setChecked and setEnabled take a
// QString for an action and a KMO_BarControl for a bottom-bar control, and the argument type alone
// picks the map.
struct FakeDisplay : KMO_DisplayActionsPort,
                     KMO_BottomBarPort,
                     KMO_DisplayScenesPort,
                     KMO_ControlsProcessorPort,
                     KMO_ManualWBPanelPort,
                     KMO_ControlsWindowPort {
  // ---- Actions: every id named in `actionIds` exists ----
  QSet<QString> actionIds;
  // An id with no entry reads as unchecked but enabled, so a test only has to write the
  // exceptions.
  QMap<QString, bool> checks, actionEnabled;
  QMap<int, bool> menus;
  bool exists(const QString& id) const override { return actionIds.contains(id); }
  bool checked(const QString& id) const override { return checks.value(id); }
  bool enabled(const QString& id) const override { return actionEnabled.value(id, true); }
  // The five channel actions form one exclusive group.
  void setChecked(const QString& id, bool on) override {
    // A check on an unknown id leaves no trace, so a test that expects a mark must first put the
    // id in actionIds.
    if (!exists(id)) return;
    static const QStringList group = {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel",
                                      "Show_BW"};
    // Only switching on clears the group; switching the checked one off leaves all five off. With
    // "Show_RGBFullcolor" on, setChecked("Show_BW", true) first sets all five to false, then the
    // line below turns "Show_BW" back on.
    if (on && group.contains(id))
      for (const QString& other : group) checks[other] = false;
    checks[id] = on;
  }
  // Unlike setChecked, this records the state even for an id that isn't in actionIds.
  void setEnabled(const QString& id, bool on) override { actionEnabled[id] = on; }
  void setMenuEnabled(int place, bool on) override { menus[place] = on; }

  // ---- Bottom bar ----
  QMap<KMO_BarControl, bool> barChecks, barVisible, bold;
  // Controls start enabled and visible, through the default given to value(), but unchecked and
  // with empty text.
  QMap<KMO_BarControl, bool> barEnabled;
  QMap<KMO_BarControl, QString> texts, tips;
  int refits = 0, widthCalls = 0, widthValues = 0, behaviour = 0;
  QStringList presets;
  // Keyed by preset row and held apart from the texts; a row never given flags reads as 0.
  QMap<int, int> flags;
  int preset = 0;
  bool checked(KMO_BarControl c) const override { return barChecks.value(c); }
  void setChecked(KMO_BarControl c, bool on) override { barChecks[c] = on; }
  bool enabled(KMO_BarControl c) const override { return barEnabled.value(c, true); }
  void setEnabled(KMO_BarControl c, bool on) override { barEnabled[c] = on; }
  bool visible(KMO_BarControl c) const override { return barVisible.value(c, true); }
  void setVisible(KMO_BarControl c, bool on) override { barVisible[c] = on; }
  QString text(KMO_BarControl c) const override { return texts.value(c); }
  void setText(KMO_BarControl c, const QString& t) override { texts[c] = t; }
  void setToolTip(KMO_BarControl c, const QString& t) override { tips[c] = t; }
  void setBold(KMO_BarControl c, bool b) override { bold[c] = b; }
  void refitContrastGroup() override { ++refits; }
  void setWBButtonWidth(int mode, int values) override {
    ++widthCalls;
    widthMode = mode;
    widthValues = values;
  }
  // Stays -1 until the first setWBButtonWidth call, so mode 0 can be told from no call.
  int widthMode = -1;
  int textBehaviour() const override { return behaviour; }
  int presetCount() const override { return presets.size(); }
  // A row outside the list reads as an empty string, while setPresetText needs a row that already
  // exists.
  QString presetText(int i) const override { return presets.value(i); }
  int presetFlags(int i) const override { return flags.value(i); }
  void setPresetFlags(int i, int f) override { flags[i] = f; }
  void setPresetText(int i, const QString& t) override { presets[i] = t; }
  void appendPreset(const QString& t) override { presets << t; }
  void removeLastPreset() override { presets.removeLast(); }
  int presetIndex() const override { return preset; }
  void setPresetIndex(int i) override { preset = i; }

  // ---- Scenes: index 0 the primary window, 1..3 the secondary ones ----
  int secondaryShown = 0;
  bool imageShownFlag = true;
  // The port numbers windows from -1, hence the w + 1 in the methods below: -1 reaches slot 0, the
  // primary window, and 2 reaches slot 3. Valid w is therefore -1 to 2.
  std::array<int, 4> channels{}, sharpening{-1, -1, -1, -1}, lastSetting{1, 1, 1, 1}, repaints{};
  std::array<int, 4> overlay{-1, 0, 1, 1};
  std::array<float, 4> activeOE{}, activeUE{};
  std::array<int, 4> shader{};
  float focusOpacity = 0;
  int focusDisplay = 0;
  bool hasPrimary() const override { return true; }
  int shownSecondaryCount() const override { return secondaryShown; }
  bool primaryImageShown() const override { return imageShownFlag; }
  int channel(int w) const override { return channels[w + 1]; }
  void setChannelMask(int w, int mask) override { channels[w + 1] = mask; }
  void repaint(int w) override { ++repaints[w + 1]; }
  int overlayIndex() const override { return overlay[0]; }
  void setOverlayParams(int index, unsigned flag, int x, int y) override {
    // Slot 0 is what overlayIndex() reads back. The cast is needed because the four values share
    // an int array and braces refuse a narrowing conversion.
    overlay = {index, static_cast<int>(flag), x, y};
  }
  void selectShader(int r, int d, int f, int m) override { shader = {r, d, f, m}; }
  void setFocus(float o, int d) override {
    focusOpacity = o;
    focusDisplay = d;
  }
  void setActiveOE(const std::array<float, 4>& l) override { activeOE = l; }
  void setActiveUE(const std::array<float, 4>& l) override { activeUE = l; }
  // The marks shown in each secondary window: 1 on, 0 off, -1 never set.
  std::array<int, 3> secondaryOE{-1, -1, -1}, secondaryUE{-1, -1, -1};
  // Here w counts the secondary windows from 0 with no shift, so it runs from 0 to 2. The bool is
  // stored as 1 or 0, which keeps an explicit "off" distinct from the initial -1.
  void showOESecondary(int w, bool on) override { secondaryOE[w] = on; }
  void showUESecondary(int w, bool on) override { secondaryUE[w] = on; }
  int sharpeningState(int w) const override { return sharpening[w + 1]; }
  // Leaves lastSetting alone: the last setting is whatever the test put there.
  void setSharpeningState(int w, int s) override { sharpening[w + 1] = s; }
  int lastSharpeningSetting(int w) const override { return lastSetting[w + 1]; }

  // ---- Processor ----
  std::array<bool, 3> present{true, false, false};
  std::array<bool, 3> onDemandMark{};
  // Indices whose unpacking is to fail; the others succeed.
  QSet<int> failingUnpacks;
  float boostValue = 0;
  int reprocessed = 0;
  bool correction = true;
  float autoEv = 0, manualEv = -20, ble = 0;
  bool baseline = true;
  int curve = 9;
  int colourCount = 3;
  QString description = QStringLiteral("RGBG");
  int wb = 0;
  std::vector<QVector<float>> table;
  std::array<float, 4> current{1, 1, 1, 1};
  int cct = 5000, cctTint = 0;
  bool holdsImage() const override { return present[0] || present[1] || present[2]; }
  bool imagePresent(int i) const override { return i >= 0 && i < 3 && present[i]; }
  bool onDemand(int i) const override { return i >= 0 && i < 3 && onDemandMark[i]; }
  // The mark goes whether or not unpacking works, so the same image isn't reported as on demand
  // again. A failure also drops the image from present: with images 0 and 1 present and 1 in
  // failingUnpacks, the call for 1 returns false and getNextImageIndex(0, false) then answers 0.
  bool unpackOnDemandImage(int i) override {
    onDemandMark[i] = false;
    if (!failingUnpacks.contains(i)) return true;
    present[i] = false;
    return false;
  }
  // The next sub-image as the processor chooses it.
  int getNextImageIndex(int from, bool preferExternal) const override {
    // With all three present, the steps run 0, 1, 2, 0. preferExternal matters only when starting
    // from 0, where it tries 2 before 1. If no other image is present, the starting index comes
    // back.
    if (from == 1) return present[2] ? 2 : present[0] ? 0 : 1;
    if (from >= 2) return present[0] ? 0 : present[1] ? 1 : 2;
    if (preferExternal) return present[2] ? 2 : present[1] ? 1 : 0;
    return present[1] ? 1 : present[2] ? 2 : 0;
  }
  std::array<float, 3> scales{1.0f, 1.0f, 1.0f};
  float decodeScale(int i) const override { return scales[i]; }
  void reprocessFile() override { ++reprocessed; }
  float boost() const override { return boostValue; }
  void setBoost(float v) override { boostValue = v; }
  // The levels shifted by the exposure correction are told apart.
  std::array<float, 4> openedOELevels(bool shifted) const override {
    return shifted ? std::array<float, 4>{0.9f, 0.9f, 0.9f, 0.9f} : std::array<float, 4>{0.45f, 0.45f, 0.45f, 0.45f};
  }
  std::array<float, 4> openedUELevels() const override { return {0.1f, 0.1f, 0.1f, 0.1f}; }
  bool exposureCorrection() const override { return correction; }
  void setExposureCorrection(bool on) override { correction = on; }
  float autoExposure() const override { return autoEv; }
  float manualExposure() const override { return manualEv; }
  void setManualExposure(float ev) override { manualEv = ev; }
  bool baselineFlag() const override { return baseline; }
  float fullBLE() const override { return ble; }
  int toneCurve() const override { return curve; }
  void setToneCurve(int i) override { curve = i; }
  QString toneCurveName() const override { return QStringLiteral("row%1").arg(curve); }
  // Both numbers derive from the row, so a test can tell which row was used: row 3 gives 30 and
  // -3.
  std::array<int, 2> crsContrastOf(int row) const override { return {row * 10, -row}; }
  float minExposureShift() const override { return -12.0f; }
  float maxExposureShift() const override { return 12.0f; }
  int colours() const override { return colourCount; }
  QString colourDescription() const override { return description; }
  int wbIndex() const override { return wb; }
  int wbTableSize() const override { return static_cast<int>(table.size()); }
  QString wbEntryName(int i) const override { return QStringLiteral("entry%1").arg(i); }
  // A row counts as usable from two values up; the range check comes first so that a bad index
  // never reaches the table.
  bool wbEntryUsable(int i) const override {
    return i >= 0 && i < wbTableSize() && table[static_cast<size_t>(i)].size() > 1;
  }
  std::array<float, 4> currentMultipliers() const override { return current; }
  // Needs at least one table row. With five rows, index 5 becomes 0 when wrapping and 4 when not,
  // and a negative index becomes 0. Usability isn't checked, so choosing an empty row sets all
  // four multipliers to zero.
  void setWBmode(int index, bool wrap) override {
    if (index >= wbTableSize()) index = wrap ? 0 : wbTableSize() - 1;
    wb = std::max(index, 0);
    const QVector<float>& m = table[static_cast<size_t>(wb)];
    // A three-value row such as 2, 1, 1.5 gives 2, 1, 1.5, 0.
    for (int k = 0; k < 4; ++k) current[k] = k < m.size() ? m[k] : 0.0f;
  }
  // Row 4 is the custom entry. Fewer than three values, or a table without that row, leave
  // everything as it was. The current multipliers change only once setWBmode selects the row.
  void setCustomWBCoeffs(const QVector<float>& m) override {
    if (m.size() >= 3 && table.size() > 4) table[4] = m;
  }
  QPointF sampledPoint;
  int sampledSize = 0;
  // Needs a table of at least five rows. The coefficients written are fixed, whatever the point
  // and size, and the mode in use stays the same until setWBmode(4).
  bool setCustomWB(QPointF p, int size) override {
    sampledPoint = p;
    sampledSize = size;
    table[4] = {2.0f, 1.0f, 1.5f};
    return true;
  }
  // Answers with the values the test set, independent of the current multipliers; both pointers
  // must be valid.
  void calcCCTandTint(int* t, int* tint) const override {
    *t = cct;
    *tint = cctTint;
  }
  // A simple formula that tests can work out by hand: 5000 with tint 50 gives 2, 1, 2.5.
  QVector<float> calcWBFromCCTandTint(int t, int tint) override {
    return {static_cast<float>(t) / 2500.0f, 1.0f, 2.0f + static_cast<float>(tint) / 100.0f};
  }
  int findCameraAutoWBMode() const override { return 2; }

  // ---- Manual panel ----
  bool panelShown = false;
  QVector<float> panelSaved, panelChannelSaved, panelWorking;
  int panelSavedIndex = 0;
  // No method here raises these two; the test does, playing the user, and the controls clear them.
  bool panelOk = false, panelChanged = false;
  double panelTemperature = 5500, panelTint = 0;
  int startValueCalls = 0;
  bool shown() const override { return panelShown; }
  void show() override { panelShown = true; }
  void hide() override { panelShown = false; }
  int placed = 0;
  void place() override { ++placed; }
  QVector<float> savedMultipliers() const override { return panelSaved; }
  QVector<float> savedChannelCoefficients() const override { return panelChannelSaved; }
  QVector<float> workingCoefficients() const override { return panelWorking; }
  int savedTableIndex() const override { return panelSavedIndex; }
  bool okAccepted() const override { return panelOk; }
  void clearOkAccepted() override { panelOk = false; }
  bool userChanged() const override { return panelChanged; }
  void clearUserChanged() override { panelChanged = false; }
  double temperatureValue() const override { return panelTemperature; }
  double tintValue() const override { return panelTint; }
  // Withdraws a pending OK but keeps panelChanged. The multipliers land in panelSaved, not in the
  // channel coefficients.
  void setStartValues(int t, int tint, const QVector<float>& m, int index) override {
    ++startValueCalls;
    panelOk = false;
    panelSaved = m;
    panelSavedIndex = index;
    panelTemperature = t;
    panelTint = tint;
  }
  QString panelDescription;
  int panelColours = 0;
  // Shares panelSavedIndex with setStartValues, so the later of the two calls decides the index.
  void setChannelData(const QString& d, int colours, const QVector<float>& m, int index) override {
    panelDescription = d;
    panelColours = colours;
    panelChannelSaved = m;
    panelSavedIndex = index;
  }

  // ---- Window ----
  bool started = true, grid = false, opening = false;
  int displays = 0, refreshes = 0, updates = 0, stats = 0, histograms = 0, beeps = 0;
  float histogramShift = 0;
  QStringList logLines;
  int shownImage = 0, preferredImage = 0;
  QMap<int, float> zoomMemory;
  bool writable = true, lockFree = true;
  int lockReleases = 0;
  QStringList lockMessages;
  std::vector<XmpWrite> xmpWrites;
  // Each kind of write has its own list, so order is known within a kind but not between kinds.
  QList<unsigned> rppsWrites, fullWrites;
  bool startupFinished() const override { return started; }
  bool gridMode() const override { return grid; }
  bool openingInProgress() const override { return opening; }
  // Every repaint asked of the view, with its argument, in order.
  QStringList viewRepaints;
  // Logged twice: shownCalls places it among the window's other refreshes, viewRepaints keeps its
  // argument.
  void displayImage(bool noRepaint) override {
    ++displays;
    shownCalls << QStringLiteral("displayImage");
    viewRepaints << (noRepaint ? QStringLiteral("display without repaint") : QStringLiteral("display"));
  }
  void forceImageRefresh(bool force) override {
    ++refreshes;
    viewRepaints << (force ? QStringLiteral("forced refresh") : QStringLiteral("refresh"));
  }
  void updateAll() override { ++updates; }
  void updateStatsWindow() override { ++stats; }
  void updateHistogram() override {
    ++histograms;
    shownCalls << QStringLiteral("updateHistogram");
  }
  void setHistogramShift(float ev) override { histogramShift = ev; }
  int histogramChannel = -1;
  void setHistogramChannel(int mask) override { histogramChannel = mask; }
  QList<int> panelRefreshes;  // the refresh mode of each repaint after a panel change
  void refreshAfterPanelChange(int mode) override { panelRefreshes << mode; }
  void beep() override { ++beeps; }
  void log(const QString& t) override { logLines << t; }
  int shownIndex() const override { return shownImage; }
  int preferredIndex() const override { return preferredImage; }
  // Moves both indices together; a test that needs them to differ sets the fields directly.
  void setShownIndex(int i) override { shownImage = preferredImage = i; }
  void rememberZoom(int i, float z) override { zoomMemory[i] = z; }
  bool zoomKnown = true;  // false: the window has no image in its view to tell the zoom of
  // Touches only the zoom, and nothing when it is unknown, so the caller's own starting values
  // survive.
  void fillPictureZoomInfo(pictureZoomInfo& info) override {
    if (zoomKnown) info.zoom = 0.5f;
  }
  // The window's refreshes after another image of the file is shown, in order.
  QStringList shownCalls;
  pictureZoomInfo shownAt;
  // The zoom becomes part of the logged text, so 0.5 reads "showAtZoom 0.5"; shownAt keeps the
  // last info whole.
  void showAtZoom(const pictureZoomInfo& info) override {
    shownAt = info;
    shownCalls << QStringLiteral("showAtZoom %1").arg(info.zoom);
  }
  void enableCopySettingsButtons() override { shownCalls << QStringLiteral("enableCopySettingsButtons"); }
  int selectionRefreshes = 0;
  void updateImageSelectionButtons() override { ++selectionRefreshes; }
  void updateSBzoomAndCursor() override { shownCalls << QStringLiteral("updateSBzoomAndCursor"); }
  void updateStatusBarFilename() override { shownCalls << QStringLiteral("updateStatusBarFilename"); }
  void setGridControls() override { shownCalls << QStringLiteral("setGridControls"); }
  void setJPEGRAWActions() override { shownCalls << QStringLiteral("setJPEGRAWActions"); }
  bool xmpWritable() const override { return writable; }
  // Every attempt is logged, refused ones too, as "200:text" for 200 ms. A refusal also counts a
  // beep. Taking or releasing the lock never changes lockFree, so the answer stays the same until
  // the test alters it.
  bool tryProcessingLock(int ms, const QString& message) override {
    lockMessages << QStringLiteral("%1:%2").arg(ms).arg(message);
    if (!lockFree) ++beeps;
    return lockFree;
  }
  void releaseProcessingLock() override { ++lockReleases; }
  void setCFXMPData(const kmo_display_xmp_t& r, unsigned f) override { xmpWrites.push_back({r, f}); }
  void writeRPPS(unsigned f) override { rppsWrites << f; }
  void writeFullXMP(unsigned f) override { fullWrites << f; }

  // Each entry is this same object seen through one of its bases, so it has to outlive the
  // controls built on the result.
  KMO_DisplayControls::Ports ports() { return {*this, *this, *this, *this, *this, *this}; }
};

}  // namespace kmo::test
