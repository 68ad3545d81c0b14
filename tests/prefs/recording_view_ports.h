/*
 * Plays the window for the logging, menu, style, view and metadata-thread blocks of the
 * preferences applier. Commands become lines in one list shared by the five ports, while most
 * questions are answered silently from members a test can set. Feature bits, focus-peaking bits
 * and list icon colours are written back by their setters, so blocks that run later see what
 * earlier ones set. Other state, such as the grid flag, stays as the test left it even after a
 * command that would change it in a real window.
 */
#pragma once
// Narrow applier ports of the logging, menu, style, view and metadata-thread
// blocks that record each call as a line of text.
#include <QString>
#include <QStringList>

#include "prefs/base/apply_log_port.h"
#include "prefs/base/apply_menu_port.h"
#include "prefs/base/apply_metadata_thread_port.h"
#include "prefs/base/apply_style_port.h"
#include "prefs/base/apply_view_port.h"

// Being all five ports at once lets RecordingPort hand out the same object for each of them, which
// keeps the calls of different blocks in one sequence.
class RecordingViewPorts : public KMO_ApplyLogPort,
                           public KMO_ApplyMenuPort,
                           public KMO_ApplyStylePort,
                           public KMO_ApplyViewPort,
                           public KMO_ApplyMetadataThreadPort {
 public:
  QStringList calls;
  // What the window answers.
  quint32 featureWord = 0;
  // Not updated by switchGrid, so a test that needs the grid to be on has to set it before the
  // run.
  bool grid = false;
  int channels = 3;  // 0: no image loaded
  int fpBits = 0;
  QString file;
  QString folder;
  // A fixed count in place of the machine's own, so the number of workers a block derives from it
  // is the same everywhere.
  int idealThreads = 8;
  // The style pair and the list pair below start out equal. A test that wants the colours to
  // differ has to change one of them first.
  QString styleIcon = "#111111", styleFont = "#222222";
  QString listIcon = "#111111", listFont = "#222222";
  int xmpGeneration = 1;

  void openLogFile(bool b) override { calls << QStringLiteral("openLog %1").arg(b); }
  void closeLogFile(bool d) override { calls << QStringLiteral("closeLog %1").arg(d); }
  void setSyncWrite(bool s) override { calls << QStringLiteral("syncWrite %1").arg(s); }
  void setLogMode(int m) override { calls << QStringLiteral("logMode %1").arg(m); }

  void setActionShown(const QString& id, bool shown) override {
    calls << QStringLiteral("action %1 %2").arg(id).arg(shown);
  }
  void changeMainScreenRetina() override { calls << "retina"; }
  void setFolderRefreshSuppressed(bool s) override { calls << QStringLiteral("refreshSuppressed %1").arg(s); }
  void setIgnoreDashes(int v) override { calls << QStringLiteral("ignoreDashes %1").arg(v); }
  void requestResort() override { calls << "resort"; }
  void refreshSelectionCount() override { calls << "selectionCount"; }
  void setShiftClick(int r, bool e) override { calls << QStringLiteral("shiftClick %1 %2").arg(r).arg(e); }
  // Each rebuild returns a different previous configuration: the first call answers "generation 1"
  // and leaves the counter at 2, the next answers "generation 2". A test can thus tell which
  // rebuild a later step took its old settings from.
  KMO_PreviousXMPConfig rebuildXMPConfig() override {
    calls << "xmpConfig";
    KMO_PreviousXMPConfig previous;
    previous.settingsString = QStringLiteral("generation %1").arg(xmpGeneration++);
    return previous;
  }
  quint32 features() override { return featureWord; }
  // Stores the word before noting it, so features() returns the new bits to the blocks that
  // follow. The line shows the word in decimal.
  void setFeatures(quint32 f) override {
    featureWord = f;
    calls << QStringLiteral("features %1").arg(f);
  }
  void rebuildMenusAndKeys() override { calls << "rebuildMenus"; }
  bool gridVisible() override { return grid; }
  void setupFileMenu() override { calls << "fileMenu"; }
  void loadRecentCopyMoveFolders() override { calls << "recentCopyMove"; }
  void setupSelectionMode() override { calls << "selectionMode"; }
  void patchGridOverlayMenus() override { calls << "overlayMenus"; }

  void runStyleFactory() override { calls << "styleFactory"; }
  void applyInterface(bool r) override { calls << QStringLiteral("applyInterface %1").arg(r); }
  // The enumerator is used as an index, so the order of the names must match KMO_FolderIconSet and
  // its value must be 0, 1 or 2. A new kind of icon set needs a name here as well.
  void setFolderIcons(KMO_FolderIconSet icons) override {
    static const char* const names[] = {"system", "plain", "white"};
    calls << QStringLiteral("folderIcons %1").arg(names[int(icons)]);
  }
  void applyDialogsFont(int step) override { calls << QStringLiteral("dialogsFont %1").arg(step); }
  // Fills both texts without a check, so callers must pass two valid pointers. The question leaves
  // no line in the list.
  void styleIconColours(QString* icon, QString* font) override {
    *icon = styleIcon;
    *font = styleFont;
  }
  void listIconColours(QString* icon, QString* font) override {
    *icon = listIcon;
    *font = listFont;
  }
  // Takes over the new pair, so the next listIconColours call returns it and a repeated comparison
  // with the style colours finds them up to date.
  void setListIconColours(const QString& icon, const QString& font) override {
    listIcon = icon;
    listFont = font;
    calls << QStringLiteral("listIcons %1 %2").arg(icon, font);
  }

  int loadedImageChannels() override { return channels; }
  void setWBButtonWidth(int m, int c) override { calls << QStringLiteral("wbButton %1 %2").arg(m).arg(c); }
  void setManualWBPage(int p) override { calls << QStringLiteral("manualWBPage %1").arg(p); }
  void setZoomAndPanWithinVisibleArea(bool on) override { calls << QStringLiteral("zoomPan %1").arg(on); }
  void setWheelInterval(int ms) override { calls << QStringLiteral("wheel %1").arg(ms); }
  int focusPeakingBits() override { return fpBits; }
  // Kept as well as noted, so focusPeakingBits answers the new value to whatever asks after this
  // call.
  void setFocusPeakingBits(int b) override {
    fpBits = b;
    calls << QStringLiteral("fpBits %1").arg(b);
  }
  // The opacity is printed in its short form: 0.25f with 3 bits reads "sceneFocus 0.25 3".
  void setSceneFocus(float o, unsigned b) override {
    calls << QStringLiteral("sceneFocus %1 %2").arg(o).arg(b);
  }
  void setFPindicator() override { calls << "fpIndicator"; }
  void setSceneColours(int g, int e, int d, float o) override {
    calls << QStringLiteral("sceneColours %1 %2 %3 %4").arg(g).arg(e).arg(d).arg(o);
  }
  void setProcButtonsStyle() override { calls << "procButtons"; }
  void setScrollbarsPolicy(int p, int w) override {
    calls << QStringLiteral("scrollbars %1 %2").arg(p).arg(w);
  }
  void showFilmstripForGrid() override { calls << "showFilmstrip"; }
  void hideFloatingPanelsForGrid(bool h) override {
    calls << QStringLiteral("floatingPanelsHidden %1").arg(h);
  }
  // Records the request alone; gridVisible goes on answering `grid`.
  void switchGrid(bool g, bool k) override { calls << QStringLiteral("switchGrid %1 %2").arg(g).arg(k); }
  QString currentFile() override { return file; }
  void markActiveFile(const QString& path) override { calls << "activeFile " + path; }

  QString metadataFolder() override { return folder; }
  // The folder is appended as plain text, so an empty one leaves the line with a trailing space.
  void setMDFetcherThreads(const QString& f) override { calls << "mdFetcherThreads " + f; }
  void startMetadataWorkers(int n) override { calls << QStringLiteral("startWorkers %1").arg(n); }
  int idealThreadCount() override { return idealThreads; }
};
