// kmo_probe render FILE [--pair EXTERNAL] [--show N] [--wb MODE] [--ev X]
// [--space N] [--out OUT.png] [--json]: opens a file the way the display
// does (a raw file through a real raw image cache, a JPEG, PNG, TIFF or HEIF
// file through a real non-RAW cache) and runs processFile with the CPU
// rendering; --pair hands an external JPEG or HEIF in beside the raw file.
// Prints the layout, image kind, levels, white-balance table and choice,
// baseline exposure, profile name, result code, releases of the cache slot
// and the stage times, and writes image N (default: the first that holds
// data). For a raw image the grey levels are compared with the embedded
// preview scaled to the same size.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "decode/kmo_h265_engine.h"
#include "processing/raw_processor.h"
#include "tools/kmo_probe/image_cache_run.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/probe_log.h"
#include "tools/kmo_probe/raw_cache_run.h"
#include "tools/kmo_probe/render_road.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {

namespace {

// The defaults mark options that were not given. A negative show picks the first image with data,
// a negative wb or space keeps the processor's own setting, and ev counts as given only above -12,
// so -20 leaves the exposure alone.
struct RenderArgs {
  QString file, pair, out;
  int show = -1;
  int wb = -1;
  float ev = -20.0f;
  int space = -1;
  bool json = false;
};

// Takes exactly one file; a second plain argument is a usage error.
bool parseArgs(const Args& args, RenderArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool valued = arg == "--pair" || arg == "--show" || arg == "--wb" || arg == "--ev" ||
                        arg == "--space" || arg == "--out";
    if (arg == "--json") {
      a.json = true;
    } else if (valued) {
      // The next argument is taken as the value whatever it looks like, so "--ev -1.5" works
      // although the value starts with a dash.
      if (++i == args.size()) return false;
      const QString v = QString::fromStdString(args[i]);
      if (arg == "--pair") a.pair = v;
      if (arg == "--out") a.out = v;
      if (arg == "--show") a.show = v.toInt();
      if (arg == "--wb") a.wb = v.toInt();
      if (arg == "--ev") a.ev = v.toFloat();
      if (arg == "--space") a.space = v.toInt();
    } else if (arg.size() > 1 && arg[0] == '-') {
      return false;
    } else if (a.file.isEmpty()) {
      a.file = QString::fromStdString(arg);
    } else {
      return false;
    }
  }
  return !a.file.isEmpty();
}

// Plane 0 of an image put together from its slices.
QImage assemble(const SubImage_data& image, int sliceSize) {
  const sliced_descr_t& d = image.sliced.descr;
  const QVector<data_slice_t>& slices = image.sliced.planes[PLANE_RGBA].slices;
  // Without a slice for each tile the result is a null image, which runRender tests with isNull
  // before it compares or saves.
  if (d.tileCount() <= 0 || slices.size() < d.tileCount()) return {};
  // The slices may hold a half-size rendering. With a sliceSize of 512, a first slice of size 256
  // selects the half rectangles; using the full ones would read beyond the slice. The first slice
  // decides for all tiles.
  const bool half = slices.first().size == sliceSize / 2;
  const QVector<QRect>& onImage = half ? d.halfInnerImageRects : d.innerImageRects;
  const QVector<QRect>& inTile = half ? d.halfInnerRects : d.innerRects;
  QRect bounds;
  // The tiles' rectangles need not start at the origin. Their union gives the output size, and its
  // top left corner is subtracted from each target below.
  for (int i = 0; i < d.tileCount(); ++i) bounds |= onImage.at(i);
  QImage out(bounds.size(), QImage::Format_RGBA8888);
  out.fill(Qt::black);
  for (int i = 0; i < d.tileCount(); ++i) {
    const data_slice_t& s = slices.at(i);
    // A tile without data stays black from the fill above.
    if (!s.data) continue;
    const QRect from = inTile.at(i), to = onImage.at(i).translated(-bounds.topLeft());
    for (int y = 0; y < from.height() && y < to.height(); ++y) {
      // The slice's size is its row length in pixels, and a pixel is one 32-bit word. The inner
      // rectangle skips the border that the tile shares with its neighbours.
      const quint32* src = static_cast<const quint32*>(s.data) + size_t(from.y() + y) * s.size + from.x();
      quint32* dst = reinterpret_cast<quint32*>(out.scanLine(to.y() + y)) + to.x();
      // Forces the alpha byte to opaque: 0x00332211 becomes 0xFF332211. Without it, pixels with
      // zero alpha would be saved as transparent.
      for (int x = 0; x < from.width() && x < to.width(); ++x) dst[x] = src[x] | 0xFF000000u;
    }
  }
  return out;
}

