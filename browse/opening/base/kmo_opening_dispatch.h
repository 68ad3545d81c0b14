#pragma once
// The first stage of the opening road on the GUI thread, and the road's
// answer to a requested file. A requested file that the displayed list
// holds goes on with its paired file; a file hidden by the filter goes on
// only when the user confirms; a hot-folder file in standard selection mode
// is selected in the filmstrip instead, whose activation of the row opens
// it; otherwise the request ends and the image-processing lock is released
// (with the paging queue emptied). A file that goes on has its decode
// started at once and is opened on the next event pass, once the caller's
// delivery has ended: it is marked in the thumbnail list, the information
// panels are dimmed, and the cache exchange sends it to the raw cache, the
// non-RAW cache or both by its kind and the open-mode settings; a raw file
// the raw cache already holds goes straight on to the display. The stage
// also ends the road without an image: no file, no files in the folder, a
// raw cache that stays busy, a filtered file. Every such end releases the
// image-processing lock; a file handed on keeps it.
#include <QFileInfo>
#include <QObject>
#include <QString>

#include "browse/opening/base/kmo_beep_port.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_event_pass_port.h"
#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_thumb_activation_port.h"
#include "browse/opening/base/kmo_try_open_port.h"
#include "vocab/pref_key_t.h"

class KMO_OpeningModelPort;

class KMO_OpeningDispatch : public KMO_TryOpenPort {
 public:
  struct Ports {
    KMO_ImageCachesPort& caches;
    KMO_CacheExchange& exchange;
    KMO_ThumbActivationPort& thumbs;
    KMO_OpeningModelPort& model;
    KMO_RoadInterfacePort& ui;
    KMO_ProcessingLock& lock;
    KMO_PromptPort& prompt;
    KMO_BeepPort& beep;
    KMO_EventPassPort& events;
    KMO_BusyCursor& cursor;
    KMO_SettingsPort& settings;
    KMO_LogPort& log;
  };

  KMO_OpeningDispatch(KMO_OpeningState& state, const Ports& ports);

  // A requested file, looked up in the displayed and the complete list.
  void tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) override;
  // A listed file: its decode starts now and it opens on the next event
  // pass, as a queued connection would take it; an opening still pending
  // when the dispatch goes is dropped.
  void openListedFile(const QString& file, const QString& pairedFile, int direction, unsigned flags) override;
  void openFetchedFile(const QString& file, const QString& pairedFile, int direction, unsigned flags);
  // Starts the raw decode of a file handed to the road for opening, before
  // the event pass that opens it; the opening takes the decode over.
  void decodeAhead(const QString& file, const QString& pairedFile, unsigned flags);
  // The same for the file the program was started on, while the window is
  // set up, in the cache that reads its kind: both caches take requests
  // before they are started, so the opening at the end of the start-up
  // finds it decoded or decoding.
  void decodeStartupFile(const QString& file);
  // 1 when the road ended here without an image (the lock is released), 0
  // when the file is on its way.
  int startOpeningFile(const QString& file, const QString& pairedFile, int direction, unsigned flags);
  // The raw cache had no idle decoder: ask again after a short event pass,
  // at most 20 times for one open.
  void retryCorvid(const QString& file, const QString& pairedFile, int direction);
  void noRawFilesFound(const QString& folder, int mode);
  void filteredFileNotFetched(const QString& file);

  // The beep that tells a user who sees no file list that nothing opened.
  void pagingBeep();
  // Whether opening the file gets the busy cursor: a PNG above 20 MiB, a
  // TIFF above 40 MiB or a HEIC above 10 MiB.
  static bool needsBusyCursor(const QFileInfo& file);
  // The direction a requested file is opened in: -1 for a backward request,
  // 1 for a forward one, 0 otherwise.
  static int handOverDirection(KMO_FC_REFRESHFLAGS flags);
  // The question for a requested file that the filter hides.
  static KMO_MessageBox filteredOutBox(const QString& path);

 private:
  bool selectedInFilmstripInstead(const QString& file, KMO_FC_REFRESHFLAGS flags);
  void gridSelectionOnly(const QString& file);
  void noFileToOpen(int direction);
  void showFoldersPanelIfWanted();
  // The current folder, or the folder asked for last when none is, as the
  // user writes paths.
  QString shownFolder() const;
  void warn(const QString& title, const QString& text);
  int pref(const pref_key_t& key) const;

  KMO_OpeningState& state_;
  Ports ports_;
  // Receives the openings posted to the next event pass; declared last, so
  // that one still pending is dropped before the rest of the dispatch goes.
  QObject posted_;
};
