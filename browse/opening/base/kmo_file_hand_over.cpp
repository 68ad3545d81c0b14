/*
 * Ends a file request in one of two ways: the opening road takes the file over with the lock still
 * held, or the lock is released here. tryOpenFile first lets the filmstrip take a hot-folder file,
 * then looks in the displayed list, and last among the files the filter hides. A new way out of it
 * must keep to the same rule, or the lock stays held.
 */
#include "browse/opening/base/kmo_file_hand_over.h"

#include <QDir>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_road_port.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "vocab/pref_keys.h"

KMO_FileHandOver::KMO_FileHandOver(const Ports& ports) : p_(ports) {}

int KMO_FileHandOver::handOverDirection(KMO_FC_REFRESHFLAGS flags) {
  // Backward is tested first, so it wins if both flags are set.
  if (flags & fc_flags::Backward) return -1;
  if (flags & fc_flags::Forward) return 1;
  return 0;
}

KMO_MessageBox KMO_FileHandOver::filteredOutBox(const QString& path) {
  KMO_MessageBox box;
  box.icon = KMO_MessageBox::Warning;
  box.title = QStringLiteral("Requested file is filtered out");
  box.text = QStringLiteral(
                 "You requested opening of file <b>%1</b><p>This file is filtered out by folder filtering, so will "
                 "not appear in Grid/Filmstrip")
                 .arg(QDir::toNativeSeparators(path));
  box.withCancel = true;
  box.okText = QStringLiteral("Open file");
  box.labelMinWidthW = 45;
  return box;
}

void KMO_FileHandOver::release() {
  p_.lock.clearProcessingLocks_ex(true, false, false);
}

// A hot-folder file in standard selection mode is opened by the filmstrip's
// own activation of its row, unless that row is current already.
bool KMO_FileHandOver::selectedInFilmstripInstead(const QString& file, KMO_FC_REFRESHFLAGS flags) {
  if (!(flags & fc_flags::Hotfolder) || p_.settings.intValue(pref_key::KMOOwnSelectionMode, 1) > 0)
    return false;
  // A negative row means the filmstrip does not list the file; the caller then goes on with its
  // own lookups.
  const int row = p_.model.indexOfPath(file);
  if (row < 0 || p_.model.filmstripCurrentRow() == row) return false;
  // This request ends here, so its lock is given up before the row's activation opens the file.
  release();
  p_.model.selectFilmstripRow(row);
  return true;
}

void KMO_FileHandOver::tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) {
  if (selectedInFilmstripInstead(file, flags)) return;
  p_.log.debug(QStringLiteral("tryOpening ") + file);
  const int dir = handOverDirection(flags);

  const DualFileInfo shown = p_.model.fileInfoByPath(file);
  if (!shown.mainFile.filePath().isEmpty()) {
    // The paths come from the list entry, not from the request, so the paired file goes along with
    // the main one.
    p_.road.internalFetchedFile(shown.mainFile.filePath(), shown.pairedFile.filePath(), dir, flags);
    return;
  }
  const DualFileInfo listed = p_.model.fileDataForPath(file);
  // The question is asked only for a file the model knows; an unknown one goes straight to the
  // release, as does a cancelled box.
  if (!listed.mainFile.filePath().isEmpty() && p_.prompt.exec(filteredOutBox(file))) {
    p_.road.internalFetchedFile(listed.mainFile.filePath(), listed.pairedFile.filePath(), dir, flags);
    return;
  }
  release();
}
