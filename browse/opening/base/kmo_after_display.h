#pragma once
// Everything around the image follows a new display: its zoom, the
// exposure marks, histogram and statistics, the current-file bookkeeping,
// the XMP controls, sidecars written at once, channel and white-balance
// controls, the bottom bar, the EXIF panel and the thumbnail of a TIFF, PNG
// or HEIC file.
#include <QString>
#include <QVector>

#include "browse/opening/base/kmo_after_display_ports.h"
#include "browse/opening/base/kmo_open_params.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_log_port.h"

// What the earlier steps of one open hand to the interface update.
struct KMO_DisplayedFile {
  QString file;
  unsigned requestFlags = 0;
  bool gridRawOff = false;  // grid mode without raw handling
  bool xmpEnabledForType = true;
  int result = 0;  // the processing result: 4 over the size limits, 5 not supported
  int oldIndex = -1;  // the image index shown before
  double prevZoom = 1.0;  // its zoom in image pixels
  int colorsBefore = 0;  // colour count of the image shown before
  // The white-balance mode (4: from XMP data or coefficients) and the
  // normalised multipliers noted right after processing.
  int wbModeAfter = 0;
  QVector<float> wbAfter;
};

class KMO_AfterDisplay {
 public:
  // Write masks and flags of the sidecars written at once, and the
  // thumbnail request of a TIFF, PNG or HEIC file.
  static constexpr unsigned kRppsFlags = 0x28;
  static constexpr unsigned kFullXmpMask = 0xFFFFFE79;
  static constexpr unsigned kThumbnailMask = 0x10009E;
  static constexpr unsigned kThumbnailQueue = 2;

  KMO_AfterDisplay(KMO_OpeningState& state, KMO_SettingsPort& settings,
                   KMO_AfterDisplayProcessorPort& processor, KMO_AfterDisplayViewPort& view,
                   KMO_AfterDisplayWindowPort& window, const KMO_ClockPort& clock, KMO_LogPort& log)
      : state_(state),
        settings_(settings),
        processor_(processor),
        view_(view),
        window_(window),
        clock_(clock),
        log_(log) {}

  // The whole update, in order.
  void update(const KMO_DisplayedFile& shown, const KMO_OpenParams& params);

  void setupGUIforCurrentFile(bool gridRawOff, int oldIndex, double prevZoom, bool keepView);
  void testWarnSubimage(int result);
  void setupGUIforCurrentFilePart2(bool xmpEnabled, bool xmpOk, const XMPData& xmp);

  // The manual white-balance values stay when both the image before and
  // this one take their white balance from coefficients and the two are
  // all but the same.
  static bool sameWhiteBalance(int modeBefore, const QVector<float>& before, int modeNow, const QVector<float>& now);

 private:
  void applyZoom(int oldIndex, double prevZoom);
  void markFit(int fitMode);
  void writeSidecars(const KMO_DisplayedFile& shown, const KMO_OpenParams& params);
  void requestTiffThumbnail();

  KMO_OpeningState& state_;
  KMO_SettingsPort& settings_;
  KMO_AfterDisplayProcessorPort& processor_;
  KMO_AfterDisplayViewPort& view_;
  KMO_AfterDisplayWindowPort& window_;
  const KMO_ClockPort& clock_;
  KMO_LogPort& log_;
};
