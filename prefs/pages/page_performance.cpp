// The Performance, Thumbnail cache and Slow media pages (sections 21 to 23):
// decoded-file caches and prefetch, image size limits, the thumbnail
// fetcher and caches, parallel access to slow volumes and the per-volume
// overrides. The change slots keep the per-volume table's parallel-limits
// map in step with the controls, so the table's defaults and editor bounds
// follow at once.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>

#include "folders/file_dialogs.h"
#include "folders/kmo_prefix_list_painter.h"
#include "prefs/base/performance_rules.h"
#include "prefs/pages/page_performance.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

namespace {

// Builds three dialog pages, ties their controls to preference keys and keeps limits that depend
// on each other consistent. Changes flow in one direction: the cache sizes bound the prefetch
// depth, the depth bounds the parallel counts, and depth and counts go into the limits map of
// prefixList, the model behind the per-volume table. The same slots serve user edits and loading,
// where rows from performanceRows call them between the values. They work directly on the
// controls, so build() has to create the widgets first.
constexpr int performanceSection = 21;
constexpr int thumbnailCacheSection = 22;
constexpr int slowMediaSection = 23;

// Keys of the parallel-limits map.
enum : int {
  // The enum is unscoped with int as its base, so the names pass without a cast as the plain int
  // keys of setLimit and limitChanged.
  MapThumbnailThreads = 0,
  MapParallel = 1,
  // A derived entry with no control of its own: it is written from effectiveParallelPrefetch() and
  // must be refreshed whenever the parallel count, the auto-extend tick or the extend-to value
  // changes.
  MapEffectiveParallel = 2,
  MapRemovableFiles = 3,
  MapRemovableThumbnails = 4,
  MapNetworkFiles = 5,
  MapNetworkThumbnails = 6,
  MapDepth = 7,
};

// Adds a titled group across five columns of the page and hands its inner grid back through the
// last parameter. Callers reuse one grid variable for successive groups, so the widgets of a group
// must be added before the next call replaces the pointer.
QGroupBox* groupOnPage(QGridLayout* page, int row, const QString& title, QGridLayout** grid) {
  auto* group = new QGroupBox(title, page->parentWidget());
  *grid = new QGridLayout(group);
  page->addWidget(group, row, 0, 1, 5);
  return group;
}

QLabel* rightLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The boxes of a single-file and thumbnail pair are both made here and so share one range. A value
// that is legal in one is legal in the other, and copying it across is not clamped.
QSpinBox* mpixSpin(QWidget* parent) {
  return prefsSpin(parent, 4, 800, 4, QStringLiteral(" Mpix"));
}

// The row must lie below the last group. The expanding item then takes the spare height, and the
// groups stay together at the top of the page.
void addSpacerBelow(QGridLayout* grid, int row) {
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
}

// Sets a box's value with its signals held back.
void setQuietly(QSpinBox* box, int value) {
  // The two slots of a limit pair write to each other's box. Without the blocker, correcting one
  // box would start the slot of the other, which could in turn change the box the user is editing.
  const QSignalBlocker hold(box);
  box->setValue(value);
}

}  // namespace

// The order matters. The three page builders fill the control pointers that all later steps use,
// the machine bounds then replace the provisional ranges, and the slots are connected after that.
// The binding rows come last because they are made from the finished controls and their call rows
// run the slots.
void KMO_PrefsPagePerformance::build() {
  buildPerformancePage();
  buildThumbnailCachePage();
  buildSlowMediaPage();
  applyMachineBounds();

  using D = KMO_PrefsPagePerformance;
  const auto onValue = [this](QSpinBox* box, void (D::*slot)()) {
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, slot);
  };
  const auto onToggle = [this](QCheckBox* box, void (D::*slot)()) {
    connect(box, &QCheckBox::toggled, this, slot);
  };
  onValue(sbRawCacheSize, &D::cacheSizeChanged);
  onValue(sbJpegCacheSize, &D::cacheSizeChanged);
  onValue(sbPrefetchDepth, &D::prefetchDepthChanged);
  onValue(sbParallelPrefetch, &D::parallelPrefetchChanged);
  onToggle(cbAutoExtend, &D::autoIncreaseParallelChanged);
  onValue(sbAutoExtendTo, &D::prefetchParallelGenericExtendToChanged);
  onValue(sbMaxPNGMpix, &D::MaxPNGMpix_changed);
  onValue(sbMaxPNGPreviewMpix, &D::MaxPNGPreviewMpix_changed);
  onValue(sbMaxTIFFMpix, &D::MaxTIFFMpix_changed);
  onValue(sbMaxTIFFPreviewMpix, &D::MaxTIFFPreviewMpix_changed);
  onValue(sbMaxHEICMpix, &D::MaxHEICMpix_changed);
  onValue(sbMaxHEICPreviewMpix, &D::MaxHEICPreviewMpix_changed);
  onValue(sbThumbThreads, &D::ThumbnailPrefetchThreadsChanged);
  connect(comboThumbDBStoredSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &D::thumbDBStoreSelector);
  connect(pbThumbDatabaseBrowse, &QPushButton::pressed, this, &D::selectThumbnmailDatabaseFolder);
  // Each limit is a tick box with a number, and its map entry depends on both. Toggling the box
  // and changing the number therefore lead to the same slot.
  const std::pair<std::pair<QCheckBox*, QSpinBox*>, void (D::*)()> limits[] = {
      {{cbRemovablePrefetchLimit, sbRemovablePrefetch}, &D::limitPrefetchParallelRemovableChanged},
      {{cbRemovableMetaLimit, sbRemovableMeta}, &D::limitMetadataRemovableChanged},
      {{cbNetworkPrefetchLimit, sbNetworkPrefetch}, &D::limitPrefetchParallelNetworkChanged},
      {{cbNetworkMetaLimit, sbNetworkMeta}, &D::limitMetadataNetworkChanged},
  };
  for (const auto& [pair, slot] : limits) {
    onToggle(pair.first, slot);
    onValue(pair.second, slot);
  }
  connect(pbAddPrefix, &QPushButton::pressed, this, &D::selectFolderForSpecial);

  dialog.bind(performanceRows());
}

