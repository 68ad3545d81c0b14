/*
 * Writes the requests made of the main window into one ordered list, `calls`, so a test can check
 * both that something was asked and what came before it. Questions are answered from public fields
 * the test sets beforehand; of these, only isRaw also leaves a line. Some lines carry just part of
 * their arguments, and the rest goes to side lists that grow in step with them. Nothing here
 * empties a list, so entries pile up until the test clears them.
 */
#pragma once
// The main window's interface seen by the opening road: what the views
// show is set by the test; every call is kept as one line of text
// ("unsupportedImage <text>", "setCurrentFile <path> <flags>", ...).
#include <QSet>
#include <QString>
#include <QStringList>

#include "browse/opening/base/kmo_road_interface_port.h"

namespace kmo::test {

class FakeRoadInterface : public KMO_RoadInterfacePort {
 public:
  bool gridViewVisible() override { return gridVisible; }
  // False whenever the grid is hidden, whatever gridRawRead says; a test that sets only
  // gridVisible gets true.
  bool isGridWithoutRawRead() override { return gridVisible && !gridRawRead; }
  bool filmstripOnScreen() override { return filmstripVisible; }
  void showFoldersPanel() override { calls << "showFoldersPanel"; }

  // The line holds the mode but not the path, so lines for two files asked with the same mode are
  // identical.
  bool isRaw(const QString& path, int tiffMode) override {
    calls << QStringLiteral("isRaw %1").arg(tiffMode);
    return rawPaths.contains(path);
  }
  bool fileSelected(const QString& path) const override { return selectedPaths.contains(path); }

  void setCurrentFolder(const QString& path) override { calls << "setCurrentFolder " + path; }
  void setCurrentFile(const QString& path, unsigned flags) override {
    calls << QStringLiteral("setCurrentFile %1 %2").arg(path).arg(flags);
  }
  void fileMenuSetupOps(int opts, const QString& path, bool on, int row, unsigned flags) override {
    // For opts 2, row 4, flags 0 and `on` true, the line names only the path, while menuSetups
    // gets "2 /p/0.dng 1 4 0".
    calls << "fileMenuSetupOps " + path;
    menuSetups << QStringLiteral("%1 %2 %3 %4 %5").arg(opts).arg(path).arg(on).arg(row).arg(flags);
  }
  void setXMPFromGrid() override { calls << "setXMPFromGrid"; }
  void noFile(int count, bool keepActivation) override {
    calls << QStringLiteral("noFile %1").arg(count);
    noFileKeeps << keepActivation;
  }
  void clearMainProcessorData() override { calls << "clearMainProcessorData"; }

  void unsupportedImage(const QString& text, const QString& name) override {
    calls << "unsupportedImage " + text;
    unsupportedNames << name;
  }
  void clearExifDisplay() override { calls << "clearExifDisplay"; }
  void updateExif(const QString& name, const QString& path) override {
    calls << "updateExif " + name;
    exifPaths << path;
  }
  void dimInformationPanels() override { calls << "dimInformationPanels"; }
  bool histogramDisabled() override { return histogramOff; }
  void disableHistogram(bool off) override {
    // Kept so that histogramDisabled answers with the new value from here on; the line is the same
    // for on and off, so read the value from histogramOff.
    histogramOff = off;
    calls << "disableHistogram";
  }
  void setWBSB(bool keep) override { calls << QStringLiteral("setWBSB %1").arg(keep ? "keep" : "reset"); }
  void updateStatusBar(float ms, int orientation) override {
    calls << QStringLiteral("updateStatusBar %1 %2").arg(double(ms)).arg(orientation);
  }
  void updateStatusBarSelectionStatus(bool selected) override {
    calls << QStringLiteral("updateStatusBarSelectionStatus %1").arg(selected ? "selected" : "not selected");
  }
  void updateStatusBarFilename(bool withSize, const QString& name) override {
    calls << "updateStatusBarFilename " + name + (withSize ? QStringLiteral(" with size") : QString());
  }
  void setStatusBarUpdatesEnabled(bool on) override {
    calls << QStringLiteral("setStatusBarUpdatesEnabled %1").arg(on ? "on" : "off");
  }
  void setActionEnabled(const QString& name, bool on) override {
    calls << QStringLiteral("setActionEnabled %1 %2").arg(name, on ? "on" : "off");
  }
  void scheduleFilmstripViewTimer(int ms) override {
    calls << QStringLiteral("scheduleFilmstripViewTimer %1").arg(ms);
  }

  // Whether a call line starting with `prefix` was made.
  bool called(const QString& prefix) const {
    // A prefix can match more than one kind of call: "updateStatusBar" also finds
    // "updateStatusBarFilename ...", so end it with a space to mean that call alone.
    for (const QString& c : calls)
      if (c.startsWith(prefix)) return true;
    return false;
  }

  bool gridVisible = false;
  bool gridRawRead = false;
  bool filmstripVisible = false;
  bool histogramOff = false;
  QSet<QString> rawPaths;  // paths isRaw answers true for
  QSet<QString> selectedPaths;  // paths fileSelected answers true for
  QStringList calls;
  // The arguments the call lines leave out, one entry a call.
  QStringList menuSetups;  // "opts path on row flags"
  // Entry n belongs to the nth "noFile" line, not to the nth line of `calls`.
  QList<bool> noFileKeeps;
  QStringList unsupportedNames;
  QStringList exifPaths;
};

}  // namespace kmo::test
