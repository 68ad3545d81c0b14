// The EXIF panel and the bottom bar's EXIF summary for the shown file, the
// XMP values of a file for the batch edits, whether a file counts as RAW,
// and the channel controls of a monochrome image.
#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

#include <atomic>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "exif/exif_gps_table.h"
#include "exif/exif_panel_rows.h"
#include "metadata/capture_date_text.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_queue_item.h"
#include "panels/base/status_bar_items.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_exif_window.h"
#include "processing/raw_processor.h"
#include "render/kmo_channel_mask.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/layout_ports.h"
#include "thumbnails/base/file_info_data.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/base/exif_image_choice.h"
#include "window/base/image_kind_controls.h"
#include "window/base/raw_probe_rule.h"
#include "window/image_controls.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/shown_file.h"
#include "xmp/xmp_data.h"

namespace {

// Wait in milliseconds before updateExif looks in the cache again after a miss.
constexpr int kExifRetryMs = 500;
// The shown file's metadata, asked for once, in the metadata queue.
constexpr unsigned kExifRequestMask = MDQ_MASK_METADATA | MDQ_ONCE;
constexpr unsigned kExifRequestQueue = QF_METADATA;
// 0x58 is 0x40 + 0x10 + 0x08, so a cached entry's XMP values count when one or more of three bits
// are set. An entry read on the spot in getXMPIntermediate is tested for 0x08 alone.
constexpr unsigned kXmpDoneBits = 0x58;
constexpr unsigned kXmpReadBit = 0x08;
constexpr unsigned kExifFoundBit = 0x02;
constexpr int kChannelSubmenu = 220;

// The order matters: changeChannelControls triggers the first checked action it meets here. The
// two rotate commands are not in the list and are enabled and disabled by their own calls.
const char* const kChannelActions[] = {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel",
                                       "Show_BW"};

// Null without thumbnail data or a decoder; the callers treat that like an entry that is not
// cached.
KMO_MetadataCache* metadataCacheOf(thumbnail_data_t* t) {
  return t && t->decoder ? &t->decoder->metadataCache() : nullptr;
}

}  // namespace

// Takes the rows from one of two sources. When kmo_exifLookupFile names a file, they come from
// that file's cached metadata; when it answers an empty name, they are built from the metadata of
// the images held by the raw processor. Several early returns leave the panel with the rows it
// had; an empty table is what clears it.
void KMO_ShownFile::updateExif(const QString& path, const QString& alternatePath) {
  KMO_RawProcessor* p = d->rawProcessor.get();
  const QString file = kmo_exifLookupFile(path, alternatePath, p ? p->images[0].flags : 0);
  ExifDisplayTable table;
  if (!file.isEmpty()) {
    KMO_MetadataCache* cache = metadataCacheOf(d->thumbnailData);
    const SharedMetadataCacheItem entry = cache ? cache->getNoLock(file, 0) : SharedMetadataCacheItem();
    // A miss keeps the present rows, requests the metadata and tries again after 500 ms. This
    // repeats through timedUpdateExif until the entry carries EXIF data. The window widget is the
    // timer's context object, so a pending retry is dropped when the widget is destroyed.
    if (!entry || !entry->exif) {
      requestExifOf(file);
      QTimer::singleShot(kExifRetryMs, &d->window->widget(), [this] { timedUpdateExif(); });
      return;
    }
    // The table is a local copy, so the date text set on the next line goes into the panel's
    // version and not into the cached entry. A capture time of 0 leaves the table as it was
    // stored.
    table = entry->exif->display;
    if (entry->exif->captureTime != 0) setCaptureDateText(table, entry->exif->captureTime);
  } else {
    // The loop below reads entries 0 to 2 of imageMeta, so fewer than three end the update here.
    if (!p || p->imageMeta.size() < 3) return;
    kmo_exif_image_facts_t facts[3];
    for (int i = 0; i < 3; ++i) {
      facts[i].flags = p->images[i].flags;
      facts[i].tagCount = p->imageMeta[i].exif.tags.size();
      facts[i].gpsPresent = p->imageMeta[i].exif.gpsPresent != 0;
    }
    // Goes on if bit 0 is set for at least one image: flags 2, 5 and 0 pass because 5 & 1 is 1,
    // while 2, 4 and 0 leave the panel untouched.
    if (!(facts[0].flags & 1) && !(facts[1].flags & 1) && !(facts[2].flags & 1)) return;
    // The rows and the GPS data may come from different images. A negative index means no image
    // was chosen for that part, and the formatter then gets a null pointer for it.
    const kmo_exif_image_choice_t choice = kmo_chooseExifImages(facts);
    EXIFInfo merged;
    if (choice.gps >= 0)
      merged =
          mergeGPSToExif(p->imageMeta[choice.gps].exif, corvid_gps_info_t{}, d->exifSettings.gpsDataSource);
    table = formatExifDisplayTable(choice.shown >= 0 ? &p->imageMeta[choice.shown].exif : nullptr,
                                   choice.gps >= 0 ? &merged : nullptr, d->exifSettings.items,
                                   d->exifSettings.lookup, d->exifSettings.prefixes, d->exifSettings.suffixes,
                                   d->exifSettings.useGPS);
  }
  if (table.values.isEmpty()) {
    clearExifDisplay();
    return;
  }
  const ExifPanelRows rows = exifPanelRows(table, d->exifSettings);
  qDebug() << "EXIF panel shows" << rows.rows.size() << "rows";
  if (d->gui.exifWindow)
    d->gui.exifWindow->updateExif(rows.rows, rows.summaryRow, rows.linkRows, rows.address);
  // The bar shows a single entry of the same table; a table without that key empties the text.
  if (d->gui.bottomBar.exifData)
    d->gui.bottomBar.exifData->setText(table.values.value(QStringLiteral("exifsummary")));
}