// Pearson correlation of the grey levels of two images of one size.
double greyCorrelation(const QImage& a, const QImage& b) {
  const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
  // The second image is stretched to the size of the first, so both have a grey value at each
  // position even when their proportions differ slightly.
  const QImage gb = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_Grayscale8);
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  const double n = double(a.width()) * a.height();
  for (int y = 0; y < a.height(); ++y) {
    const uchar* pa = ga.constScanLine(y);
    const uchar* pb = gb.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) {
      sa += pa[x], sb += pb[x], saa += pa[x] * double(pa[x]), sbb += pb[x] * double(pb[x]);
      sab += pa[x] * double(pb[x]);
    }
  }
  // Covariance as the mean of the products minus the product of the means. For greys 10, 20
  // against 30, 50 this is 650 - 15 * 40 = 50; the variances are 25 and 100, so the result is 50 /
  // sqrt(2500) = 1.
  const double cov = sab / n - (sa / n) * (sb / n);
  const double va = saa / n - (sa / n) * (sa / n), vb = sbb / n - (sb / n) * (sb / n);
  // An image of one flat grey has no variance; 0 is returned instead of dividing by zero.
  return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

// Filled in two steps: collect sets the fields and images during the run, and runRender adds the
// answer, result and unlocks afterwards. The defaults remain if the cache never hands the file
// over.
struct RenderOutcome {
  QString answer = QStringLiteral("timeout");
  int result = -1;
  QJsonObject fields;
  QImage shown, preview;
  int shownIndex = -1;
  int unlocks = 0;
};

QJsonArray floats(const QVector<float>& v) {
  QJsonArray a;
  for (float f : v) a.append(double(f));
  return a;
}

// The layout is read from the kept log, so it depends on the wording of the processor's messages
// and on keepProbeLog being installed before the run. An empty string means that neither message
// was logged.
QString layoutOf() {
  const QString line = firstProbeLog(QStringLiteral("Allocating "));
  if (line.isEmpty()) return countProbeLog(QStringLiteral("BW Processing")) ? QStringLiteral("monochrome") : QString();
  // The 11 is the length of "Allocating " with its space. A line such as Allocating "abc" data
  // would give abc.
  return line.mid(line.indexOf(QLatin1String("Allocating ")) + 11).remove(QLatin1String(" data")).remove('"');
}

