// The window's current file and folder, the no-file and unsupported-image
// states, the message over the thumbnail area, the primary view's position
// across a reload, and the XMP values of the current or active file.
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLWidget>
#include <QStackedWidget>
#include <QTextDocument>
#include <QWindow>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_display_service.h"
#include "services/kmo_folders_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/base/current_file_rules.h"
#include "window/base/image_selection_buttons.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/shown_file.h"

namespace {

constexpr int kFilmstripRestartMs = 100;
// The window's two message areas: over the image and over the thumbnails.
constexpr int kImageMessageArea = 0;
constexpr int kThumbnailMessageArea = 1;

KMO_OpeningState* openingState(KMO_WindowPrivate& d) {
  return d.openingRoad ? &d.openingRoad->state() : nullptr;
}

}  // namespace

QString KMO_ShownFile::currentFilePath() const { return d->context.currentFile(); }

QString KMO_ShownFile::currentFolderPath() const { return d->context.currentFolder(); }

void KMO_ShownFile::setCurrentFolder(const QString& folder) {
  KMO_OpeningState* state = openingState(*d);
  if (!state) return;
  state->prefetchStreak = 0;
  d->context.setCurrentFolder(folder);
}

void KMO_ShownFile::setCurrentFile(const QString& path, unsigned flags) {
  KMO_OpeningState* state = openingState(*d);
  if (!state) return;
  if (path.isEmpty()) {
    if (!d->thumbnailData || !d->thumbnailData->model || d->thumbnailData->model->rowCount() == 0) {
      d->context.setCurrentFolder(QString());
      state->prefetchStreak = 0;
    }
    d->context.setCurrentFile(QString());
    const QString name =
        kmo_targetFileName(QString(), d->imageControls->isGridWithoutRawRead(),
                           d->thumbnailData ? d->thumbnailData->selectedFileName(false) : QString());
    const bool listEmpty =
        !d->thumbnailData || !d->thumbnailData->model || d->thumbnailData->model->rowCount() == 0;
    d->context.announceFileSet(name, listEmpty, 0);
    return;
  }
  if (d->thumbnailData)
    d->thumbnailData->setFileActivationState(
        path, 3, (flags & 4) && prefInt(d->prefs, pref_key::FilmstripFileOpenDelay) <= 0);
  const QString folder = kmo_folderOfFile(path);
  if (kmo_folderChanges(folder, state->currentFolder)) {
    QDir::setCurrent(folder);
    setCurrentFolder(folder);
    watchFolderAfterNextFrame(state->currentFolder);
  }
  d->context.setCurrentFile(QFileInfo(path).filePath());
  d->context.announceFileSet(state->currentFile, false, flags);
}

void KMO_ShownFile::watchFolderAfterNextFrame(const QString& folder) {
  // A call already queued for an earlier folder does nothing; one more for
  // the same folder asks for watches it already has, which changes nothing.
  QObject::disconnect(pendingWatch_);
  const auto watch = [this, folder] {
    const KMO_OpeningState* now = openingState(*d);
    if (now && now->currentFolder == folder) d->services.folders->installFolderMonitor(folder);
  };
  // The watch of the folder and the folders above it is set once the
  // primary view's frame has reached the screen: reaching the tree's nodes
  // and the system's watches takes longer than a frame, and nothing shown
  // needs them. A view that draws no frames (hidden, or its window not on
  // screen) gets the watch at once.
  QOpenGLWidget* shown = d->gui.viewGrid ? d->gui.viewGrid->glWidget(-1) : nullptr;
  const QWindow* window = shown ? shown->window()->windowHandle() : nullptr;
  if (!shown || !shown->isVisible() || !window || !window->isExposed()) {
    watch();
    return;
  }
  // Queued: a frame the opening draws itself is followed by the rest of the
  // opening before the watch is set.
  pendingWatch_ = QObject::connect(
      shown, &QOpenGLWidget::frameSwapped, &watchContext_,
      [this, watch] {
        QObject::disconnect(pendingWatch_);
        watch();
      },
      Qt::QueuedConnection);
  // Joins the repaint the opening asks for; without one, it makes the frame.
  shown->update();
}