void KMO_PrefsPagePerformance::buildPerformancePage() {
  QGridLayout* pageGrid = dialog.pageLayouts.at(performanceSection);
  pageGrid->setVerticalSpacing(1);

  QGridLayout* g = nullptr;
  QGroupBox* caches = groupOnPage(pageGrid, 0, tr("Decoded files cache sizes"), &g);
  // The upper limits given to the two cache boxes here are provisional, since applyMachineBounds()
  // sets their ranges again from the memory size. The depth and parallel boxes below are treated
  // the same way.
  sbRawCacheSize = prefsSpin(caches, 2, 40, 1, tr(" files"));
  sbJpegCacheSize = prefsSpin(caches, 1, 50, 1, tr(" files"));
  cbFlushCache = new QCheckBox(tr("Flush decoded RAW/JPEG caches on file/folder forced reload"), caches);
  g->addWidget(rightLabel(caches, tr("    RAW: ")), 0, 0);
  g->addWidget(sbRawCacheSize, 0, 1);
  g->addWidget(rightLabel(caches, tr("    RGB files:")), 0, 2);
  g->addWidget(sbJpegCacheSize, 0, 3);
  g->addWidget(cbFlushCache, 1, 0, 1, 4);

  QGroupBox* prefetch = groupOnPage(pageGrid, 1, tr("Global File Prefetch parameters"), &g);
  sbPrefetchDepth = prefsSpin(prefetch, 1, 25, 1, tr(" files"));
  sbParallelPrefetch = prefsSpin(prefetch, 1, 2, 1, tr(" threads"));
  cbAutoExtend = new QCheckBox(tr("Auto-extend to"), prefetch);
  sbAutoExtendTo = prefsSpin(prefetch, 1, 36, 1);
  // The width is fixed at four capital W in the spin box font, so the box stays narrow beside its
  // tick box and scales with the font.
  sbAutoExtendTo->setFixedWidth(4 * QFontMetrics(sbRawCacheSize->font()).horizontalAdvance(QLatin1Char('W')));
  comboPrefetchOnIdle =
      prefsCombo(prefetch, {tr("No"), tr("In Single view mode"), tr("In Single View and Grid modes")});
  cbCountRawJpeg = new QCheckBox(tr("Count RAW+JPEG as two prefetches"), prefetch);
  g->addWidget(new QLabel(tr("Prefetch depth"), prefetch), 0, 0);
  g->addWidget(sbPrefetchDepth, 0, 1);
  g->addWidget(new QLabel(tr("Parallel prefetches"), prefetch), 1, 0);
  g->addWidget(sbParallelPrefetch, 1, 1);
  g->addWidget(cbAutoExtend, 1, 2, 1, 2);
  g->addWidget(sbAutoExtendTo, 1, 4);
  g->addWidget(new QLabel(tr("Prefetch while idle"), prefetch), 2, 0);
  g->addWidget(comboPrefetchOnIdle, 2, 1, 1, 3);
  g->addWidget(cbCountRawJpeg, 3, 0, 1, 3);

  QGroupBox* sizes = groupOnPage(pageGrid, 2, tr("File size limits"), &g);
  sbMaxJPEGMpix = mpixSpin(sizes);
  sbMaxRAWMpix = mpixSpin(sizes);
  sbMaxPNGMpix = mpixSpin(sizes);
  sbMaxPNGPreviewMpix = mpixSpin(sizes);
  sbMaxTIFFMpix = mpixSpin(sizes);
  sbMaxTIFFPreviewMpix = mpixSpin(sizes);
  sbMaxHEICMpix = mpixSpin(sizes);
  sbMaxHEICPreviewMpix = mpixSpin(sizes);
  // A null second box marks a format without a separate thumbnail limit. The loop below then
  // leaves columns 2 and 3 of that row empty.
  const std::pair<const char*, std::pair<QSpinBox*, QSpinBox*>> sizeRows[] = {
      {"Downscale JPEGs larger than", {sbMaxJPEGMpix, nullptr}},
      {"RAW size limit", {sbMaxRAWMpix, nullptr}},
      {"PNG single file display limit", {sbMaxPNGMpix, sbMaxPNGPreviewMpix}},
      {"TIFF single file display limit", {sbMaxTIFFMpix, sbMaxTIFFPreviewMpix}},
      {"HEIC single file display limit", {sbMaxHEICMpix, sbMaxHEICPreviewMpix}},
  };
  int row = 0;
  for (const auto& [text, boxes] : sizeRows) {
    g->addWidget(new QLabel(tr(text), sizes), row, 0);
    g->addWidget(boxes.first, row, 1);
    if (boxes.second) {
      g->addWidget(rightLabel(sizes, tr("thumbnail limit")), row, 2);
      g->addWidget(boxes.second, row, 3);
    }
    ++row;
  }

  QGroupBox* other = groupOnPage(pageGrid, 3, tr("Other performance settings"), &g);
  cbHighSpeedXTrans = new QCheckBox(tr("Use high speed preview for Fujifilm X-Trans"), other);
  cbPentax4Shot = new QCheckBox(tr("Use all subframes for Pentax 4-shot files"), other);
  g->addWidget(cbHighSpeedXTrans, 0, 0);
  g->addWidget(cbPentax4Shot, 1, 0);
  addSpacerBelow(pageGrid, 4);
}

