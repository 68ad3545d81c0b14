#pragma once
// The files and folders the file commands act on: whether a command meant
// for the current file acts on the checked files and which files that batch
// holds, the single target, the working folder, and the folder tree's
// refresh down to a folder a command has filled.
#include <QString>

#include "fileops/control/fileops_parts.h"
#include "vocab/kmo_filelist.h"

class kmo_image_service;
struct kmo_batch_state_t;

class KMO_FileOpsTargets {
 public:
  // `images` holds the opening road, whose record names the open folders.
  KMO_FileOpsTargets(const kmo_fileops_parts_t& parts, kmo_image_service& images);

  // Whether a command meant for the current file acts on the checked files;
  // `count` receives how many files that batch holds.
  bool multipleFileAction(int* count = nullptr);
  // Whether a single-file command goes to the checked files: the keys act
  // as batch and a batch is there.
  bool actsAsBatch();
  // The files of that batch.
  kmo_filelist_t selectedFileSetAndList();
  // The folder the reject, selected, undelete and clearing commands work
  // against: the current file's folder, else the folder open in the
  // thumbnail list; empty when neither is known.
  QString workingFolder();
  // The target of a single-file command: the current file, or in the grid
  // without raw reading the active thumbnail; empty for none.
  QString singleTarget();
  // Refreshes the folder tree down to a folder a command has filled, when
  // the preferences ask for it.
  void refreshTreeToFolder(const QString& folder);

 private:
  kmo_batch_state_t batchState();

  const kmo_fileops_parts_t w_;
  kmo_image_service& images_;
};