// Reads the processor's state into the outcome and the image to write.
void collect(KMO_RawProcessor& p, const RenderArgs& a, RenderOutcome& o) {
  // processFile has already run with the default settings when this is called. The overrides are
  // set first and a single reprocessFile applies both; without overrides the first rendering is
  // kept.
  if (a.wb >= 0 || a.ev > -12.0f) {
    if (a.wb >= 0) p.setWBmode(a.wb, false);
    if (a.ev > -12.0f) p.manualExposure = a.ev;
    p.reprocessFile();
  }
  int show = a.show;
  // Falls back to image 2 when neither of the first two holds data, even if image 2 is empty as
  // well; assemble then decides whether there is anything to show.
  if (show < 0) show = p.images[0].holdsData() ? 0 : (p.images[1].holdsData() ? 1 : 2);
  show = std::clamp(show, 0, 2);
  // Images 1 and 2 are unpacked on demand, so this has to come before assemble reads their slices.
  for (int i = 1; i <= 2; ++i) p.unpackOnDemandImage(i);
  o.shownIndex = show;
  o.shown = assemble(p.images[show], p.sliceMemory.sliceSize);
  // Image 1 serves as the reference for the correlation, and only when image 0 is shown; otherwise
  // the preview stays null and no correlation is reported.
  if (show == 0 && p.images[1].holdsData()) o.preview = assemble(p.images[1], p.sliceMemory.sliceSize);

  QJsonArray table;
  for (const wb_item_t& e : p.wbTable)
    table.append(QJsonObject{{"code", e.code}, {"name", KMO_RawProcessor::index2wbname(e.code)},
                             {"multipliers", floats(e.multipliers)}});
  QJsonArray images;
  for (int i = 0; i < 3; ++i) {
    const SubImage_data& im = p.images[i];
    images.append(QJsonObject{{"flags", QStringLiteral("0x%1").arg(im.flags, 0, 16)},
                              {"width", im.sliced.descr.width},
                              {"height", im.sliced.descr.height},
                              {"scale", double(im.scale)},
                              {"name", im.name},
                              {"profile", p.imageMeta[i].text}});
  }
  // Replaces the whole object, so fields inserted before this call would be lost.
  o.fields = QJsonObject{
      {"layout", layoutOf()},
      {"imageKind", QStringLiteral("0x%1").arg(p.currentImageGPURenderCaps(), 0, 16)},
      {"filters", QStringLiteral("0x%1").arg(p.identity.filters, 0, 16)},
      {"levels", QJsonObject{{"black", int(p.colorData.black)},
                             {"maximum", int(p.colorData.maximum)},
                             {"dataMaximum", int(p.colorData.data_maximum)},
                             {"whiteLevel", double(p.procData.whiteLevel)}}},
      {"wbTable", table},
      {"wbIndex", p.wbIndex},
      {"baselineExposure", double(p.baselineExposure)},
      {"profile", p.imageMeta[0].text},
      {"images", images},
      {"times", QJsonObject{{"Slices allocated/converted to float in", double(p.roadTimes.sliced)},
                            {"Half float data allocated/copied in", double(p.roadTimes.halfFloat)},
                            {"AutoWB calculated in=", double(p.roadTimes.autoWB)},
                            {"Processed0 in=", double(p.roadTimes.processed)}}}};
}

// An external file handed in as its bytes, as the cache maps it.
bool readPair(const QString& path, JpegItem& item) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  item.fileName = path;
  // The extra byte keeps the request above zero for an empty file. malloc(0) may return null,
  // which the next line would take for a failed allocation.
  item.fileBuffer = static_cast<quint8*>(std::malloc(size_t(bytes.size()) + 1));
  if (!item.fileBuffer) return false;
  std::memcpy(item.fileBuffer, bytes.constData(), size_t(bytes.size()));
  item.fileBytes = item.fileBufferSize = quint32(bytes.size());
  return true;
}

}  // namespace

DisplayRoadRun runDisplayRoad(KMO_RawProcessor& p, const QString& file, const QString& pair, int show,
                              const std::function<void()>& use) {
  DisplayRoadRun run;
  // A default-constructed white balance: the probe hands in no stored settings for either kind of
  // file.
  const xmp_whitebalance_t wb;
  const QFileInfo info(file);
  // The kind is decided by the file type detector; whatever it does not recognise as one of these
  // types goes to the raw cache.
  const bool still = file_type_detector::isJPGorJPEG(info) || file_type_detector::isPNG(info) ||
                     file_type_detector::isTIForTIFF(info) || file_type_detector::isHEIC(info);
  if (still) {
    // The pair and the sub-image number are not used on this branch. The hook receives a const
    // item while processFile takes a mutable pointer, hence the cast. Calling use inside the hook
    // lets it read the images before the cache takes the item back.
    const QList<ImageCacheOutcome> done = runImageCache({file}, 100, [&](const QString&, const JpegItem& item) {
      run.result = p.processFile(nullptr, const_cast<JpegItem*>(&item), 1, wb, false);
      use();
    });
    // With no outcome the answer keeps its default, "timeout".
    if (!done.isEmpty()) run.answer = done.first().answer;
    return run;
  }
  // Declared outside the hook because processFile receives a pointer to it; it stays alive until
  // the cache run is over.
  JpegItem external;
  // The pair is read before the cache is started, so an unreadable one returns early with use
  // never called.
  if (!pair.isEmpty() && !readPair(pair, external)) {
    run.pairUnreadable = true;
    return run;
  }
  const QList<RawCacheOutcome> done =
      runRawCache({file}, rawCacheSettings(*p.prefs), [&](const QString&, CorvidData_wrapper& d) {
        // The decoder's source list must name the external image before processFile runs, to match
        // the item passed beside it.
        if (!pair.isEmpty()) d.imageSources.append({IMAGE_SOURCE_EXTERNAL, pair});
        // The log count covers the whole run, so the difference isolates this call: 3 lines before
        // and 4 after give 1. It is taken before use, because collect may reprocess the file and
        // log more.
        const int before = countProbeLog(QStringLiteral("unlocking cache slot"));
        run.result = p.processFile(&d, pair.isEmpty() ? nullptr : &external, show >= 0 ? show : 0, wb, false);
        run.unlocks = countProbeLog(QStringLiteral("unlocking cache slot")) - before;
        use();
      });
  if (!done.isEmpty()) run.answer = done.first().answer;
  return run;
}