void KMO_PrefsPagePerformance::buildThumbnailCachePage() {
  QGridLayout* pageGrid = dialog.pageLayouts.at(thumbnailCacheSection);
  pageGrid->setVerticalSpacing(1);

  QGridLayout* g = nullptr;
  QGroupBox* fetcher = groupOnPage(pageGrid, 0, tr("Thumbnail/Metadata fetcher"), &g);
  cbHQThumbnails = new QCheckBox(tr("Generate high-quality thumbnails"), fetcher);
  cbThumbPrefetchBack = new QCheckBox(tr("Prefetch thumbnails for preceding images"), fetcher);
  cbThumbAutoBright = new QCheckBox(tr("Apply automatic brightening to thumbnails"), fetcher);
  cbRereadThumbs = new QCheckBox(tr("Re-read thumbnails on file reload"), fetcher);
  comboThumbDecoderPriority =
      prefsCombo(fetcher, {tr("No"), tr("Single file mode"), tr("Single file and grid modes")});
  sbThumbPrefetch = prefsSpin(fetcher, 0, 1000, 10, tr(" images"));
  sbThumbThreads = prefsSpin(fetcher, 1, 32, 1);
  int row = 0;
  for (QCheckBox* box : {cbHQThumbnails, cbThumbPrefetchBack, cbThumbAutoBright, cbRereadThumbs})
    g->addWidget(box, row++, 0, 1, 3);
  auto* priorityLabel = new QLabel(tr("Pause thumbnail decoding<br/>while RAW being processed"), fetcher);
  priorityLabel->setTextFormat(Qt::RichText);
  g->addWidget(priorityLabel, row, 0);
  // The row number advances only after the control is placed, so that a label and its control
  // share a row. A new line in this group should follow the same pattern.
  g->addWidget(comboThumbDecoderPriority, row++, 1);
  g->addWidget(new QLabel(tr("Thumbnail prefetch depth"), fetcher), row, 0);
  g->addWidget(sbThumbPrefetch, row++, 1);
  g->addWidget(new QLabel(tr("Thumbnail decoder thread count"), fetcher), row, 0);
  g->addWidget(sbThumbThreads, row++, 1);

  QGroupBox* memory = groupOnPage(pageGrid, 1, tr("In-memory thumbnail/metadata cache"), &g);
  sbThumbCacheSize = prefsSpin(memory, 20, 500, 50, tr(" MBytes"));
  sbMetadataCacheSize = prefsSpin(memory, 50, 100000, 1000, tr(" items"));
  g->addWidget(new QLabel(tr("Thumbnail cache"), memory), 0, 0);
  g->addWidget(sbThumbCacheSize, 0, 1);
  g->addWidget(new QLabel(tr("Metadata cache"), memory), 1, 0);
  g->addWidget(sbMetadataCacheSize, 1, 1);

  gbThumbDatabase = groupOnPage(pageGrid, 2, tr("Disk thumbnail cache"), &g);
  gbThumbDatabase->setCheckable(true);
  g->setVerticalSpacing(1);
  QGroupBox* disk = gbThumbDatabase;
  leThumbDatabasePath = new QLineEdit(disk);
  pbThumbDatabaseBrowse = new QPushButton(QStringLiteral("..."), disk);
  pbThumbDatabaseBrowse->setProperty("smallbutton", true);
  sbThumbDatabaseSize = prefsSpin(disk, 100, 10000, 100, tr(" MB"));
  // Measured from the widest value the size box can show, 10000 MB, with three extra characters as
  // room for the frame and arrows. The minimum-time box below reuses the width so that both line
  // up.
  const int narrow =
      QFontMetrics(sbThumbDatabaseSize->font()).horizontalAdvance(QStringLiteral("10000 MB |||"));
  sbThumbDatabaseSize->setMaximumWidth(narrow);
  comboThumbDBStoredSize = prefsCombo(disk, {tr("Maximum thumbnail size"), tr("Current thumbnail size")});
  comboThumbDBCompression = prefsCombo(disk, {tr("Uncompressed"), tr("JPEG 90%"), tr("JPEG 30%")});
  comboThumbDBFiles = prefsCombo(disk, {tr("TIFF and PNG files"), tr("All files")});
  sbThumbDBMinProcTime = prefsSpin(disk, 0, 5000, 100, tr(" msec"));
  sbThumbDBMinProcTime->setMaximumWidth(narrow);
  auto* minTimeLabel =
      new QLabel(tr("Save cached thumbnail if image thumbnail extraction was longer than"), disk);
  minTimeLabel->setWordWrap(true);
  // Reserves the height of three text lines for the wrapped label, so that the grid cannot squeeze
  // it and cut off the text.
  minTimeLabel->setMinimumHeight(3 * minTimeLabel->fontMetrics().lineSpacing());
  g->addWidget(new QLabel(tr("Thumbnail database path"), disk), 0, 0);
  g->addWidget(leThumbDatabasePath, 0, 1, 1, 2);
  g->addWidget(pbThumbDatabaseBrowse, 0, 3);
  const std::pair<const char*, QWidget*> diskRows[] = {
      {"Thumbnail database size limit", sbThumbDatabaseSize},
      {"Stored thumbnail size", comboThumbDBStoredSize},
      {"Thumbnail image compression", comboThumbDBCompression},
      {"Use disk thumbnail cache for", comboThumbDBFiles},
  };
  row = 1;
  for (const auto& [text, control] : diskRows) {
    g->addWidget(new QLabel(tr(text), disk), row, 0);
    g->addWidget(control, row++, 1);
  }
  g->addWidget(minTimeLabel, row, 0);
  g->addWidget(sbThumbDBMinProcTime, row, 1);
  addSpacerBelow(pageGrid, 3);
}

