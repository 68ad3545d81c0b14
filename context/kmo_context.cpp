// The shared context of the window's features and its announcements.
#include "context/kmo_context.h"

#include "browse/opening/base/kmo_opening_state.h"
#include "thumbnails/base/files_filter_pass.h"

KMO_Context::KMO_Context(QObject* parent) : QObject(parent) {}

QString KMO_Context::currentFile() const { return state_ ? state_->currentFile : QString(); }

QString KMO_Context::currentFolder() const { return state_ ? state_->currentFolder : QString(); }

// The record is borrowed, not copied. Until one is set, the getters return empty strings and the
// two setters below do nothing.
void KMO_Context::setOpeningState(KMO_OpeningState* state) { state_ = state; }

void KMO_Context::setCurrentFolder(const QString& folder) {
  if (!state_) return;
  // Copied before the overwrite, because the signal carries both folders.
  const QString previous = state_->currentFolder;
  state_->currentFolder = folder;
  emit currentFolderChanged(folder, previous);
}

void KMO_Context::setCurrentFile(const QString& path) {
  if (!state_ || state_->currentFile == path) return;
  // Stored before the signal, so a slot that calls currentFile() already sees the new path.
  state_->currentFile = path;
  emit currentFileChanged(path);
}

void KMO_Context::announceFileSet(const QString& target, bool listEmpty, unsigned flags) {
  emit fileSet(target, listEmpty, flags);
}

void KMO_Context::announceOpenedFolder(const QString& folder) { emit openedFolderChanged(folder); }

void KMO_Context::setListModel(KMO_ThumbModel* model) {
  // Cuts the old model's links first; otherwise its changes would still be announced, and setting
  // the same model twice would announce each change twice.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (!model_) return;
  connect(model_, &KMO_ThumbModel::selectionChanged, this, &KMO_Context::selectionChanged);
  connect(model_, &KMO_ThumbModel::datalistChanged, this, &KMO_Context::listChanged);
}

void KMO_Context::announceSelection(int count, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>& added,
                                    const QSet<QString>& removed) {
  emit selectionChanged(count, flags, added, removed);
}

void KMO_Context::markFilterWork(unsigned bits) {
  // LW_FILTER is always added, so even bits of 0 ask for a re-filter.
  listState_.markWork(KMO_ListWork(bits | LW_FILTER));
}

// The order passed in is not stored: only the work is marked.
void KMO_Context::markSortWork(unsigned) {
  listState_.markWork(LW_SORT);
}

void KMO_Context::markReadCancelled() {
  listState_.markWork(LW_CANCEL);
}

void KMO_Context::markMetadataWork(uint what) {
  // The sort order and filter are read from listState_ at this moment, so they must be current
  // before the call.
  listState_.markWork(KMO_ListWork(metadataChangeWork(what, listState_.sortOrder, listState_.currentFilter)));
}
