/*
 * Sends files one after another through a raw cache of its own and records how the cache answered
 * and what the decoder held. Display turns the cache's signals into a blocking call: it asks for a
 * file, runs an event loop until a signal or the time limit ends it, and asks again after a busy
 * answer. The hook sees the decoder before its processing lock is given back.
 */
#include "tools/kmo_probe/raw_cache_run.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "app/base/corvid_flags.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "vocab/cache_sizes.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace kmo_probe {

namespace {

// The window asks a busy cache again this often, this far apart.
constexpr int kBusyRetries = 20, kBusyPauseMs = 100;
// A decode that takes longer is reported as "timeout".
constexpr int kDecodeLimitMs = 300000;

// A missing preference counts as 0 before clamping. With limits 0 and 999999, -5 becomes 0 and
// 1000000 becomes 999999.
int clampedPref(const KMO_Prefs& prefs, const pref_key_t& key, int low, int high) {
  return std::clamp(prefs.ints.value(key, 0), low, high);
}

void readDecoder(CorvidData_wrapper& d, RawCacheOutcome& out) {
  out.resultCode = d.resultCode;
  out.processState = d.processState;
  out.supportLevel = d.supportLevel;
  out.imageSources = d.imageSources;
  out.previewWidth = d.previewBitmap.width;
  out.previewHeight = d.previewBitmap.height;
  out.thumbnailFormat = d.imgdata.thumbnail.format;
  out.warnings = d.imgdata.process_warnings;
  corvid_decoder_info_t info{};
  if (d.get_decoder_info(&info) == 0 && info.decoder_name) out.decoderName = QString::fromLatin1(info.decoder_name);
}

// One display request, answered by a ready, cancel or busy signal.
class Display : public QObject {
 public:
  explicit Display(KMO_CorvidMultiCache& cache) : cache(cache) {
    // Queued, so an answer is handled inside loop.exec even if the cache emits it during
    // openFile2; a quit before exec would have no effect.
    const auto q = Qt::QueuedConnection;
    using C = KMO_CorvidMultiCache;
    connect(&cache, &C::processedFile, this,
            [this](QString, CorvidData_wrapper* d, int, uint) { answer("processedFile", d); }, q);
    connect(&cache, &C::processedFileJpegExists, this,
            [this](QString, QString, CorvidData_wrapper* d, int, uint) { answer("processedFileJpegExists", d); }, q);
    connect(&cache, &C::cancelledFile, this, [this](QString, CorvidData_wrapper* d) { answer("cancelledFile", d); },
            q);
    connect(&cache, &C::corvidBusy, this, [this](QString, QString, int) { answer("corvidBusy", nullptr); }, q);
  }

  RawCacheOutcome show(const QString& file, int previewMpix, const RawDisplayHook& hook) {
    RawCacheOutcome out;
    out.file = file;
    // One first try and up to 20 repeats, with at most 20 times 100 ms of pauses. If the last try
    // is busy too, "corvidBusy" is the answer.
    for (int attempt = 0; attempt <= kBusyRetries; ++attempt) {
      if (attempt > 0) pause(kBusyPauseMs);
      // Cleared before each request, so an empty string after the loop means that the timer ended
      // it.
      received = QString();
      decoder = nullptr;
      cache.openFile2(file, QString(), 1, previewMpix, 0);
      QTimer limit;
      limit.setSingleShot(true);
      connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
      limit.start(kDecodeLimitMs);
      loop.exec();
      if (received != QLatin1String("corvidBusy")) break;
    }
    out.answer = received.isEmpty() ? QStringLiteral("timeout") : received;
    // After a timeout or a busy answer there is no decoder to read or unlock.
    if (!decoder) return out;
    readDecoder(*decoder, out);
    // A cancelled file still has its fields read, but gets neither hook nor unlock.
    if (out.answer != QLatin1String("cancelledFile")) {
      if (hook) hook(file, *decoder);
      // Comes after the hook, which needs the data to stay locked while it looks.
      decoder->unlockProcessing(file);
    }
    return out;
  }

 private:
  void answer(const char* signal, CorvidData_wrapper* d) {
    received = QString::fromLatin1(signal);
    decoder = d;
    loop.quit();
  }
  static void pause(int ms) {
    // A local event loop instead of a sleep, so events are still delivered during the pause.
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
  }

  KMO_CorvidMultiCache& cache;
  QEventLoop loop;
  QString received;
  CorvidData_wrapper* decoder = nullptr;
};

}  // namespace

RawCacheSettings rawCacheSettings(const KMO_Prefs& prefs) {
  RawCacheSettings s;
  s.optionBits = corvidFlags(prefs, true);
  s.maxRawMpix = clampedPref(prefs, pref_key::MaxRAWMpix, 0, 999999);
  s.coolscanGamma = coolscanGamma(prefs);
  s.previewMpix = clampedPref(prefs, pref_key::MaxJPEGMpix, 0, 999999);
  // Zero, negative and missing values all mean off.
  s.internalJpegOpenMode = prefs.ints.value(pref_key::InternalJpegOpenMode, 0) > 0;
  s.slotCount = rawCacheSlots(prefs, KMO_Prefs::systemMemory());
  return s;
}

QList<RawCacheOutcome> runRawCache(const QStringList& files, const RawCacheSettings& settings,
                                   const RawDisplayHook& hook) {
  KMO_CorvidMultiCache cache(1, settings.slotCount, settings.maxRawMpix, settings.optionBits, nullptr,
                             settings.coolscanGamma);
  cache.setInternalJpegOpenMode(settings.internalJpegOpenMode);
  // Declared after the cache, so it is destroyed first and its connections go with it.
  Display display(cache);
  QList<RawCacheOutcome> outcomes;
  for (const QString& file : files) outcomes.append(display.show(file, settings.previewMpix, hook));
  return outcomes;
}

}  // namespace kmo_probe
