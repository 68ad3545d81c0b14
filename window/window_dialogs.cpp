// The window's dialogs and services, made on first use.
#include "window/window_dialogs.h"

#include <QComboBox>
#include <QMainWindow>

#include "fileops/kmo_rename_dialog.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_services.h"

// Makes the dialogs from settings held in the window's private state. setStoredSettings fills
// those settings and sets dialogsReady; before that the three makers answer null, afterwards each
// builds its dialog at the first ask and returns the same pointer from then on. The made and
// unmade getters create nothing, so a caller can read either the live dialog or the stored
// settings. The services don't wait for dialogsReady.
KMO_WindowDialogs::KMO_WindowDialogs(KMO_WindowPrivate& state) : d(&state) {}

KMO_subfolderDialog* KMO_WindowDialogs::subfolderDialog() const {
  if (!d->subfolderDialog && d->dialogsReady) {
    d->subfolderDialog = new KMO_subfolderDialog(&d->window->widget());
    d->subfolderDialog->setCompleterEnabled(d->subfolderCompleter);
    d->subfolderDialog->clearFields();
  }
  return d->subfolderDialog;
}

KMO_Slideshow_dialog* KMO_WindowDialogs::slideshowDialog() const {
  if (!d->slideshowDialog && d->dialogsReady)
    d->slideshowDialog = new KMO_Slideshow_dialog(&d->window->widget());
  return d->slideshowDialog;
}

// The stored setup is applied in the step that creates the dialog, so a later setStoredSettings
// does not reach a dialog that already exists.
KMO_RenameDialog* KMO_WindowDialogs::renameDialog() const {
  if (!d->renameDialog && d->dialogsReady) {
    d->renameDialog = new KMO_RenameDialog(&d->window->widget());
    const rename_dialog_setup_t& s = d->renameDialogSetup;
    d->renameDialog->setupParams(s.history, s.completer, s.extended, s.useLastUsed, s.useLastUsedSingle,
                                 s.lastPattern);
  }
  return d->renameDialog;
}

KMO_subfolderDialog* KMO_WindowDialogs::madeSubfolderDialog() const {
  return d->subfolderDialog;
}

KMO_Slideshow_dialog* KMO_WindowDialogs::madeSlideshowDialog() const {
  return d->slideshowDialog;
}

KMO_RenameDialog* KMO_WindowDialogs::madeRenameDialog() const {
  return d->renameDialog;
}

// Answers from the stored value whether or not the dialog exists, so madeSubfolderDialog has to be
// asked first.
std::optional<bool> KMO_WindowDialogs::unmadeSubfolderCompleter() const {
  return d->dialogsReady ? std::optional<bool>(d->subfolderCompleter) : std::nullopt;
}

std::optional<rename_dialog_state_t> KMO_WindowDialogs::unmadeRenameDialogState() const {
  if (!d->dialogsReady) return std::nullopt;
  return renameDialogStateOf(d->renameDialogSetup);
}

void KMO_WindowDialogs::setStoredSettings(bool subfolderCompleter, const rename_dialog_setup_t& renameSetup) {
  d->subfolderCompleter = subfolderCompleter;
  d->renameDialogSetup = renameSetup;
  d->dialogsReady = true;
}

// Both copies are emptied: the stored one feeds a dialog made later, the box belongs to one
// already made.
void KMO_WindowDialogs::clearRenameHistory() {
  d->renameDialogSetup.history.clear();
  if (d->renameDialog) d->renameDialog->historyBox->clear();
}

kmo_window_services_t& KMO_WindowDialogs::services() const {
  if (!d->windowServices_)
    d->windowServices_ = std::make_unique<kmo_window_services_t>(d->prefs, d->style, &d->window->widget());
  return *d->windowServices_;
}