// The filmstrip and the grid ask for the metadata of the rows they show;
// with both hidden nobody asks for the shown file's, and the panel would wait
// for it for ever. The decoder takes the request once: repeated while it is
// queued, it is refused.
void KMO_ShownFile::requestExifOf(const QString& file) {
  // Without a decoder nothing is requested, but updateExif has its retry timer all the same, so
  // the request is made again on a later round.
  if (!d->thumbnailData || !d->thumbnailData->decoder) return;
  DualFileInfo entry;
  // The model's own entry for the file is preferred. A file that the model does not list, or any
  // file while there is no model, is described from its path alone.
  if (d->thumbnailData->model) {
    const fileInfoData listed = d->thumbnailData->model->fileDataForPath(file);
    if (!listed.main.filePath().isEmpty()) entry = listed.dualFileInfo();
  }
  if (entry.mainFile.filePath().isEmpty()) entry = DualFileInfo(QFileInfo(file));
  d->thumbnailData->decoder->decodeFiles({entry}, kExifRequestMask, kExifRequestQueue);
}

// The file is determined when the timer fires and not when it was set, so if the user moves on
// during the wait, the panel follows the new file.
void KMO_ShownFile::timedUpdateExif() {
  QString file = currentFilePath();
  if (d->imageControls->isGridWithoutRawRead() && d->thumbnailData)
    file = d->thumbnailData->selectedFileName(false);
  updateExif(file, QString());
}

