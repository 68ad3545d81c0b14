#pragma once
// Copies or moves files as groups into a folder: confirmations, locked
// files, name conflicts, one undo record, the summary and the updates
// after it. Runs on the GUI thread; everything outside goes through the
// host.
#include <QString>

#include "vocab/kmo_filelist.h"

class KMO_CopyMoveHost;

// `mode` is the operation word (kmo_copy_move_mode). A non-empty
// `singleFile` is the one file to handle; otherwise the files of the list,
// or, when it is empty, the checked files.
void runCopyOrMove(KMO_CopyMoveHost& host, const kmo_filelist_t& files, const QString& destination,
                   const QString& singleFile, unsigned mode);
