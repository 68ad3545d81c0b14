#pragma once
// The last step of every file request on the main window's side: a file
// that the displayed list holds goes on to the opening road together with
// the image-processing lock; a file hidden by the filter goes on only when
// the user confirms; otherwise the request ends here and the lock is
// released (with the paging queue emptied).
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_try_open_port.h"

class KMO_LogPort;
class KMO_OpeningModelPort;
class KMO_OpeningRoadPort;
class KMO_ProcessingLock;
class KMO_PromptPort;
class KMO_SettingsPort;

class KMO_FileHandOver : public KMO_TryOpenPort {
 public:
  struct Ports {
    KMO_OpeningModelPort& model;
    KMO_SettingsPort& settings;
    KMO_PromptPort& prompt;
    KMO_OpeningRoadPort& road;
    KMO_ProcessingLock& lock;
    KMO_LogPort& log;
  };
  explicit KMO_FileHandOver(const Ports& ports);

  void tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) override;

  // The direction handed on: -1 for a backward request, 1 for a forward
  // one, 0 otherwise.
  static int handOverDirection(KMO_FC_REFRESHFLAGS flags);
  // The question for a requested file that the filter hides.
  static KMO_MessageBox filteredOutBox(const QString& path);

 private:
  bool selectedInFilmstripInstead(const QString& file, KMO_FC_REFRESHFLAGS flags);
  void release();

  Ports p_;
};
