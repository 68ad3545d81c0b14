// kmo_probe thumbs DIR [--grid|--strip] [--wait] --out OUT.png: lists the
// folder through the file-name cache, builds the thumbnail controller with
// its model, views and the real metadata pipeline in a main window, asks
// for the visible thumbnails as scrolling does, and writes the window:
// with --grid the thumbnail grid fills it; with --strip a filmstrip is
// docked at the bottom and the middle file is made current and centred.
// With --wait it waits until every visible cell has its thumbnail. It
// reports each visible cell that still shows the loading picture. Runs on
// the offscreen platform, or on the X server DISPLAY names (xvfb-run).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/base/kmo_fontinfo.h"
#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/thumb_panels_port.h"
#include "browse/opening/base/thumb_request_window.h"
#include "context/kmo_context.h"
#include "browse/opening/thumb_area_adapter.h"
#include "thumbnails/base/thumbnail_size_pair.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/thread_control.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "tools/kmo_probe/list_command.h"
#include "tools/kmo_probe/metadata_outcome.h"
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {
namespace {

constexpr int kWorkers = 4;
constexpr int kWaitMs = 60000;
constexpr unsigned kListMetadataMask = 0x1001E;
constexpr unsigned kAllThreadKinds = 0xFFFFFFFFu;
constexpr int kScrollBarHeight = 15;  // as the style sheet below makes them

struct ThumbsArgs {
  QString folder, out;
  bool strip = false;
  bool wait = false;
};

bool parseArgs(const Args& args, ThumbsArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--grid") {
      a.strip = false;
    } else if (args[i] == "--strip") {
      a.strip = true;
    } else if (args[i] == "--wait") {
      a.wait = true;
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      a.out = QString::fromStdString(args[++i]);
    } else if (a.folder.isEmpty() && args[i].rfind("--", 0) != 0) {
      a.folder = QString::fromStdString(args[i]);
    } else {
      return false;
    }
  }
  return !a.folder.isEmpty() && !a.out.isEmpty();
}

// A dark interface, as the program's default theme looks.
QHash<QString, QString> probeTheme() {
  return {{"filmstripBackground", "#262626"},        {"filmstripSelectedBackground", "#4a4a4a"},
          {"filmstripForeground", "#d8d8d8"},        {"filmstripSelectedForeground", "#ffffff"},
          {"filmgridSelectedForeground", "#ffffff"}, {"filmstripBadge", "#e0e0e0"},
          {"filmsStripBadgeSel", "#ffffff"},         {"filmCheckedForeground", "#f0c040"},
          {"filmCheckedSelectedForeground", "#ffd060"}};
}

// The views' look under the program's style sheet: dark, frameless, with
// scroll bars as high as the filmstrip dock leaves room for.
const char* const kViewStyle =
    "QListView { background-color: #262626; color: #d8d8d8; border: none; }"
    "QScrollBar:horizontal { height: 15px; } QScrollBar:vertical { width: 15px; }";

// The main window around the views, as the probe lays it out.
class ProbePanels : public KMO_ThumbPanelsPort {
 public:
  ProbePanels(QMainWindow& window, KMO_Filmstrip* dock) : window(window), dock(dock) {}
  bool startupComplete() const override { return true; }
  bool filmstripShown() const override { return dock && dock->shownByUser() && dock->isVisible(); }
  bool gridShown() const override { return !dock; }
  Qt::DockWidgetArea filmstripDockArea() const override {
    return dock && !dock->isFloating() ? window.dockWidgetArea(dock) : Qt::NoDockWidgetArea;
  }
  int filmstripPanelWidth() const override { return dock ? dock->width() : 0; }

 private:
  QMainWindow& window;
  KMO_Filmstrip* dock;
};

// The preferences of a fresh installation that the request window and the
// centring read.
class ProbeSettings : public KMO_SettingsPort {
 public:
  QString stringValue(const pref_key_t&) override { return {}; }
  int intValue(const pref_key_t& key, int def) override {
    static const QHash<QString, int> defaults = {
        {"ThumbnailPrefetch2", 30}, {"FilmstripCenterEdgeItems", 1}, {"ThumbnailPrefetchBack", 0}};
    return defaults.value(key, def);
  }
};

void runEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
}

// The visible rows of the view the probe shows.
QPoint shownRows(const thumbnail_data_t& thumbs, bool strip) {
  const QRect r = thumbs.getVisibleRange();
  return strip ? QPoint(r.left(), r.right()) : QPoint(r.top(), r.bottom());
}

// The visible rows whose cell still shows the loading picture.
QList<int> loadingRows(const thumbnail_data_t& thumbs, bool strip) {
  QList<int> rows;
  const QPoint shown = shownRows(thumbs, strip);
  for (int row = std::max(shown.x(), 0); row <= shown.y(); ++row) {
    if (!thumbs.model->data(thumbs.model->index(row, 0), TMR_HAS_THUMBNAIL).toBool()) rows << row;
  }
  return rows;
}

void waitForThumbnails(const thumbnail_data_t& thumbs, bool strip) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWaitMs && (shownRows(thumbs, strip).x() < 0 || !loadingRows(thumbs, strip).isEmpty())) {
    runEvents(50);
  }
}

// The decoder's sizes, the views' choice between them and the status
// pictures, as the main window sets them.
void sizeDecoder(thumbnail_data_t& thumbs) {
  const kmo_thumb_size_pair_t pair =
      kmo_thumbSizePair(thumbs.gridParams.thumbnailBox, thumbs.filmstripParams.thumbnailBox);
  thumbs.decoder->thumbSize = pair.larger;
  thumbs.decoder->secondSize = pair.smaller;
  thumbs.gridParams.useSecondThumbnail = pair.gridUsesSmaller ? 1 : 0;
  thumbs.filmstripParams.useSecondThumbnail = pair.filmstripUsesSmaller ? 1 : 0;
  thumbs.decoder->signColor = QStringLiteral("#d0d0d0");
  thumbs.decoder->fontColor = QStringLiteral("#202020");
  thumbs.decoder->setIcons();
}