void KMO_ShownFile::noFile(int mode, bool keepActive) {
  if (d->initialised <= 0) return;
  KMO_OpeningState* state = openingState(*d);
  if (!state) return;
  if (d->thumbnailData && d->thumbnailData->startThumbQueue() && d->openingRoad && d->services.image)
    d->services.image->refreshFilmstripViewLater(kFilmstripRestartMs, true);
  if (!keepActive && d->thumbnailData) d->thumbnailData->setFileActivationState(QString(), 0, false);
  KMO_View* view = d->gui.viewGrid ? d->gui.viewGrid->view(-1) : nullptr;
  if (state->currentImageIndex >= 0) {
    if (view) d->lastViewZoom = float(view->currentZoom());
    if (d->rawProcessor && state->currentImageIndex <= 2)
      d->lastImageScale = d->rawProcessor->images[state->currentImageIndex].scale;
  }
  state->currentImageIndex = -1;
  state->requestedImageIndex = -1;
  setCurrentFile(QString(), 3);
  if (KMO_Scene* scene = d->gui.viewGrid ? d->gui.viewGrid->scene(-1) : nullptr) scene->setNoImage();

  const bool gridShown = d->imageControls->gridOnScreen();
  QAction* gridRawRead = d->keyact.action_map.value(QStringLiteral("GridRawRead"));
  const bool activeValid = d->thumbnailData && d->thumbnailData->activeIndex().isValid();
  if (d->gui.histogramWindow)
    d->gui.histogramWindow->disableHistogram(
        kmo_noFileHistogramHint(mode, gridShown, gridRawRead && gridRawRead->isChecked(), activeValid));
  if (d->gui.statsWindow) d->gui.statsWindow->clearStats();
  if (KMO_GI_XMPWindow* panel = d->gui.xmpWindow) {
    panel->setLabel(0, true);
    panel->setRating(0, true);
    panel->titleText.clear();
    panel->descriptionText.clear();
    panel->updateLabels();
  }
  d->services.culling->setBottomBarLabel(0, false);
  d->services.culling->setBottomBarRatingButtons(0, true);
  d->services.culling->checkRatingActions(-2);
  d->services.culling->checkLabelActions(-2);
  d->imageControls->disableSingleFileProcessingActions();

  d->statusTexts->applyImageSelectionButtons(kmo_noFileImageButtons());
  if (d->gui.bottomBar.rawJpegSelector) d->gui.bottomBar.rawJpegSelector->recalcWidth(0);

  const QString name =
      kmo_targetFileName(state->currentFile, d->imageControls->isGridWithoutRawRead(),
                         d->thumbnailData ? d->thumbnailData->selectedFileName(false) : QString());
  const QModelIndex row = d->thumbnailData && d->thumbnailData->model
                              ? d->thumbnailData->model->indexOfPath(name)
                              : QModelIndex();
  d->services.image->positionChanged(row.isValid() ? row.row() : -1, mode);
  d->actions->setActionEnabled(QStringLiteral("UnloadFile"), false);
  if (name.isEmpty()) clearExifDisplay();
  // A kept activation keeps the grid's selected file named; with no file
  // left to name, the old name goes too (a folder without files).
  if (!keepActive || name.isEmpty()) d->statusTexts->updateStatusBarFilename(true, QString());
  d->services.display->setWBSB(true);
  if (gridShown) setXMPFromGrid();
}

void KMO_ShownFile::unsupportedImage(QString message, QString) {
  if (KMO_Scene* scene = d->gui.viewGrid ? d->gui.viewGrid->scene(-1) : nullptr)
    scene->setUnsupportedImage(false);
  qDebug() << "Unsupported image:" << message;
  d->gui.showMessage(message, kImageMessageArea, d->fonts.panelFontSize, false);
  clearExifDisplay();
  if (d->gui.histogramWindow) d->gui.histogramWindow->disableHistogram(false);
  if (d->gui.statsWindow) d->gui.statsWindow->clearStats();
  if (d->gui.xmpWindow) d->gui.xmpWindow->enableDisable(false, true);
  d->services.culling->bottomBarRatingLabelEnable(false, true);
  initXMPValues(0, 0, 0, QString(), QString());
  d->services.culling->checkRatingActions(-2);
  d->services.culling->checkLabelActions(-2);
  d->imageControls->disableSingleFileProcessingActions();
  if ((d->featureSet & 1) || !d->imageControls->gridOnScreen()) {
    d->imageControls->disableXMPControls(true);
    d->imageControls->disableRotationControls();
  }
}

void KMO_ShownFile::clearExifDisplay() {
  if (d->gui.bottomBar.exifData) d->gui.bottomBar.exifData->setText(QString());
  if (d->gui.exifWindow) d->gui.exifWindow->clearExif();
}

void KMO_ShownFile::setMessageText(const QString& html) {
  KMO_Filmstrip* strip = d->gui.filmstripWindow;
  if (strip && strip->messageLabel && strip->stack) {
    // A message comes with an empty list, so the strip has no thumbnails to
    // show. On screen it takes the message when it is a wide strip with
    // room for it; off screen (hidden, or the grid shown) it takes it
    // anyway, so that the message is there when the strip comes back with
    // the single image view.
    bool fits = true;
    if (strip->shownByUser() && strip->isVisible()) {
      QTextDocument doc;
      doc.setHtml(QStringLiteral("<span style='font-family: Tahoma; font-size: %1pt;'>%2</span>")
                      .arg(d->fonts.panelFontSize)
                      .arg(html));
      fits = strip->width() > 2 * strip->height() && int(doc.idealWidth()) < strip->width() * 4 / 5 &&
             int(doc.size().height()) < strip->height() * 4 / 5;
    }
    if (fits) {
      strip->messageLabel->setText(html);
      strip->stack->setCurrentIndex(1);
    }
  }
  d->gui.showMessage(html, kThumbnailMessageArea, d->fonts.panelFontSize, false);
}

