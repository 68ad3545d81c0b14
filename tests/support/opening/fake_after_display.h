/*
 * Lets the update after a display run without a real processor or window, and leaves a text trace
 * to compare. A test sets the public fields, runs the code, then reads the trace with callsOf or
 * called. One window object serves as both the view port and the window port, so calls through
 * either land in one list in the order they came. It also shares the opening state it is given:
 * setCurrentFile writes the current file there, updateStatusBarFilename copies it into the title,
 * and processEventsBriefly logs that title.
 */
#pragma once
// The processor and window as the interface update after a display sees
// them: answers set by the test, every call recorded as a line ("name" or
// "name args").
#include <QMap>
#include <algorithm>
#include <QStringList>
#include <functional>

#include "browse/opening/base/kmo_after_display_ports.h"
#include "browse/opening/base/kmo_opening_state.h"

namespace kmo::test {

class FakeAfterDisplayProcessor : public KMO_AfterDisplayProcessorPort {
 public:
  // Read without a range check, so an index must be 0, 1 or 2.
  bool present[3] = {true, false, false};
  int colors = 3;

  bool imagePresent(int i) const override { return present[i]; }
  int colorCount() const override { return colors; }
};

class FakeAfterDisplayWindow : public KMO_AfterDisplayViewPort, public KMO_AfterDisplayWindowPort {
 public:
  // The state is held by reference and must outlive this object.
  explicit FakeAfterDisplayWindow(KMO_OpeningState& state) : state_(state) {}

  int fitMode = 0;
  bool writable = true;
  bool singleFile = true;
  bool grid = false;
  bool tiffLike = false;
  int row = -1;
  bool hasThumbnail = false;
  bool flag1000 = false;
  int orientation = 1;
  QList<int> labelLengths{10};  // answered in turn, the last one repeated
  QMap<QString, bool> checked;  // action check marks
  QStringList calls;
  QString titled;              // the current file when the title was last named
  QStringList titledInPass;    // `titled` at each event pass
  std::function<void()> duringPass;

  // The calls whose line starts with `name`.
  QStringList callsOf(const QString& name) const {
    QStringList out;
    // The added space keeps longer names out: updateStatusBar finds "updateStatusBar 12 0" but not
    // "updateStatusBarFilename".
    for (const QString& c : calls)
      if (c == name || c.startsWith(name + " ")) out << c;
    return out;
  }
  bool called(const QString& name) const { return !callsOf(name).isEmpty(); }

