#pragma once
// What the deferred filtering and sorting pass needs of the main window
// around it: start-up state, preferences, the sort and filter panel's
// order, the filter actions, the thumbnail controller and its selection
// model, the user's place in the list, the message over the image, the
// metadata pipeline and the dependent displays.
#include <QList>
#include <QSet>
#include <QString>

#include "thumbnails/base/kmo_thumb_model.h"
#include "vocab/dual_file_info.h"
#include "vocab/pref_key_t.h"

class KMO_FilesFilterPort {
 public:
  virtual ~KMO_FilesFilterPort() = default;

  // True once the folder tree, the panels and the saved state are restored.
  virtual bool startupComplete() const = 0;
  // The integer preference of a name, `fallback` when unset.
  virtual int preference(const pref_key_t& name, int fallback) const = 0;
  // 0 one folder, 1 with subfolders, 2 a fixed file list, 4 hot folder.
  virtual int browsingMode() const = 0;
  // The order the sort and filter panel shows.
  virtual unsigned panelSortOrder() const = 0;

  // The actions "FolderFilterRemember", "FolderFilterToggle" and
  // "FolderFilterRecall".
  virtual void setRememberEnabled(bool enabled) = 0;
  virtual void setToggleAction(bool enabled, const QString& text) = 0;
  virtual void setRecallEnabled(bool enabled) = 0;

  // The thumbnail controller's selection model (standard selection mode):
  // its signals are blocked while the lists change, and unlocked again with
  // the model's check marks carried into it.
  virtual void blockSelectionSignals() = 0;
  virtual void unlockSelectionSignals() = 0;
  // The thumbnail controller's own signals.
  virtual void setControllerSignalsBlocked(bool blocked) = 0;
  virtual bool isStandardSelectionMode() const = 0;
  // The displayed row of the controller's active index, -1 when invalid.
  virtual int activeRow() const = 0;
  // Marks no file active in the views.
  virtual void clearActiveFile() = 0;
  // Marks the listed file active in the views, without opening it again.
  virtual void markActiveFile(const QString& path) = 0;

  // The file the main window shows, empty when none.
  virtual QString currentFile() const = 0;
  virtual bool gridVisible() const = 0;
  // The grid is shown without raw reading (no histogram in grid view).
  virtual bool gridWithoutRawRead() const = 0;
  virtual QString gridSelectedFile() const = 0;

  // The user's place: remembered before the displayed list changes and
  // restored after it; answers with bit 0x1 when a place was remembered.
  virtual unsigned rememberPosition() = 0;
  virtual unsigned rememberPositionAround(int activeRow, const QString& current, const QString& next) = 0;
  virtual void restorePosition(bool moveToFile) = 0;
  virtual void positionChanged(int row, int count) = 0;
  // Drops the pending record that would restore a selection after an undo.
  virtual void dropUndoSelection() = 0;

  virtual void setMessageText(const QString& text) = 0;
  virtual void disableMessage() = 0;
  // Reports the check marks to the selection statistics and the menus.
  virtual void selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>& added,
                                     const QSet<QString>& removed) = 0;
  // Recounts the folder statistics now when they are marked outdated.
  virtual void recalculateStats() = 0;
  // Clears each secondary image window whose file is no longer listed.
  virtual void checkMultiwindowFiles() = 0;

  // Asks the metadata pipeline for the metadata and XMP of the files.
  virtual void requestMetadata(const QList<DualFileInfo>& files) = 0;
  // Empties the metadata pipeline's first job queue.
  virtual void clearMetadataQueue() = 0;
  // Asks for the thumbnails and metadata of the rows now visible, 20 ms
  // and again 100 ms later.
  virtual void scheduleViewRefresh() = 0;

  // The feedback overlay: its text, and showing it for `ms` milliseconds.
  virtual void setFeedbackText(const QString& text) = 0;
  virtual void runVisualFeedback(int ms) = 0;
};