void KMO_ShownFile::disableMessage() {
  if (KMO_Filmstrip* strip = d->gui.filmstripWindow) {
    if (strip->messageLabel) strip->messageLabel->clear();
    if (strip->stack) strip->stack->setCurrentIndex(0);
  }
  d->gui.hideMessage(kThumbnailMessageArea);
}

void KMO_ShownFile::rememberViewPosition() {
  KMO_Scene* scene = d->gui.viewGrid ? d->gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return;
  const QPointF centre = scene->viewCenter();
  d->gui.rememberedViewCenter[0] = centre.x();
  d->gui.rememberedViewCenter[1] = centre.y();
}

void KMO_ShownFile::restoreViewPosition() {
  KMO_View* view = d->gui.viewGrid ? d->gui.viewGrid->view(-1) : nullptr;
  KMO_Scene* scene = d->gui.viewGrid ? d->gui.viewGrid->scene(-1) : nullptr;
  const double x = d->gui.rememberedViewCenter[0];
  const double y = d->gui.rememberedViewCenter[1];
  // The centre is kept as fractions of the image, not as scene points.
  if (view && scene && view->fitMode == KMO_FIT_NONE && x > 0.01 && y > 0.01) scene->setCenter(QPointF(x, y));
  d->gui.rememberedViewCenter[0] = d->gui.rememberedViewCenter[1] = -1.0;
}

void KMO_ShownFile::setXMPFromGrid() {
  if (prefInt(d->prefs, pref_key::UseXMP) <= 0) return;
  QString file = currentFilePath();
  if (file.isEmpty() && d->imageControls->isGridWithoutRawRead() && d->thumbnailData)
    file = d->thumbnailData->selectedFileName(false);
  if (file.isEmpty() || !d->thumbnailData || !d->thumbnailData->model) return;
  const QModelIndex index = d->thumbnailData->model->indexOfPath(file);
  if (!index.isValid()) return;
  const bool locked = index.data(TMR_LOCKED).toBool();
  const QPoint ratingLabel = index.data(TMR_RATING_LABEL).toPoint();
  const int orientation = index.data(TMR_ORIENTATION).toInt();
  const bool blocked = index.data(TMR_XMP_OFF).toBool();
  if (d->featureSet & 1) {
    if (locked) {
      d->imageControls->disableXMPControls(true);
      d->imageControls->disableRotationControls();
    }
    if (blocked || !d->services.culling->xmpWritable()) {
      d->imageControls->disableXMPControls(false);
      if (!blocked && prefInt(d->prefs, pref_key::AllowRotationWOXMP) > 0)
        d->imageControls->enableRotationControls();
      else
        d->imageControls->disableRotationControls();
    } else {
      d->imageControls->enableXMPControls();
      d->imageControls->enableRotationControls();
    }
  }
  if (locked) {
    initXMPValues(-2, 0, 0, QString(), QString());
    return;
  }
  initXMPValues(ratingLabel.x() > -2 ? ratingLabel.x() : 0, ratingLabel.y() >= 0 ? ratingLabel.y() : 0,
                orientation, index.data(TMR_TITLE).toString(), index.data(TMR_DESCRIPTION).toString());
}

void KMO_ShownFile::initXMPValues(int rating, int label, int rotation, const QString& title,
                                  const QString& description) {
  KMO_GI_XMPWindow* panel = d->gui.xmpWindow;
  if (panel) panel->setRating(rating, false);
  d->services.culling->setBottomBarRatingButtons(rating, false);
  d->services.culling->checkRatingActions(rating);
  d->services.culling->checkLabelActions(label);
  if (panel) panel->setLabel(label, false);
  d->services.culling->setBottomBarLabel(label, false);
  if (panel) {
    panel->titleText = title;
    panel->descriptionText = description;
    panel->updateLabels();
  }
  if (rotation >= 0) {
    d->statusTexts->updateStatusBarRotation(rotation);
    if (d->gui.bottomBar.rotateLeft) d->gui.bottomBar.rotateLeft->setEnabled(true);
    if (d->gui.bottomBar.rotateRight) d->gui.bottomBar.rotateRight->setEnabled(true);
  }
}

// ---- the opening road's calls ----

void KMO_WindowRoadHost::setXMPFromGrid() {
  d.shownFile->setXMPFromGrid();
}

KMO_ShownFile::KMO_ShownFile(KMO_WindowPrivate& state) : d(&state) {}
