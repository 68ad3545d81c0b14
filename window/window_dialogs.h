#pragma once
// The window's small dialogs and its settings and prompts services, made on
// first use and kept for the run: the dialogs once the construction has read
// their stored settings, the services at the first ask.
#include <optional>

#include "window/program_state.h"

class KMO_RenameDialog;
class KMO_Slideshow_dialog;
class KMO_WindowPrivate;
class KMO_subfolderDialog;
struct kmo_window_services_t;

class KMO_WindowDialogs {
 public:
  explicit KMO_WindowDialogs(KMO_WindowPrivate& state);

  // Null before the construction has read their stored settings.
  KMO_subfolderDialog* subfolderDialog() const;
  KMO_Slideshow_dialog* slideshowDialog() const;
  KMO_RenameDialog* renameDialog() const;
  // The same once made, else null: for the closing, which makes none.
  KMO_subfolderDialog* madeSubfolderDialog() const;
  KMO_Slideshow_dialog* madeSlideshowDialog() const;
  KMO_RenameDialog* madeRenameDialog() const;
  // What a dialog not made yet would hold: the subfolder dialog's history
  // choice and the rename dialog's state; nullopt before the construction
  // has read them.
  std::optional<bool> unmadeSubfolderCompleter() const;
  std::optional<rename_dialog_state_t> unmadeRenameDialogState() const;
  // The stored settings of the subfolder and rename dialogs, read by the
  // construction; from then on each dialog is made at its first ask.
  void setStoredSettings(bool subfolderCompleter, const rename_dialog_setup_t& renameSetup);
  // Empties the rename dialog's history, made or not.
  void clearRenameHistory();
  // The settings and prompts services.
  kmo_window_services_t& services() const;

 private:
  KMO_WindowPrivate* const d;
};