void KMO_PrefsPagePerformance::buildSlowMediaPage() {
  QGridLayout* pageGrid = dialog.pageLayouts.at(slowMediaSection);
  pageGrid->setVerticalSpacing(1);

  // One group per kind of slow volume: monitoring and the two limits.
  const auto accessGroup = [&](int row, const QString& title, const QString& prefetchText,
                               QCheckBox** monitor, QCheckBox** prefetchLimit, QSpinBox** prefetchValue,
                               QCheckBox** metaLimit, QSpinBox** metaValue) {
    // Removable and network volumes get identical groups. The new controls are written through the
    // pointer parameters into the caller's member fields, which must be filled before build()
    // connects the limit slots.
    QGridLayout* g = nullptr;
    QGroupBox* group = groupOnPage(pageGrid, row, title, &g);
    *monitor = new QCheckBox(tr("Monitor folder changes"), group);
    *prefetchLimit = new QCheckBox(prefetchText, group);
    *prefetchValue = prefsSpin(group, 1, 2, 1, tr(" threads"));
    *metaLimit = new QCheckBox(tr("Limit parallel thumbnail reading"), group);
    *metaValue = prefsSpin(group, 1, 2, 1, tr(" threads"));
    g->addWidget(*monitor, 0, 0, 1, 2);
    g->addWidget(*prefetchLimit, 1, 0);
    g->addWidget(*prefetchValue, 1, 1);
    g->addWidget(*metaLimit, 2, 0);
    g->addWidget(*metaValue, 2, 1);
  };
  // Both calls must name the fields in the same order: monitor, prefetch limit and value, then
  // metadata limit and value. Swapping two of the same type would still compile but tie a label to
  // the wrong preference.
  accessGroup(0, tr("Removable media parallel access"), tr("Limit parallel file prefetch"),
              &cbRemovableMonitor, &cbRemovablePrefetchLimit, &sbRemovablePrefetch, &cbRemovableMetaLimit,
              &sbRemovableMeta);
  accessGroup(1, tr("Network media parallel access"), tr("Limit parallel prefetch"), &cbNetworkMonitor,
              &cbNetworkPrefetchLimit, &sbNetworkPrefetch, &cbNetworkMetaLimit, &sbNetworkMeta);

  QGridLayout* g = nullptr;
  gbVolumeSpecific = groupOnPage(pageGrid, 2, tr("Volume/Drive specific settings"), &g);
  gbVolumeSpecific->setCheckable(true);
  prefixView = new QTableView(gbVolumeSpecific);
  // The view does not take ownership of the model. prefixList belongs to the page object and has
  // to outlive any use of the view.
  prefixView->setModel(&prefixList);
  // A view does not own its delegate either, so the delegate gets the view as its parent and is
  // deleted with it.
  prefixView->setItemDelegate(new KMO_Prefix_list_painter(prefixView));
  prefixView->setAlternatingRowColors(true);
  // Eliding in the middle keeps both the start and the end of a long folder path readable.
  prefixView->setTextElideMode(Qt::ElideMiddle);
  prefixView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  prefixView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // With CurrentChanged among the triggers, merely moving to another cell opens its editor if the
  // cell is editable. No double click is needed.
  prefixView->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::SelectedClicked);
  pbAddPrefix = new QPushButton(tr("Add custom prefix"), gbVolumeSpecific);
  g->addWidget(prefixView, 0, 0, 1, 4);
  g->addWidget(pbAddPrefix, 1, 0, 1, 2);
  addSpacerBelow(pageGrid, 3);
}

