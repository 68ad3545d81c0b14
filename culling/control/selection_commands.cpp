// The selection of the listed files by rating, label and name pattern,
// picked in the file filter setup dialog.
#include "culling/control/selection_commands.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>

#include "app/base/kmo_fontinfo.h"
#include "browse/filelist/base/event_pass_timing.h"
#include "context/kmo_context.h"
#include "culling/base/select_by_rating.h"
#include "culling/control/window_culling.h"
#include "metadata/kmo_metadata_decoder.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_folders_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_filter_setup_dialog.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"
#include "xmp/kmo_xmpw_config.h"

namespace {

// Lets the free function selectByRatingLabel work on the window's list, dialogs and services
// through a port, and offers the command that starts it. The port carries state from call to call:
// askFilter stores the chosen settings, tryFilter applies them and notes the files whose metadata
// is missing, and requestMissingMetadata hands those files to the decoder. The calls therefore
// have to come in that order. The command builds a new port on the stack for each run, so no
// settings or missing files carry over from the last one.
class WindowSelection : public KMO_SelectByRatingPort {
 public:
  WindowSelection(const kmo_culling_parts_t& w, KMO_WindowCulling& host, KMO_ThumbModel& model,
                  kmo_folders_service& folders, kmo_file_list_service& fileList)
      : w_(w), host_(host), model_(model), folders_(folders), fileList_(fileList) {}
  // Removes a progress dialog still open when the run ends without progressClose; deleting a null
  // pointer does nothing.
  ~WindowSelection() override { delete progress_.data(); }

  bool askFilter(bool& clearOthers) override {
    const int mode = prefClamped(w_.prefs, pref_key::ShowXMPRejectButton);
    KMO_FilterSetupDialog dialog(mode, model_.checkedCount() > 0,
                                 QStringLiteral("Set rating/label for selection"), &w_.xmpConfig, &w_.window);
    dialog.applyStyles(w_.style.styleTable, w_.fonts.bottomBarFontSize);
    // On cancel, clearOthers and the stored settings keep the values they had.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The box counts only while files are checked; with none checked there is nothing to clear and
    // the answer is false.
    clearOthers = model_.checkedCount() > 0 && dialog.clearSelection->isChecked();
    settings_ = dialog.currentSettings();
    return true;
  }
  bool filterEmpty() override { return settings_.criteria.isEmpty() && settings_.pattern.isEmpty(); }
  void selectAll() override { folders_.selectAllFiles(); }
  QStringList tryFilter(int& missing) override {
    // The list is a member that outlives the call, so it is emptied to keep files of an earlier
    // pass from being requested again.
    missing_.clear();
    const QSet<QString> passing =
        model_.tryFilter(settings_, missing_, w_.late.thumbnailData()->folderStats.ranges(), true);
    missing = missing_.size();
    QStringList paths;
    // Walking the rows returns the paths in list order, which the set does not keep.
    for (int row = 0; row < model_.rowCount(); ++row) {
      const QString path = model_.data(model_.index(row, 0), TMR_PATH).toString();
      // The set may hold a path as listed or in lower case, so both forms are tried: a row
      // "C:/Pics/A.JPG" also matches the entry "c:/pics/a.jpg".
      if (passing.contains(path) || passing.contains(path.toLower())) paths << path;
    }
    return paths;
  }
  void requestMissingMetadata() override {
    // Works on the list left by the last tryFilter; while there is no decoder, nothing is
    // requested.
    if (w_.late.thumbnailData()->decoder) w_.late.thumbnailData()->decoder->decodeFiles(missing_, 0x1001E, 1);
  }
  void countPending(int& total, int& pending) override {
    if (w_.late.filterHost()) w_.late.filterHost()->pass.requestWork(FFW_FILTER_MISSING);
    // Has to run before the counts are read below, or they would describe the state before this
    // call.
    fileList_.recalculateStats(0);
    const QModelIndex first = w_.late.thumbnailData()->folderStats.index(0, 0);
    total = first.data(SMR_TOTAL_COUNT).toInt();
    pending = first.data(SMR_UNREAD_COUNT).toInt();
  }
  void progressOpen(const QString& label, int maximum) override {
    // The dialog gets the window as parent, but this port deletes it, in progressClose or in the
    // destructor.
    progress_ = host_.makeBatchProgressDialog2(label, maximum, &w_.window);
  }
  void progressValue(int value) override {
    if (progress_) progress_->setValue(value);
  }
  // Without a dialog the answer is false, so a run that shows no progress goes on.
  bool progressCancelled() override { return progress_ && progress_->wasCanceled(); }
  // The guarded pointer turns null with the delete, so later progress calls and the destructor
  // find nothing to act on.
  void progressClose() override { delete progress_.data(); }
  qint64 nowMs() override { return QDateTime::currentMSecsSinceEpoch(); }
  // The leading colons in the body reach the global function; the bare name would find this method
  // instead.
  void processEventsIfTimePassed(qint64& lastRun) override {
    ::processEventsIfTimePassed(lastRun, 100, QEventLoop::AllEvents);
  }
  void select(const QStringList& paths, bool clearOthers) override {
    model_.setSelectionByPaths(paths, clearOthers, false);
  }

 private:
  const kmo_culling_parts_t& w_;
  KMO_WindowCulling& host_;
  KMO_ThumbModel& model_;
  kmo_folders_service& folders_;
  kmo_file_list_service& fileList_;
  filterSettings settings_;
  QList<DualFileInfo> missing_;
  // Becomes null by itself if the dialog is destroyed elsewhere, for example together with its
  // parent window.
  QPointer<QProgressDialog> progress_;
};

}  // namespace

KMO_SelectionCommands::KMO_SelectionCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                                             kmo_folders_service& folders, kmo_file_list_service& fileList)
    : QObject(nullptr), w_(parts), host_(host), folders_(folders), fileList_(fileList) {}

void KMO_SelectionCommands::selectByRatingLabel() {
  // The port takes the list model by reference, so a missing list must end the command before the
  // pointer is dereferenced.
  if (!w_.context.listModel()) return;
  WindowSelection port(w_, host_, *w_.context.listModel(), folders_, fileList_);
  ::selectByRatingLabel(port);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the library's other meta-object
// code that programs without the window link.
#include "moc_selection_commands.cpp"
