#pragma once
// The view grid's own raw processor and its secondary windows behind the
// secondary display stage: the file's processing parameters on the grid
// processor, its processing, the orientation and image shown in the
// window's scene, the window's zoom and repaint, and its title bar. The
// primary window is only read: its processor's exposure and shown image,
// its scene's shader and capabilities, its view's fit mode.
#include <QString>

#include <functional>

#include "browse/opening/base/kmo_display_handoff.h"
#include "browse/opening/base/kmo_open_params.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_secondary_display_port.h"
#include "browse/opening/base/kmo_secondary_params.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_xmp_choice.h"
#include "browse/opening/processor_images.h"
#include "browse/opening/processor_params_adapter.h"
#include "browse/opening/xmp_file_reader.h"
#include "browse/opening/xmp_raw_file.h"

class KMO_DisplayWindowPort;
class KMO_LogPort;
class KMO_RawProcessor;
class KMO_ViewGrid;

class KMO_SecondaryDisplayAdapter : public KMO_SecondaryDisplayPort {
 public:
  // `profiles`: the primary window's side of the colour profiles (making
  // grading maps for embedded profiles, telling about unusable ones).
  KMO_SecondaryDisplayAdapter(const KMO_OpeningState& state, KMO_SettingsPort& settings, KMO_LogPort& log,
                              KMO_ViewGrid& grid, KMO_RawProcessor& primaryProcessor,
                              KMO_DisplayWindowPort& profiles);

  bool sceneHoldsImage(int window) override;
  void prepareParameters(const QString& file, CorvidData_wrapper* wrapper, bool xmpEnabledForType) override;
  int processFile(CorvidData_wrapper* wrapper, JpegItem* item) override;
  void takeLoneImageXmp(const QString& file, JpegItem* item, bool xmpEnabledForType) override;
  bool rawDataPresent() override;
  void showInWindow(CorvidData_wrapper* wrapper, int window, bool hadImage) override;
  void nameWindow(const QString& file, int window) override;

  // Shows image `index` of `processor` in secondary window `window`.
  void displayImage2(KMO_RawProcessor& processor, int window, int index);

  // The window's multi-window menus, given once the window has made the road.
  std::function<void()> multiwindowMenus;

 private:
  void orientScene(CorvidData_wrapper* wrapper, int window);
  int chooseImage();
  void zoomWindow(int window, bool hadImage);
  void repaint(int window);
  void setTitlePreset(int window);

  const KMO_OpeningState& state_;
  KMO_SettingsPort& settings_;
  KMO_LogPort& log_;
  KMO_ViewGrid& grid_;
  KMO_RawProcessor& processor_;  // the grid's
  KMO_ProcessorImages images_;
  KMO_ProcessorParamsAdapter gridParams_;
  KMO_ProcessorParamsAdapter primaryParams_;
  KMO_XmpFileReader xmpReader_;
  KMO_XmpRawFile xmpRaw_;
  KMO_XmpChoice xmpChoice_;
  KMO_SecondaryParams params_;
  // The colour name reads the shown index from this copy of the state.
  KMO_OpeningState colourState_;
  KMO_DisplayHandoff colours_;
  KMO_OpenParams open_;
  CorvidData_wrapper* wrapper_ = nullptr;  // during one open only
  int shownIndex_ = 0;
};
