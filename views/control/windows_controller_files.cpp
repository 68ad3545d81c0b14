// The answers about the files the image windows show: the path and drag
// picture of a window's file, and the clean-up of secondary windows whose
// files left the list; and the making of the side-by-side windows'
// controller.
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "views/window_files.h"
#include "widgets/kmo_gui.h"
#include "window/power_notifier.h"

namespace {

class WindowFilesHost : public KMO_WindowFilesHost {
 public:
  explicit WindowFilesHost(const kmo_windows_parts_t& parts) : p(parts) {}

  bool startupFinished() const override { return p.initialised > 0; }
  QString currentFile() const override { return p.context.currentFile(); }
  bool gridWithoutRawRead() const override { return p.late.gridWithoutRawRead(); }
  QString selectedThumbnailFile() const override {
    return p.thumbnailData ? p.thumbnailData->selectedFileName(false) : QString();
  }
  QString secondaryFile(int window) const override {
    const KMO_ViewTitle* title = p.gui.viewGrid ? p.gui.viewGrid->title(window) : nullptr;
    if (!title || !title->fileNameLabel) return QString();
    return title->fileNameLabel->property("_fullpath").toString();
  }
  bool listed(const QString& path) const override { return model() && model()->indexOfPath(path).isValid(); }
  QVariant dragPicture(const QString& path) const override {
    if (!model()) return QVariant();
    return model()->indexOfPath(path).data(TMR_SECOND_THUMBNAIL);
  }
  void clearSubwindow(int window) override {
    if (p.gui.viewGrid) p.gui.viewGrid->clearSubwindow(window);
  }
  void patchUrl(QUrl& url) override { macPatchUrl(url); }

 private:
  const KMO_ThumbModel* model() const { return p.context.listModel(); }

  const kmo_windows_parts_t& p;
};

}  // namespace

class KMO_WindowFilesParts {
 public:
  explicit KMO_WindowFilesParts(const kmo_windows_parts_t& parts) : host(parts), files(host) {}
  WindowFilesHost host;
  KMO_WindowFiles files;
};

KMO_WindowsController::KMO_WindowsController(const kmo_windows_parts_t& parts, const KMO_Prefs& prefs,
                                             kmo_display_service& display, kmo_image_service& images,
                                             kmo_file_list_service& fileList, QObject* parent)
    : QObject(parent), parts_(parts), prefs_(prefs), display_(display), images_(images), fileList_(fileList) {
  setObjectName(QStringLiteral("WindowsController"));
}

KMO_WindowsController::~KMO_WindowsController() = default;

KMO_WindowFiles& KMO_WindowsController::windowFiles() {
  if (!windowFilesParts_) windowFilesParts_ = std::make_unique<KMO_WindowFilesParts>(parts_);
  return windowFilesParts_->files;
}

QString KMO_WindowsController::dragFilename(int window) { return windowFiles().dragFilename(window); }

QPixmap KMO_WindowsController::dragFilenameIcon(int window) { return windowFiles().dragFilenameIcon(window); }

void KMO_WindowsController::checkMultiwindowFiles() { windowFiles().checkMultiwindowFiles(); }

// The meta-object code of the controller is compiled here, with the window
// side, so that programs linking the views without the window never take it.
#include "moc_windows_controller.cpp"