// Sets the ranges that depend on the memory size and processor of the machine. These are only the
// outer bounds: cacheSizeChanged() and prefetchDepthChanged() later set the maxima of the depth
// and of the file prefetch counts from the current values.
void KMO_PrefsPagePerformance::applyMachineBounds() {
  if (!sbRawCacheSize) return;  // before the page is built
  const performance_rules::machine_bounds_t bounds =
      performance_rules::machineBounds(dialog.machineFacts().memoryMiB);
  // Two threads are allowed for each ideal one, so 8 gives a bound of 16. A reported count of zero
  // or less is taken as 1 and gives 2, which keeps the upper bound above the lower bound of 1.
  const int threadBound = 2 * std::max(dialog.machineFacts().idealThreads, 1);
  const std::pair<QSpinBox*, std::pair<int, int>> ranges[] = {
      {sbRawCacheSize, {2, bounds.rawCacheMax}},
      {sbJpegCacheSize, {1, bounds.rgbCacheMax}},
      {sbPrefetchDepth, {1, bounds.depthMax}},
      {sbParallelPrefetch, {1, threadBound}},
      {sbAutoExtendTo, {1, 36}},
      {sbRemovablePrefetch, {1, threadBound}},
      {sbRemovableMeta, {1, threadBound}},
      {sbNetworkPrefetch, {1, threadBound}},
      {sbNetworkMeta, {1, threadBound}},
      {sbThumbCacheSize, {20, bounds.thumbCacheMax}},
  };
  for (const auto& [box, range] : ranges) {
    // setRange() pulls a value outside the new range to its nearest end and would announce that.
    // The signals are held back so no slot starts while other boxes still have their old ranges;
    // the dependent state is set afterwards by the call rows.
    const QSignalBlocker hold(box);
    box->setRange(range.first, range.second);
  }
}