int runRender(const Args& args) {
  RenderArgs a;
  // Images are numbered 0 to 2, so a larger number is a usage error; negative numbers mean the
  // default choice.
  if (!parseArgs(args, a) || a.show > 2) {
    fprintf(stderr,
            "usage: kmo_probe render FILE [--pair EXTERNAL] [--show N] [--wb MODE] [--ev X] [--space N] "
            "[--out OUT.png] [--json]\n");
    return 2;
  }
  if (!QFileInfo(a.file).isReadable() || (!a.pair.isEmpty() && !QFileInfo(a.pair).isReadable())) {
    fprintf(stderr, "kmo_probe render: cannot read %s\n", qPrintable(a.file));
    return 1;
  }
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  // Must be in place before the file is opened, since the layout and the release count are taken
  // from the messages it keeps.
  const QtMessageHandler previous = qInstallMessageHandler(keepProbeLog);
  // Held in a local so that the engine lives as long as the processor and the cache run below.
  const std::unique_ptr<KMO_H265_Engine> engine = setUpStillImageReading();

  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  p.procData.flags = 0;  // the CPU renders
  p.procData.scene = nullptr;
  if (a.space >= 0) p.outputColorSpace = a.space;
  RenderOutcome o;
  // The lambda refers to locals of this function, which is fine because runDisplayRoad calls it
  // before returning.
  const DisplayRoadRun run = runDisplayRoad(p, a.file, a.pair, a.show, [&] { collect(p, a, o); });
  if (run.pairUnreadable) return 1;
  o.answer = run.answer;
  o.result = run.result;
  o.unlocks = run.unlocks;
  // The log is no longer needed: layout and releases have been read, so messages go to the former
  // handler again.
  qInstallMessageHandler(previous);
  // These fields follow the run because collect assigns the whole object. They are present even if
  // collect was never called, so the JSON then still tells the file and the answer.
  o.fields.insert(QStringLiteral("file"), a.file);
  o.fields.insert(QStringLiteral("answer"), o.answer);
  o.fields.insert(QStringLiteral("result"), o.result);
  // Releases made by processFile itself; the display's own release of the
  // decoder afterwards is not counted.
  o.fields.insert(QStringLiteral("unlocks"), o.unlocks);
  o.fields.insert(QStringLiteral("shown"), o.shownIndex);
  o.fields.insert(QStringLiteral("shownWidth"), o.shown.width());
  o.fields.insert(QStringLiteral("shownHeight"), o.shown.height());
  if (!o.preview.isNull() && !o.shown.isNull())
    o.fields.insert(QStringLiteral("previewCorrelation"), greyCorrelation(o.shown, o.preview));
  // A picture that cannot be written is reported on stderr only and does not change the exit
  // status.
  if (!a.out.isEmpty() && (o.shown.isNull() || !o.shown.save(a.out, "PNG")))
    fprintf(stderr, "kmo_probe render: nothing written to %s\n", qPrintable(a.out));
  delete app;

  if (a.json) {
    printf("%s", QJsonDocument(o.fields).toJson(QJsonDocument::Indented).constData());
  } else {
    // A missing field reads as 0 or as an empty string, so this line also prints when collect
    // never ran.
    printf("%s: result %d, unlocks %d, layout %s, shown image %d %dx%d\n", qPrintable(a.file), o.result,
           o.fields.value(QStringLiteral("unlocks")).toInt(),
           qPrintable(o.fields.value(QStringLiteral("layout")).toString()), o.shownIndex, o.shown.width(),
           o.shown.height());
    if (o.fields.contains(QStringLiteral("previewCorrelation")))
      printf("  preview correlation %.4f\n", o.fields.value(QStringLiteral("previewCorrelation")).toDouble());
  }
  return 0;
}

}  // namespace kmo_probe