// Tries the cache first and otherwise reads the file within this call, so the caller waits for the
// disk. A given path wins over the index, which is asked for its path just when `path` is empty.
// Without a file, a reader or readable metadata the result is a default XMPData.
XMPData KMO_ShownFile::getXMPIntermediate(const QModelIndex& index, const QString& path) {
  XMPData result;
  QString file = path;
  if (file.isEmpty() && index.isValid()) file = index.data(TMR_PATH).toString();
  if (file.isEmpty()) return result;
  KMO_MetadataCache* cache = metadataCacheOf(d->thumbnailData);
  const SharedMetadataCacheItem entry = cache ? cache->getNoLock(file, 0) : SharedMetadataCacheItem();
  // A cached entry with EXIF data settles the answer, even if neither flag test passes. Flags 0x42
  // give XMP values and orientation; 0x02 gives the orientation on top of default XMP values.
  if (entry && entry->exif) {
    if (entry->flags & kXmpDoneBits) result = entry->exif->xmp;
    if (entry->flags & kExifFoundBit) result.exifOrientation = entry->exif->orientation;
    return result;
  }
  // Not read yet: read it here, once, and keep it for everybody else.
  KMO_MetadataRW* reader =
      d->thumbnailData && d->thumbnailData->decoder ? d->thumbnailData->decoder->reader() : nullptr;
  if (!reader) return result;
  MetadataQueueItem job;
  job.flags = MDQ_MASK_METADATA;
  job.file = KMO_FileInfoEx(QFileInfo(file));
  std::atomic<int> run{1};
  const SharedMetadataCacheItem read = reader->decodeFile(job, run);
  if (!read || !read->exif) return result;
  if (read->flags & kXmpReadBit) result = read->exif->xmp;
  if (read->flags & kExifFoundBit) result.exifOrientation = read->exif->orientation;
  // Failed reads have returned above and are not cached, so the next call for such a file reads it
  // again.
  if (cache) cache->put(file.toLower(), read);
  return result;
}

// Collects facts about the file by opening it in a probe and leaves the verdict to kmo_probeIsRaw.
// Mode 0 answers false without touching the file.
bool KMO_ShownFile::isRaw(const QString& path, int mode) {
  if (mode == 0) return false;
  const QFileInfo info(path);
  kmo_raw_probe_facts_t facts;
  // The probe is created at the first call and reused afterwards; recycle() below releases the
  // opened file's data between uses.
  if (!d->rawProbe) d->rawProbe = std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  CorvidData_wrapper& probe = *d->rawProbe;
  facts.opened = probe.open_mqfile(path) == 0;
  const corvid_identity_t& id = probe.imgdata.identity;
  // The raw count is looked at only after a successful open, which open_mqfile reports as 0.
  facts.hasRawData = facts.opened && id.raw_count != 0;
  facts.tiffExtension = file_type_detector::isTIForTIFF(info);
  facts.filters = id.filters;
  facts.extensionUpper = info.suffix().toUpper();
  // The length is bounded by the size of the array, so a maker name that fills it without a
  // terminating zero is not read past its end.
  const QString maker = QString::fromLatin1(id.normalized_make, int(qstrnlen(id.normalized_make, sizeof id.normalized_make)));
  facts.makerListed =
      contains_any_listed_substring(file_type_detector::knownRawTiffs(), int(id.maker_index), maker);
  // `id` refers to data inside the probe, so whatever is needed from it has to be in `facts`
  // before this call.
  probe.recycle();
  return kmo_probeIsRaw(facts, mode, prefInt(d->prefs, pref_key::NonBayerTIFFIsNotRAW));
}

