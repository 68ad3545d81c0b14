#pragma once
// Hands the processed image to the primary GPU scene: the resampling by the
// image's size, the GPU memory and upload mode, the colour profile it is
// shown in; and the capability word that tells the raw processors which
// parts of the processing the GPU does.
#include <QString>

#include "browse/opening/base/kmo_display_ports.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_settings_port.h"

class KMO_DisplayHandoff {
 public:
  // Bits of the GPU capability word.
  static constexpr unsigned kHalfFloat = 0x40000;
  static constexpr unsigned kSerialUpload = 0x80000;
  static constexpr unsigned kMarksOnGPU = 0x100000;
  static constexpr unsigned kHalfBayer = 0x200000;
  // Scene capabilities kept only when every raw file is processed on the GPU.
  static constexpr unsigned kAllRawCaps = 0x79;

  KMO_DisplayHandoff(const KMO_OpeningState& state, KMO_SettingsPort& settings,
                     KMO_DisplayProcessorPort& processor, KMO_DisplayWindowPort& window)
      : state_(state), settings_(settings), processor_(processor), window_(window) {}

  // Shows the current image of the main processor.
  void displayImage(bool noRepaint);
  // The profile key an image of `processor` is shown in.
  QString getColorName(KMO_DisplayProcessorPort& processor);
  // Computes and hands out the capability word; 0 when off.
  unsigned setGPURendering(bool on);
  // The scene's memory mode and upload mode an image is handed over with.
  int memoryMode() const;
  unsigned uploadMode() const;

 private:
  QString untaggedKey(KMO_DisplayProcessorPort& processor) const;
  QString embeddedProfileKey(KMO_DisplayProcessorPort& processor, int index);

  const KMO_OpeningState& state_;
  KMO_SettingsPort& settings_;
  KMO_DisplayProcessorPort& processor_;
  KMO_DisplayWindowPort& window_;
};