// The order of these rows is part of the logic. A spin box clamps what it is given to its current
// maximum, so each maximum has to be updated before the value it bounds is loaded. Moving the
// depth above the cache sizes, for example, would cut a stored depth to a maximum left from
// earlier values. A call row belongs after the controls that its slots read.
QVector<KMO_PrefBinding> KMO_PrefsPagePerformance::performanceRows() {
  using namespace kmo_bind;
  return {
      // With the decoder and grid-view keys.
      check(cbHighSpeedXTrans, pref_key::HighSpeedXTrans),
      check(cbPentax4Shot, pref_key::PentaxK32_4Shot),
      check(cbHQThumbnails, pref_key::HQThumbnails),
      check(cbThumbAutoBright, pref_key::ThumbnailsAutoBright),
      combo(comboThumbDecoderPriority, pref_key::ThumbnailDecoderPriority),
      // Caches, then the depth they bound, then the counts the depth bounds.
      spin(sbRawCacheSize, pref_key::RawCacheSize2),
      spin(sbJpegCacheSize, pref_key::JpegCacheSize2),
      call([this] { cacheSizeChanged(); }),
      spin(sbPrefetchDepth, pref_key::PrefetchDepth2),
      call([this] { prefetchDepthChanged(); }),
      spin(sbParallelPrefetch, pref_key::ParallelPrefetchGeneric),
      check(cbAutoExtend, pref_key::ParallelPrefetchGenericExtendEnable),
      spin(sbAutoExtendTo, pref_key::ParallelPrefetchGenericExtendTo),
      call([this] {
        // Brings the effective count and the extend-to box in line with the three values just
        // loaded, whether or not loading them caused any signal.
        prefixList.setLimit(MapEffectiveParallel, effectiveParallelPrefetch());
        sbAutoExtendTo->setEnabled(cbAutoExtend->isChecked());
      }),
      check(cbRemovablePrefetchLimit, pref_key::ParallelPrefetchRemovableLimit),
      spin(sbRemovablePrefetch, pref_key::ParallelPrefetchRemovableValue),
      check(cbNetworkPrefetchLimit, pref_key::ParallelPrefetchNetworkLimit),
      spin(sbNetworkPrefetch, pref_key::ParallelPrefetchNetworkValue),
      check(cbCountRawJpeg, pref_key::ParallelPrefetchCountRAWJPEG),
      // After the depth: a depth of 1 disables the combo but keeps its value.
      combo(comboPrefetchOnIdle, pref_key::ParallelPrefetchOnIdle),
      check(cbRemovableMetaLimit, pref_key::MetadataFrefetchRemovableLimit),
      spin(sbRemovableMeta, pref_key::MetadataFetchRemovableValue),
      check(cbNetworkMetaLimit, pref_key::MetadataFetchNetworkLimit),
      spin(sbNetworkMeta, pref_key::MetadataFetchNetworkValue),
      call([this] {
        // Calling the slots directly sets the map entries and enabled states even for values that
        // did not change, for which the controls emit nothing. parallelPrefetchChanged() may also
        // untick auto-extend, so it needs the parallel count, tick and extend-to value loaded
        // above.
        limitPrefetchParallelNetworkChanged();
        limitPrefetchParallelRemovableChanged();
        limitMetadataNetworkChanged();
        limitMetadataRemovableChanged();
        parallelPrefetchChanged();
      }),
      check(gbVolumeSpecific, pref_key::VolumeSpecificSettingsEnable),
      check(cbRemovableMonitor, pref_key::RemovableFolderMonitor),
      check(cbNetworkMonitor, pref_key::NetworkFolderMonitor),
      check(cbFlushCache, pref_key::FlushCacheOnFolderRefresh),
      check(cbRereadThumbs, pref_key::RereadThumbnailsOnFileRefresh),
      // Each thumbnail limit is loaded live after its single-file limit, so a
      // stored thumbnail limit above the single-file limit raises it.
      spin(sbMaxJPEGMpix, pref_key::MaxJPEGMpix),
      spin(sbMaxRAWMpix, pref_key::MaxRAWMpix),
      spin(sbMaxPNGMpix, pref_key::MaxPNGMpix),
      spin(sbMaxPNGPreviewMpix, pref_key::MaxPNGPreviewMpix),
      call([this] {
        MaxPNGMpix_changed();
        MaxPNGPreviewMpix_changed();
      }),
      spin(sbMaxTIFFMpix, pref_key::MaxTIFFMpix),
      spin(sbMaxTIFFPreviewMpix, pref_key::MaxTIFFPreviewMpix),
      call([this] {
        // The thumbnail slot goes first because it may raise the single-file limit. The second
        // call then works from the corrected value.
        MaxTIFFPreviewMpix_changed();
        MaxTIFFMpix_changed();
      }),
      spin(sbMaxHEICMpix, pref_key::MaxHEICMpix),
      spin(sbMaxHEICPreviewMpix, pref_key::MaxHEICPreviewMpix),
      call([this] {
        MaxHEICPreviewMpix_changed();
        MaxHEICMpix_changed();
      }),
      spin(sbThumbPrefetch, pref_key::ThumbnailPrefetch2),
      spin(sbThumbCacheSize, pref_key::ThumbnailCacheSize2),
      check(cbThumbPrefetchBack, pref_key::ThumbnailPrefetchBack),
      spin(sbThumbThreads, pref_key::ThumbnailPrefetchThreads2),
      spin(sbMetadataCacheSize, pref_key::MetadataCacheSize),
      check(gbThumbDatabase, pref_key::p_ThumbnailDatabaseUse),
      path(leThumbDatabasePath, pref_key::p_ThumbnailDatabasePath).kept(),
      spin(sbThumbDatabaseSize, pref_key::ThumbnailDatabaseSize),
      combo(comboThumbDBStoredSize, pref_key::ThumbnailDatabaseThumbSize),
      combo(comboThumbDBFiles, pref_key::ThumbnailDatabaseFilesProcessing),
      combo(comboThumbDBCompression, pref_key::ThumbnailDatabaseThumbCompression),
      spin(sbThumbDBMinProcTime, pref_key::ThumbnailDatabasePixMinProcTime),
      call([this] { thumbDBStoreSelector(); }),
  };
}