// Brings the channel and white balance controls into one of two states. An image with a single
// colour component locks them and sets the mono mask; any other image, or no raw processor,
// unlocks them and applies the checked channel command again.
void KMO_ImageControls::changeChannelControls() {
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  const bool textBehaviour =
      bb.bar && bar_ && bar_->statusBarItem(QString::fromLatin1(kStatusBarTextBehaviourKey)) != 0;
  QMenu* channels = d->keyact.submenus.value(kChannelSubmenu, nullptr);
  if (d->rawProcessor && d->rawProcessor->identity.colors == 1) {
    if (bb.wbPresets) {
      // Keeps the reset to the first preset from reaching handlers connected to the combo box, as
      // if the user had chosen it.
      const QSignalBlocker block(bb.wbPresets);
      bb.wbPresets->setCurrentIndex(0);
      bb.wbPresets->setEnabled(false);
    }
    d->actions->setActionEnabled(QStringLiteral("WhiteBalance"), false);
    // Full colour is left as the checked one of these commands. When a colour image follows, the
    // loop at the end finds it checked and triggers it.
    d->services.display->setActionCheckedIfChanged(QStringLiteral("Show_RGBFullcolor"), true);
    for (const char* id : {"Show_R_Channel", "Show_G_Channel", "Show_B_Channel", "Show_BW", "Show_BW_Rotate"})
      d->services.display->setActionCheckedIfChanged(QString::fromLatin1(id), false);
    if (KMO_Scene* scene = d->gui.viewGrid ? d->gui.viewGrid->scene(-1) : nullptr)
      scene->setChannelMask(CHANNEL_MONO);
    if (channels) channels->setEnabled(false);
    for (const char* id : kChannelActions) d->actions->setActionEnabled(QString::fromLatin1(id), false);
    d->actions->setActionEnabled(QStringLiteral("Show_BW_Rotate"), false);
    d->actions->setActionEnabled(QStringLiteral("Show_RGB_Rotate"), false);
    for (int i = 0; i < 4; ++i)
      if (QWidget* b = bb.channelButtons[i]) {
        b->setEnabled(false);
        // The fourth button keeps its visibility; the first three stay visible, though disabled,
        // just when the text behaviour setting is on.
        if (i < 3) b->setVisible(textBehaviour);
      }
    // The mask matches the buttons left visible: 15 is binary 1111, all four, and 8 is binary
    // 1000, the fourth alone.
    if (bb.channelSelector) bb.channelSelector->recalcSelected(textBehaviour ? 15u : 8u);
    return;
  }
  d->actions->setActionEnabled(QStringLiteral("WhiteBalance"), true);
  if (bb.wbPresets) bb.wbPresets->setEnabled(true);
  if (channels) channels->setEnabled(true);
  for (const char* id : kChannelActions) d->actions->setActionEnabled(QString::fromLatin1(id), true);
  d->actions->setActionEnabled(QStringLiteral("Show_BW_Rotate"), true);
  d->actions->setActionEnabled(QStringLiteral("Show_RGB_Rotate"), true);
  for (QWidget* b : bb.channelButtons)
    if (b) {
      b->setEnabled(true);
      b->setVisible(true);
    }
  // Comes after the buttons are shown again, since the selector's width depends on them.
  if (bb.channelSelector) bb.channelSelector->recalcWidth(0);
  for (const char* id : kChannelActions) {
    QAction* a = d->keyact.action_map.value(QString::fromLatin1(id));
    if (a && a->isChecked()) {
      // One command is enough, so the search stops at the first checked one.
      a->trigger();
      break;
    }
  }
}

// Decides whether screen sharpening can run and gives the button, the command and the scene the
// same answer. Nothing happens until the window is initialised and the primary scene and view
// exist.
void KMO_ImageControls::checkUSMPossible() {
  if (!d->initialised || !d->gui.viewGrid) return;
  KMO_Scene* scene = d->gui.viewGrid->scene(-1);
  KMO_View* view = d->gui.viewGrid->view(-1);
  if (!scene || !view) return;
  const opengl_caps_t& caps = d->gui.viewGrid->caps;
  // The render size limit counts when it is known; with 0 there and a texture limit of 8192, 8192
  // is used.
  const int largest = caps.maxRenderSize > 0 ? caps.maxRenderSize : caps.maxTextureSize;
  const bool ready = caps.frameBuffers && scene->glInitialised && scene->sharpener.sharpenProgram;
  // The limit is in device pixels, so the view's size is scaled first: 1000 x 800 at a ratio of
  // 1.5 becomes 1500 x 1200.
  const QSize pixels = view->viewport()->size() * view->devicePixelRatioF();
  const int shown = d->openingRoad ? d->openingRoad->state().currentImageIndex : -1;
  const kmo_usm_state_t usm = kmo_usmState(ready, pixels, largest, d->selectionStates->mainViewHoldsImage(),
                                           shown, prefInt(d->prefs, pref_key::SharpenRawOnly));
  if (d->gui.bottomBar.usm && d->gui.bottomBar.usm->isEnabled() != usm.enabled())
    d->gui.bottomBar.usm->setEnabled(usm.enabled());
  d->actions->setActionEnabled(QStringLiteral("ScreenSharpening"), usm.enabled());
  scene->sharpener.enabled = usm.enabled();
  // The secondary views get `possible` and not enabled(), because the latter also depends on the
  // image in the main view; the RAW-only preference is handed over separately.
  d->gui.viewGrid->setupSecondaryUSMEnabled(usm.possible, prefInt(d->prefs, pref_key::SharpenRawOnly) > 0);
}
