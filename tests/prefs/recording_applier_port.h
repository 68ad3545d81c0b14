#pragma once
// A preferences-applier port that records what the applier asks of the
// window.
#include <QString>
#include <QStringList>
#include <functional>

#include "app/base/corvid_flags.h"
#include "vocab/kmo_prefs.h"
#include "prefs/base/kmo_prefs_applier_port.h"
#include "tests/prefs/recording_view_ports.h"
#include "tests/prefs/recording_processing_ports.h"
#include "tests/prefs/base/recording_files_ports.h"

// Records what the applier asks of the window; the dialog run is a
// function that edits the dialog's copy and answers.
class RecordingPort : public KMO_PrefsApplierPort {
 public:
  KMO_Prefs window;
  KMO_Prefs dialog;
  KMO_Prefs* dialogCopy = nullptr;  // a real dialog's copy, when one runs
  KMO_Prefix_list table;
  QStringList calls;
  std::function<int(RecordingPort&)> answer = [](RecordingPort&) { return 1; };
  bool unsuitable = false;
  bool loaded = true;
  QString selected = QStringLiteral("/photos/a.cr2");

  KMO_Prefs& prefs() override { return window; }
  void turnHotfolderOff(bool q) override { calls << QStringLiteral("hotfolderOff %1").arg(q); }
  void turnSlideshowOff(bool q) override { calls << QStringLiteral("slideshowOff %1").arg(q); }
  void setSystemProfileName() override { calls << "profileName"; }
  void closeManualWB() override { calls << "closeManualWB"; }
  void enableHideAll() override { calls << "enableHideAll"; }
  int graphicsMode() override { return 7; }
  QList<KMO_InstalledVolumeInfo> systemVolumes() override { return {}; }
  KMO_Prefs& dialogPrefs() override { return dialogCopy ? *dialogCopy : dialog; }
  void selectDialogSection(int s) override { calls << QStringLiteral("section %1").arg(s); }
  void setDialogGraphicsMode(int m) override { calls << QStringLiteral("graphicsMode %1").arg(m); }
  KMO_Prefix_list& dialogVolumeTable() override { return table; }
  void showVolumeTypeColumn(bool shown) override { calls << QStringLiteral("typeColumn %1").arg(shown); }
  int runDialog() override {
    calls << "exec";
    return answer(*this);
  }
  bool unsuitableGraphics() override { return unsuitable; }
  bool imageLoaded() override { return loaded; }
  void flushRawCache() override { calls << "flushRawCache"; }
  void reopenCurrentFile() override { calls << "reopenCurrent"; }
  QString selectedFileName() override { return selected; }
  void openFile(const QString& path) override { calls << "open " + path; }
  void redisplayImage() override { calls << "redisplay"; }
  void clearStats() override { calls << "clearStats"; }
  void clearJpegCache() override { calls << "clearJpegCache"; }
  void reloadCurrentFolder() override { calls << "reloadFolder"; }
  void refreshWBBar() override { calls << "refreshWBBar"; }
  void forceImageRefresh() override { calls << "forceRefresh"; }
  void updateAll() override { calls << "updateAll"; }
  void resetShortcuts() override { calls << "resetShortcuts"; }
  void restyleInterface() override { calls << "restyle"; }
  void checkExternalProgramsPresence() override { calls << "checkPrograms"; }
  void checkGlobalFolders() override { calls << "checkGlobalFolders"; }

  // ---- Logging, view, selection, menus and interface ----
  RecordingViewPorts view;
  KMO_ApplyLogPort& logPort() override { return view; }
  KMO_ApplyMenuPort& menuPort() override { return view; }
  KMO_ApplyStylePort& stylePort() override { return view; }
  KMO_ApplyViewPort& viewPort() override { return view; }
  KMO_ApplyMetadataThreadPort& metadataThreadPort() override { return view; }

  // ---- Colour management, caches, decoding and XMP ----
  // The four narrow ports, with their own list of calls; the raw cache
  // holds the option word of the window's preferences.
  RecordingProcessingPorts processing{[this] { return corvidFlags(window, true); }};
  KMO_ColourApplyPort& colourPort() override { return processing; }
  KMO_CacheApplyPort& cachePort() override { return processing; }
  KMO_BrowseActionsApplyPort& browseActionsPort() override { return processing; }
  KMO_XMPApplyPort& xmpPort() override { return processing; }

  // ---- GPU options, file types, thumbnails, image limits, tone and exposure marks ----
  RecordingFilesPorts files;
  KMO_FileTypesApplyPort& fileTypesPort() override { return files; }
  KMO_ThumbnailApplyPort& thumbnailPort() override { return files; }
  KMO_ThumbDBApplyPort& thumbDBPort() override { return files; }
  KMO_DisplayApplyPort& displayPort() override { return files; }
  KMO_RawProcessorsApplyPort& rawProcessorsPort() override { return files; }

  // What happened after the dialog closed.
  QStringList afterDialog() const { return calls.mid(calls.indexOf("exec") + 1); }
};

