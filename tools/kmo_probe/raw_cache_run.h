#pragma once
// Runs raw files through a real raw image cache the way the display does:
// a display request, the ready signal, then the release of the decoder.
// Needs a QCoreApplication on the calling thread.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class CorvidData_wrapper;
class KMO_Prefs;

namespace kmo_probe {

struct RawCacheSettings {
  quint32 optionBits = 0;
  int maxRawMpix = 0;
  float coolscanGamma = 2.2f;
  int previewMpix = 0;         // the preview limit of each display request
  bool internalJpegOpenMode = true;
  int slotCount = 4;
};

// The cache settings the window would use with these preferences; the
// preview is decoded with the JPEG limit ("MaxJPEGMpix").
RawCacheSettings rawCacheSettings(const KMO_Prefs& prefs);

// What the display received for one file.
struct RawCacheOutcome {
  QString file;
  QString answer;  // the signal that answered, or "timeout"
  int resultCode = 0;
  int processState = 0;
  int supportLevel = 0;
  QList<QPair<qint32, QString>> imageSources;
  QString decoderName;
  int previewWidth = 0;
  int previewHeight = 0;
  int thumbnailFormat = 0;  // the raw library's preview still held for the display (0 none)
  quint32 warnings = 0;  // the raw library's process warnings
};

// Called while the display holds the decoded file, before it is released.
using RawDisplayHook = std::function<void(const QString& file, CorvidData_wrapper& decoder)>;

QList<RawCacheOutcome> runRawCache(const QStringList& files, const RawCacheSettings& settings,
                                   const RawDisplayHook& hook = {});

}  // namespace kmo_probe
