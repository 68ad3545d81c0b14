/*
 * Declares the two objects through which the preferences apply blocks act on the logger and on the
 * main window. The logger port needs nothing but a path, while the window port answers four
 * interfaces from one set of parts and one controller. KMO_WindowPrefsApplierPort makes each of
 * them on first use, keeps it, and hands it out as a reference to one of its base interfaces. An
 * apply block therefore sees only the calls of its own port.
 */
#pragma once
// The main window's side of the logging, view, selection, menu, style,
// view-control, grid and metadata-thread apply blocks.
#include <QString>

#include "prefs/base/apply_log_port.h"
#include "prefs/base/apply_menu_port.h"
#include "prefs/base/apply_metadata_thread_port.h"
#include "prefs/base/apply_style_port.h"
#include "prefs/base/apply_view_port.h"
#include "prefs/control/prefs_parts.h"

class KMO_PrefsController;

// Posts to the process's logger; the debug log file is at `path`.
class KMO_LoggerApplyPort : public KMO_ApplyLogPort {
 public:
  // The path is kept by value, so the caller's string need not outlive the port.
  explicit KMO_LoggerApplyPort(const QString& path) : path(path) {}

  void openLogFile(bool writeBuffered) override;
  void closeLogFile(bool deleteFile) override;
  void setSyncWrite(bool sync) override;
  void setLogMode(int mode) override;

 private:
  QString path;
};

// The four interfaces share one object and one state. A reference held as any of the bases is
// valid just as long as this object is.
class KMO_WindowApplyViewPorts : public KMO_ApplyMenuPort,
                                 public KMO_ApplyStylePort,
                                 public KMO_ApplyViewPort,
                                 public KMO_ApplyMetadataThreadPort {
 public:
  // The parts are stored by value but the controller by reference, so the controller must outlive
  // this object.
  KMO_WindowApplyViewPorts(const kmo_prefs_parts_t& parts, KMO_PrefsController& controller)
      : p(parts), controller(controller) {}

  // Menus, selection and sorting.
  void setActionShown(const QString& id, bool shown) override;
  void changeMainScreenRetina() override;
  void setFolderRefreshSuppressed(bool suppressed) override;
  void setIgnoreDashes(int value) override;
  void requestResort() override;
  void refreshSelectionCount() override;
  void setShiftClick(int rangeStart, bool expand) override;
  KMO_PreviousXMPConfig rebuildXMPConfig() override;
  quint32 features() override;
  // Takes a whole 32-bit word, not a single bit. A caller that wants to change one bit starts from
  // features() and hands back the full word.
  void setFeatures(quint32 features) override;
  void rebuildMenusAndKeys() override;
  bool gridVisible() override;
  void setupFileMenu() override;
  void loadRecentCopyMoveFolders() override;
  void setupSelectionMode() override;
  void patchGridOverlayMenus() override;

  // Style.
  void runStyleFactory() override;
  void applyInterface(bool refitExif) override;
  void setFolderIcons(KMO_FolderIconSet icons) override;
  void applyDialogsFont(int step) override;
  // The two strings come back through the pointers, unlike setListIconColours, which takes its
  // pair as input.
  void styleIconColours(QString* icon, QString* font) override;
  void listIconColours(QString* icon, QString* font) override;
  void setListIconColours(const QString& icon, const QString& font) override;

  // Views.
  int loadedImageChannels() override;
  void setWBButtonWidth(int mode, int channels) override;
  void setManualWBPage(int page) override;
  void setZoomAndPanWithinVisibleArea(bool on) override;
  void setWheelInterval(int ms) override;
  int focusPeakingBits() override;
  void setFocusPeakingBits(int bits) override;
  void setSceneFocus(float opacity, unsigned bits) override;
  void setFPindicator() override;
  void setSceneColours(int backgroundGrey, int edgeColour, int detailColour, float markOpacity) override;
  void setProcButtonsStyle() override;
  void setScrollbarsPolicy(int policy, int width) override;
  void showFilmstripForGrid() override;
  void hideFloatingPanelsForGrid(bool hide) override;
  void switchGrid(bool grid, bool keepFile) override;
  QString currentFile() override;
  void markActiveFile(const QString& path) override;

  // Metadata threads.
  QString metadataFolder() override;
  void setMDFetcherThreads(const QString& folder) override;
  void startMetadataWorkers(int count) override;
  int idealThreadCount() override;

 private:
  kmo_prefs_parts_t p;
  // Rebuilds the style and the keys, and owns the preferences dialog.
  KMO_PrefsController& controller;
};
