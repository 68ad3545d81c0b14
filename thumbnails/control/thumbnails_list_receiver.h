#pragma once
// The thumbnail list's side of a list the opening road delivers, in the
// window: the folder caption, the message over the grid, the selection
// commands, the place in the list kept across the update, the filter put
// aside by a folder change. What other features own (recent folders,
// renames, the undo that waited for the list) it announces. Made and owned
// by the thumbnails controller.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "browse/opening/base/file_list_window_port.h"
#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailsGridSwitch;
class KMO_WindowFilmstrip;
class kmo_image_service;
class kmo_windows_service;

class KMO_ThumbnailsListReceiver : public QObject,
                                   public KMO_FileListWindowPort,
                                   private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // `grid` says whether the grid is shown; `images` answers the list
  // position.
  KMO_ThumbnailsListReceiver(const kmo_thumbnails_parts_t& parts, kmo_image_service& images,
                             const KMO_ThumbnailsGridSwitch& grid, QObject* parent);
  // The side-by-side windows, made after the controller, and the
  // filmstrip's place memory, made with the opening road.
  void setWindows(kmo_windows_service& windows) { windows_ = &windows; }
  void setFilmstrip(KMO_WindowFilmstrip* filmstrip) { filmstrip_ = filmstrip; }

  void setFolderCaption(const QString& text) override;
  void setMessageText(const QString& html) override;
  void disableMessage() override;
  void enableFilesSelectionActions(bool on) override;
  void noFile(int count, bool keepActivation) override;
  bool gridWithoutRawRead() const override;
  void rememberFolder(const QString& folder) override;
  void expandFolder(const QString& folder) override;
  void checkMultiwindowFiles() override;
  void singleWindowMode() override;
  void rememberFilmstripPosition() override;
  void restoreFilmstripPosition() override;
  void forgetFilmstripPosition() override;
  QString lastShownFileIn(const QString& folder) override;
  void selectListedFile(const QString& path) override;
  void positionChanged(int pos, int total) override;
  void offerFilterRestore(const QString& text) override;
  void clearFilteringPanel() override;
  void rewriteForRename(const rename_result_t& rename) override;
  void rewriteRenamedSelection(const QStringList& checkedBefore, const rename_result_t& rename) override;
  void restoreUndoSelection(const QStringList& files) override;
  void undoLastOp() override;

 signals:
  // The follow-ups of a delivered list that other features answer: the
  // recent folders, the renames, and the undo that waited for the list.
  void wantRememberFolder(const QString& folder);
  void wantRenameFollowed(const rename_result_t& rename);
  void wantRenamedSelectionFollowed(const QStringList& checkedBefore, const rename_result_t& rename);
  void wantUndoSelectionRestored();
  void wantUndoLastOp();

 private:
  kmo_image_service& images_;
  const KMO_ThumbnailsGridSwitch& grid_;
  kmo_windows_service* windows_ = nullptr;
  KMO_WindowFilmstrip* filmstrip_ = nullptr;
};
