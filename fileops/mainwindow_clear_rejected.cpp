// Clearing the reject folder of the working folder: the main window's
// boxes, progress dialog and folder tree around the clearing run.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include "app/base/folder_names.h"
#include "app/kmo_mainwindow.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "fileops/base/clear_rejected.h"
#include "fileops/base/rejected_census.h"
#include "fileops/clear_rejected_warn.h"
#include "fileops/window_reject.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "vocab/pref_values.h"

namespace {

// Lets the clearing run reach the main window through a host interface: settings, clock, event
// loop, confirmation, message boxes and progress all pass through here. The window's command
// builds one host on the stack and hands it to the run, so the host lives as long as that run and
// the window must outlive it. The progress calls share one guarded pointer, which progressOpen
// fills, the value and cancel calls test, and progressClose empties by deleting the dialog.
class WindowClearHost : public KMO_ClearRejectedHost {
 public:
  explicit WindowClearHost(KMO_MainWindow& w) : w(w) {}
  // Removes a dialog still open when the run ends without progressClose. After progressClose the
  // guarded pointer is null, and deleting null does nothing.
  ~WindowClearHost() override { delete progress.data(); }

  int pref(const char* key) override { return prefInt(w.prefs, key); }
  void log(const QString& line) override { qDebug().noquote() << line; }
  qint64 nowMs() override { return QDateTime::currentMSecsSinceEpoch(); }
  void processEvents(bool all) override {
    // Without the all flag, clicks and keys stay queued until a later call takes them, while
    // painting and timers go on.
    QCoreApplication::processEvents(all ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  }
  QString workingFolder() override { return w.fileOpsWorkingFolder(); }
  // The leading colons pick the free function; the plain name would find this method, which takes
  // no arguments.
  QString trashFolderName() override { return ::trashFolderName(w.prefs); }
  QMap<QString, int> census(const QStringList& names) override {
    return classifyRejectedFiles(names, buildFileExtData(w.prefs));
  }
  kmo_clear_answer_t confirm(const QString& folder, const QString& title, const QMap<QString, int>& census,
                             int total) override {
    ClearRejectedWarn box(folder, title, census, total, &w);
    kmo_clear_answer_t answer;
    answer.accepted = w.rejectParts()->runConfirmation(box) == QMessageBox::Ok;
    // A check box can be absent from the dialog, and then its option counts as off. The boxes are
    // read while the dialog object still exists, after it has closed.
    answer.readOnlyToo = box.readOnlyBox && box.readOnlyBox->isChecked();
    answer.removeFolder = box.removeFolderBox && box.removeFolderBox->isChecked();
    return answer;
  }
  void box(bool critical, const QString& title, const QString& text) override {
    w.rejectParts()->showBox(kmo_folder_box_t{critical, title, text});
  }
  void progressOpen(const QString& label, int maximum) override {
    progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, &w,
                                   Qt::Dialog | Qt::FramelessWindowHint);
    progress->setWindowModality(Qt::WindowModal);
    // Zero removes the usual delay before a progress dialog appears, so even a short run shows it.
    progress->setMinimumDuration(0);
    progress->setMinimumWidth(40 * progress->fontMetrics().horizontalAdvance(QLatin1Char('W')));
    if (prefInt(w.prefs, "DialogsFont") > 0) progress->setStyleSheet(w.style.dialogStyle);
    progress->show();
  }
  void progressValue(int value) override {
    // For a modal dialog setValue also handles pending events, so a press on Cancel can arrive
    // during this call.
    if (progress) progress->setValue(value);
  }
  bool progressCancelled() override { return progress && progress->wasCanceled(); }
  void progressClose() override { delete progress.data(); }
  void folderMonitorPaused(bool paused) override {
    if (w.foldersData && w.foldersData->tree) w.foldersData->tree->monitorPaused = paused ? 1 : 0;
  }
  void disableAction() override {
    if (QAction* action = w.keyact.action_map.value(QStringLiteral("ClearRejected")))
      action->setEnabled(false);
  }

 private:
  KMO_MainWindow& w;
  QPointer<QProgressDialog> progress;
};

}  // namespace

void KMO_MainWindow::clearRejected() {
  WindowClearHost host(*this);
  runClearRejected(host);
}