void fillModel(thumbnail_data_t& thumbs, const DualFileInfoList& files) {
  QList<DualFileInfo> sortMissing, filterMissing;
  const dateRangeFilter ranges;
  thumbs.model->setDataList(files, true, thumbs.decoder, 1, sortMissing, filterSettings(), filterMissing, ranges,
                            false, false);
  thumbs.decoder->decodeFiles(files, kListMetadataMask, QF_METADATA);
}

int report(const thumbnail_data_t& thumbs, const ThumbsArgs& a, const QImage& picture) {
  const QPoint shown = shownRows(thumbs, a.strip);
  const QList<int> loading = loadingRows(thumbs, a.strip);
  printf("%s: %d files, visible rows %d..%d, picture %dx%d\n", a.strip ? "strip" : "grid", thumbs.model->rowCount(),
         shown.x(), shown.y(), picture.width(), picture.height());
  if (a.strip) {
    const QModelIndex active = thumbs.activeIndex();
    const QRect cell = thumbs.filmstripView->visualRect(active);
    printf("current row %d, cell centre %d, view centre %d\n", active.row(), cell.center().x(),
           thumbs.filmstripView->viewport()->width() / 2);
  }
  for (int row : loading) {
    printf("loading picture: row %d %s\n", row,
           qPrintable(QFileInfo(thumbs.model->data(thumbs.model->index(row, 0), TMR_PATH).toString()).fileName()));
  }
  printf("cells showing the loading picture: %d\n", int(loading.size()));
  if (!picture.save(a.out, "PNG")) {
    fprintf(stderr, "kmo_probe thumbs: cannot write %s\n", qPrintable(a.out));
    return 1;
  }
  printf("%s\n", qPrintable(a.out));
  return 0;
}

int showAndWrite(const ThumbsArgs& a, const DualFileInfoList& files) {
  KMO_ThreadController threads(kWorkers);
  threads.startThreads(THR_WORKER, kWorkers);
  KMO_Shortcuts shortcuts;
  shortcuts.reindexActions();
  int code = 0;
  {
    QMainWindow window;
    KMO_Context context;
    thumbnail_data_t thumbs(context, kDefaultMetadataOptions, 0, 0, kDefaultDisplaySize, &threads, &shortcuts, &window);
    const kmo_fontinfo_t font;
    thumbs.gridParams.applyStyle(probeTheme(), QString(), font, 0, true);
    thumbs.filmstripParams.applyStyle(probeTheme(), QString(), font, 0, false);
    thumbs.setupSelectionMode(true, false);
    sizeDecoder(thumbs);

    KMO_Filmstrip* dock = nullptr;
    if (a.strip) {
      dock = new KMO_Filmstrip({}, kScrollBarHeight, font, thumbs.filmstripView, nullptr, &window);
      window.setCentralWidget(new QLabel(QStringLiteral("image"), &window));
      window.addDockWidget(Qt::BottomDockWidgetArea, dock);
      dock->setParams(thumbs.filmstripParams.itemSize());
      dock->setManualVisible(true);
      window.resize(1000, 500);
    } else {
      window.setCentralWidget(thumbs.gridView);
      window.resize(1200, 900);
    }
    thumbs.filmstripView->setVisible(a.strip);
    thumbs.gridView->setVisible(!a.strip);
    window.setStyleSheet(QString::fromLatin1(kViewStyle));
    fillModel(thumbs, files);
    window.show();
    runEvents(200);

    ProbePanels panels(window, dock);
    ProbeSettings settings;
    KMO_ThumbAreaAdapter area(thumbs);
    KMO_ThumbRequestWindow requests(panels, area, area, area, settings);
    for (KMO_ThumbView* view : {thumbs.filmstripView, thumbs.gridView}) {
      QObject::connect(view, &KMO_ThumbView::panelScrolled,
                       [&requests](bool prefetch) { requests.filmstripViewChanged(prefetch); });
    }
    if (a.strip) {
      const int middle = thumbs.model->rowCount() / 2;
      thumbs.setFileActivationState(thumbs.model->data(thumbs.model->index(middle, 0), TMR_PATH).toString(), 3, true);
      KMO_FilmstripCentring(panels, area, requests, settings).setCurrentFileInFilmstrip();
    }
    requests.filmstripViewChanged(true);
    if (a.wait) waitForThumbnails(thumbs, a.strip);
    runEvents(300);
    code = report(thumbs, a, window.grab().toImage());
  }
  threads.exitThreads(kAllThreadKinds);
  threads.joinThreads(kAllThreadKinds, 5000);
  return code;
}

}  // namespace

int runThumbs(const Args& args) {
  ThumbsArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr, "usage: kmo_probe thumbs DIR [--grid|--strip] [--wait] --out OUT.png\n");
    return 2;
  }
  if (!QFileInfo(a.folder).isDir()) {
    fprintf(stderr, "kmo_probe thumbs: %s is not a folder\n", qPrintable(a.folder));
    return 1;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  registerMetadataMetaTypes();
  registerThumbModelMetaTypes();
  registerFileListMetaTypes();
  publishMetadataDefaults();

  const ListRun listed = listFolder(QDir(a.folder).absolutePath(), false);
  if (listed.opened.list.isEmpty()) {
    fprintf(stderr, "kmo_probe thumbs: no files listed in %s\n", qPrintable(a.folder));
    return 1;
  }
  return showAndWrite(a, listed.opened.list);
}

}  // namespace kmo_probe