  int viewFitMode() const override { return fitMode; }
  // Changes fitMode as well, so a later viewFitMode answers with the new mode.
  void setViewFitMode(int m) override {
    fitMode = m;
    calls << QString("setViewFitMode %1").arg(m);
  }
  // Keeps just the last mark of each action and adds no line to calls; an action that was not set
  // is missing from the map.
  void setActionChecked(const QString& a, bool on) override { checked[a] = on; }
  // Recorded under the shorter name zoomRatioButton, with 1 for on and 0 for off, so callsOf needs
  // that name and not the method's.
  void setZoomRatioButtonChecked(bool on) override { calls << QString("zoomRatioButton %1").arg(on); }
  void fitImageToView() override { calls << "fitImageToView"; }
  void setZoomAndPosition(double z) override { calls << QString("setZoomAndPosition %1").arg(z); }
  void updateSBzoomAndCursor() override { calls << "updateSBzoomAndCursor"; }
  void turnOE() override { calls << "turnOE"; }
  void turnUE() override { calls << "turnUE"; }
  void enableSingleFileProcessingActions() override { calls << "enableSingleFileProcessingActions"; }
  void updateHistogram() override { calls << "updateHistogram"; }
  void updateStatsWindow() override { calls << "updateStatsWindow"; }
  void clearStats() override { calls << "clearStats"; }
  // Updates the shared state too, so code that reads currentFile afterwards sees the new path. The
  // title stays on the old file until updateStatusBarFilename runs.
  void setCurrentFile(const QString& path, unsigned flags) override {
    state_.currentFile = path;
    calls << QString("setCurrentFile %1 %2").arg(path).arg(flags);
  }
  void rememberCurrentFile(const QString& path) override { calls << "rememberCurrentFile " + path; }
  void setCurrentFileInFilmstrip() override { calls << "setCurrentFileInFilmstrip"; }
  void setXMPFromGrid() override { calls << "setXMPFromGrid"; }
  void enableXMPPanel() override { calls << "enableXMPPanel"; }
  void enableBottomBarRatingLabel() override { calls << "enableBottomBarRatingLabel"; }
  // Both texts go in with a single arg call, so a "%5" inside the first is not replaced by the
  // second. Empty texts still leave their separating spaces at the end of the line.
  void initXMPValues(int r, int l, int rot, const QString& t, const QString& d) override {
    calls << QString("initXMPValues %1 %2 %3 %4 %5").arg(r).arg(l).arg(rot).arg(t, d);
  }
  bool xmpWritable() const override { return writable; }
  bool singleFileControls() const override { return singleFile; }
  void enableXMPControls() override { calls << "enableXMPControls"; }
  void disableXMPControls(bool e) override { calls << QString("disableXMPControls %1").arg(e); }
  void enableRotationControls() override { calls << "enableRotationControls"; }
  void disableRotationControls() override { calls << "disableRotationControls"; }
  void restoreViewPosition() override { calls << "restoreViewPosition"; }
  void forceImageRefresh() override { calls << "forceImageRefresh"; }
  void unsupportedImage(const QString& text) override { calls << "unsupportedImage " + text; }
  // Bits are written in hex without padding: 255 gives "writeRPPS 0xff".
  void writeRPPS(unsigned f) override { calls << QString("writeRPPS 0x%1").arg(f, 0, 16); }
  void writeFullXMP(unsigned m) override { calls << QString("writeFullXMP 0x%1").arg(m, 0, 16); }
  void changeChannelControls() override { calls << "changeChannelControls"; }
  void setJPEGRAWActions() override { calls << "setJPEGRAWActions"; }
  void setWBSB(bool keep) override { calls << QString("setWBSB %1").arg(keep); }
  void contrastChange0() override { calls << "contrastChange0"; }
  bool gridVisible() const override { return grid; }
  void setGridControls() override { calls << "setGridControls"; }
  void updateAll() override { calls << "updateAll"; }
  void setStatusBarUpdates(bool on) override { calls << QString("setStatusBarUpdates %1").arg(on); }
  void updateStatusBar(float ms, int o) override { calls << QString("updateStatusBar %1 %2").arg(ms).arg(o); }
  int sceneOrientation() const override { return orientation; }
  // Moves one entry on with each read and then stays on the last: {10, 20} answers 10, 20, 20. An
  // empty list would give index -1, so labelLengths needs at least one entry. The counter is
  // mutable because the port method is const.
  int infoLabelLength() const override {
    const int i = std::min(labelReads_++, int(labelLengths.size()) - 1);
    return labelLengths[i];
  }
  void updateExif(const QString& path) override { calls << "updateExif " + path; }
  // What the title names whenever the event loop runs, and what runs in
  // the pass (a newer opening, a box).
  void processEventsBriefly() override {
    calls << "processEventsBriefly";
    // Logged before duringPass runs, so an opening made inside the callback does not alter this
    // pass's entry. The callback runs on every pass; one that should act once, or that causes
    // another pass, must limit itself.
    titledInPass << titled;
    if (duringPass) duringPass();
  }
  void updatePrimaryViewport() override { calls << "updatePrimaryViewport"; }
  bool fileSelected(const QString& path) const override { return !unselected.contains(path); }
  QStringList unselected;  // files fileSelected answers false for; every other one is selected
  void updateStatusBarSelectionStatus(bool s) override { calls << QString("updateStatusBarSelectionStatus %1").arg(s); }
  void updateStatusBarFilename() override {
    titled = state_.currentFile;
    calls << "updateStatusBarFilename";
  }
  void setStatusBarVisibility() override { calls << "setStatusBarVisibility"; }
  bool isTiffPngOrHeic(const QString&) const override { return tiffLike; }
  // The path is ignored here, as is the row in the two queries below, so a test can describe one
  // row at a time.
  int thumbnailRow(const QString&) const override { return row; }
  bool rowHasThumbnail(int) const override { return hasThumbnail; }
  bool rowMetadataFlag1000(int) const override { return flag1000; }
  // The mask is in hex and the queue in decimal: mask 16 and queue 2 for /a give "requestThumbnail
  // /a 0x10 2".
  void requestThumbnail(const QString& path, unsigned mask, unsigned queue) override {
    calls << QString("requestThumbnail %1 0x%2 %3").arg(path).arg(mask, 0, 16).arg(queue);
  }

 private:
  KMO_OpeningState& state_;
  mutable int labelReads_ = 0;
};

}  // namespace kmo::test