// Lowering the maximum cuts a depth that is now too large, while raising it leaves the depth
// alone. If the depth is 10 and the caches now allow 6, the box drops to 6 and the limits that
// hang on the depth are updated. With a new maximum of 12 it stays at 10.
void KMO_PrefsPagePerformance::cacheSizeChanged() {
  const int depthBefore = sbPrefetchDepth->value();
  sbPrefetchDepth->setMaximum(
      performance_rules::depthMaximum(sbRawCacheSize->value(), sbJpegCacheSize->value()));
  // With live signals, the cut has already run prefetchDepthChanged() through valueChanged. The
  // direct call covers a depth box whose signals are blocked; a second run just writes the same
  // values again.
  if (sbPrefetchDepth->value() < depthBefore) prefetchDepthChanged();
}

// Passes the depth on to the limits map, the idle-prefetch combo and the file prefetch counts.
// When the depth falls from 6 to 3, a parallel count of 5 is cut to 3, and the signal of that box
// updates the map in turn. Raising the depth again lifts the maxima but does not bring the 5 back.
void KMO_PrefsPagePerformance::prefetchDepthChanged() {
  const int depth = sbPrefetchDepth->value();
  prefixList.setLimit(MapDepth, performance_rules::depthMapValue(depth));
  // At a depth of 1 the combo falls back to its first entry, No, and is disabled. A later depth of
  // 2 enables it again but does not restore the earlier choice.
  if (depth <= 1) comboPrefetchOnIdle->setCurrentIndex(0);
  comboPrefetchOnIdle->setEnabled(depth > 1);
  // No parallel count can exceed the depth.
  for (QSpinBox* box : {sbParallelPrefetch, sbAutoExtendTo, sbRemovablePrefetch, sbNetworkPrefetch})
    box->setMaximum(depth);
}

// Reads the three controls afresh at each call and stores nothing. Callers must therefore finish
// changing the controls before they put the result into the map.
int KMO_PrefsPagePerformance::effectiveParallelPrefetch() const {
  return performance_rules::effectiveParallel(cbAutoExtend->isChecked(), sbAutoExtendTo->value(),
                                              sbParallelPrefetch->value());
}

// Keeps the extend-to value meaningful as the parallel count grows. The plain count goes into the
// map first; the effective one has to wait until the auto-extend tick is settled, because it
// depends on that tick.
void KMO_PrefsPagePerformance::parallelPrefetchChanged() {
  const int parallel = sbParallelPrefetch->value();
  prefixList.setLimit(MapParallel, parallel);
  // Extending to fewer threads than already run makes no sense, so a count of 6 with extend-to at
  // 4 unticks the option. Equal values, such as 4 and 4, leave it ticked.
  if (parallel > sbAutoExtendTo->value()) {
    cbAutoExtend->setChecked(false);
    // The toggled signal normally does this through autoIncreaseParallelChanged(). The direct call
    // keeps the box state right when that signal is blocked or the option was already off.
    sbAutoExtendTo->setEnabled(cbAutoExtend->isChecked());
  }
  // Without extending the parallel count itself is what a drive without its
  // own limit prefetches, whichever side of the extended count it lies.
  prefixList.setLimit(MapEffectiveParallel, effectiveParallelPrefetch());
}

// Also runs when parallelPrefetchChanged() unticks the option. It must not change the parallel
// count, or the two slots would start calling each other.
void KMO_PrefsPagePerformance::autoIncreaseParallelChanged() {
  prefixList.setLimit(MapEffectiveParallel, effectiveParallelPrefetch());
  sbAutoExtendTo->setEnabled(cbAutoExtend->isChecked());
}

// Reached not only by user edits: when prefetchDepthChanged() lowers the maximum below the current
// value, the box is cut and this slot carries the new number into the map.
void KMO_PrefsPagePerformance::prefetchParallelGenericExtendToChanged() {
  prefixList.setLimit(MapEffectiveParallel, effectiveParallelPrefetch());
}

namespace {

// The box just edited wins and only its partner is adjusted. The rule gets both values, but only
// the thumbnail part of its answer is used, so the number being typed is never overwritten here.
void singleChanged(QSpinBox* single, QSpinBox* thumbnail) {
  const auto pair = performance_rules::singleLimitChanged({single->value(), thumbnail->value()});
  if (pair.thumbnail != thumbnail->value()) setQuietly(thumbnail, pair.thumbnail);
}

// The mirror image of singleChanged(): the thumbnail limit stands and the single-file limit gives
// way. Both functions take the single-file box first, and the callers must keep that order.
void thumbnailChanged(QSpinBox* single, QSpinBox* thumbnail) {
  const auto pair = performance_rules::thumbnailLimitChanged({single->value(), thumbnail->value()});
  if (pair.single != single->value()) setQuietly(single, pair.single);
}

}  // namespace

// This slot and the five below differ only in their boxes. A further format with two limits needs
// such a pair of slots, both connections in build() and a call row after its values.
void KMO_PrefsPagePerformance::MaxPNGMpix_changed() {
  singleChanged(sbMaxPNGMpix, sbMaxPNGPreviewMpix);
}
void KMO_PrefsPagePerformance::MaxPNGPreviewMpix_changed() {
  thumbnailChanged(sbMaxPNGMpix, sbMaxPNGPreviewMpix);
}
void KMO_PrefsPagePerformance::MaxTIFFMpix_changed() {
  singleChanged(sbMaxTIFFMpix, sbMaxTIFFPreviewMpix);
}
void KMO_PrefsPagePerformance::MaxTIFFPreviewMpix_changed() {
  thumbnailChanged(sbMaxTIFFMpix, sbMaxTIFFPreviewMpix);
}
void KMO_PrefsPagePerformance::MaxHEICMpix_changed() {
  singleChanged(sbMaxHEICMpix, sbMaxHEICPreviewMpix);
}
void KMO_PrefsPagePerformance::MaxHEICPreviewMpix_changed() {
  thumbnailChanged(sbMaxHEICMpix, sbMaxHEICPreviewMpix);
}

void KMO_PrefsPagePerformance::ThumbnailPrefetchThreadsChanged() {
  prefixList.setLimit(MapThumbnailThreads, sbThumbThreads->value());
}

// The rule gets both indexes and returns the compression to show, which may be the present one;
// setting the same index again has no effect. The compression combo is not connected to this slot,
// so changing it here cannot start a loop.
void KMO_PrefsPagePerformance::thumbDBStoreSelector() {
  comboThumbDBCompression->setCurrentIndex(performance_rules::thumbnailCompression(
      comboThumbDBStoredSize->currentIndex(), comboThumbDBCompression->currentIndex()));
}

void KMO_PrefsPagePerformance::selectThumbnmailDatabaseFolder() {
  const QString folder = chooseFolder(&dialog, tr("Choose folder for thumbnail database"),
                                      QDir::currentPath(), QFileDialog::ShowDirsOnly);
  // An empty result keeps the database path as it was. A chosen folder is written with the
  // platform's separators, as a user would type it.
  if (!folder.isEmpty()) leThumbDatabasePath->setText(QDir::toNativeSeparators(folder));
}

// Shared by the four limit slots below. The map value is computed from the tick and the number
// together, so an unticked limit is passed on as such and the number is not mistaken for an active
// limit.
void KMO_PrefsPagePerformance::limitChanged(const QCheckBox* box, QSpinBox* value, int mapKey) {
  // The number box is only disabled, not reset. A limit of 2 that is unticked and later ticked
  // again is still 2.
  value->setEnabled(box->isChecked());
  prefixList.setLimit(mapKey, performance_rules::limitMapValue(box->isChecked(), value->value()));
}

void KMO_PrefsPagePerformance::limitPrefetchParallelRemovableChanged() {
  limitChanged(cbRemovablePrefetchLimit, sbRemovablePrefetch, MapRemovableFiles);
}

// The controls named for metadata feed the thumbnail entry of the map, in line with their label
// about parallel thumbnail reading. The file prefetch limit of removable volumes has its own key.
void KMO_PrefsPagePerformance::limitMetadataRemovableChanged() {
  limitChanged(cbRemovableMetaLimit, sbRemovableMeta, MapRemovableThumbnails);
}

// Also runs when a smaller prefetch depth cuts the number in this box, so the map does not keep a
// limit larger than the one shown.
void KMO_PrefsPagePerformance::limitPrefetchParallelNetworkChanged() {
  limitChanged(cbNetworkPrefetchLimit, sbNetworkPrefetch, MapNetworkFiles);
}

// Unlike the file prefetch limits, this number is not capped by the prefetch depth; its range
// comes from the thread bound in applyMachineBounds().
void KMO_PrefsPagePerformance::limitMetadataNetworkChanged() {
  limitChanged(cbNetworkMetaLimit, sbNetworkMeta, MapNetworkThumbnails);
}

// Adds a row for a folder the user picks, starting from the limits that currently apply to its
// kind of volume. The defaults come from prefixList, so the limits set on these pages shape the
// new row.
void KMO_PrefsPagePerformance::selectFolderForSpecial() {
  const QString folder = chooseFolder(&dialog, tr("Select folder for special settings"), QDir::currentPath(),
                                      QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return;
  // volumeTypeOf is optional. Without it the folder counts as an unknown drive and gets the
  // defaults for that type.
  const int type = volumeTypeOf ? volumeTypeOf(folder) : int(KMO_DriveUnknown);
  prefixList.prependVolume(folder, KMO_DriveType(type), prefixList.defaultFilePrefetch(type),
                           prefixList.defaultThumbnailPrefetch(type));
  prefixView->resizeColumnsToContents();
  // The new volume was put at the front of the list, so row 0 is the one to bring into view.
  prefixView->scrollTo(prefixList.index(0, 0));
}
