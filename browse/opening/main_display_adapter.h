#pragma once
// The main view's raw processor and the primary window of a view grid
// behind the display stage of the opening road: the processing parameters
// of a decoded file, its processing, the choice of the image shown and its
// orientation, the hand-off of that image to the primary GPU scene, and the
// interface after it, the primary view's zoom done here and the rest by
// the window.
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "browse/opening/base/kmo_after_display.h"
#include "browse/opening/base/kmo_after_display_ports.h"
#include "browse/opening/base/kmo_display_handoff.h"
#include "browse/opening/base/kmo_display_ports.h"
#include "browse/opening/base/kmo_display_steps_port.h"
#include "browse/opening/base/kmo_image_choice.h"
#include "browse/opening/base/kmo_image_choice_ports.h"
#include "browse/opening/base/kmo_open_params.h"
#include "browse/opening/base/kmo_processing_params.h"
#include "browse/opening/base/kmo_xmp_choice.h"
#include "browse/opening/processor_images.h"
#include "processing/prepared_raw.h"
#include "views/base/picture_zoom_info.h"

class KMO_DisplayControls;
class KMO_GradingMapPort;
class KMO_RawProcessor;
class KMO_ViewGrid;
class KMO_LogPort;
class KMO_ZoomCommands;

// The window's display controls that follow a display hear it by the
// signals below; the focus-peaking kinds and the grading maps of embedded
// profiles are asked of the objects handed over with answerWith. Without
// them a display draws no focus peaking, a named profile with data counts
// as usable, and an information text nobody shows is logged.
class KMO_MainDisplayAdapter : public QObject,
                               public KMO_DisplayStepsPort,
                               public KMO_ImageChoiceWindowPort,
                               public KMO_DisplayWindowPort,
                               public KMO_AfterDisplayViewPort {
  Q_OBJECT

 public:
  // The ports of the parameter and after-display stages.
  struct Ports {
    KMO_ParamsProcessorPort& params;
    KMO_XmpReaderPort& xmpReader;
    KMO_XmpRawPort& xmpRaw;
    KMO_AfterDisplayProcessorPort& afterProcessor;
    KMO_AfterDisplayWindowPort& window;
    KMO_ZoomCommands& zoom;
    const KMO_ClockPort& clock;
  };

  KMO_MainDisplayAdapter(KMO_OpeningState& state, KMO_SettingsPort& settings, KMO_LogPort& log,
                         KMO_RawProcessor& processor, KMO_ViewGrid& grid, const Ports& ports);

  // The display controls whose focus-peaking kinds a display draws and the
  // colour management that makes an embedded profile's grading map, once
  // the window has made the road.
  void answerWith(const KMO_DisplayControls& controls, KMO_GradingMapPort& gradingMaps);

  // The display steps.
  int shownColourCount() override;
  bool processorHoldsImage() override;
  bool imagePresent(int index) override;
  double imageDecodeScale(int index) override;
  double primaryViewScale() override;
  double devicePixelRatio() override;
  double savedNoFileScale() override { return savedScale_; }
  double savedNoFileDecodeScale() override { return savedDecodeScale_; }
  void storeZoomInfo() override;
  void prepareParameters(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, unsigned flags,
                         bool xmpEnabledForType) override;
  int requestedImageIndex(CorvidData_wrapper* wrapper, JpegItem* item, unsigned flags) override;
  int processFile(CorvidData_wrapper* wrapper, JpegItem* item, int requestedIndex, bool gridRawOff) override;
  void takeLoneImageXmp(const QString& file, JpegItem* item, bool xmpEnabledForType) override;
  void noteWhiteBalanceState() override;
  void chooseAndDisplay(const QString& file, CorvidData_wrapper* wrapper, int direction, unsigned flags,
                        bool gridRawOff) override;
  void updateInterface(const QString& file, CorvidData_wrapper* wrapper, int direction, unsigned flags,
                       double previousZoom, int previousColourCount, bool gridRawOff) override;

  // The primary window, as the image choice and the hand-off drive it.
  int sceneOrientation() const override;
  void setSceneOrientation(int orientation) override;
  void setSceneNoImage() override;
  void rotateView(int orientation) override;
  void hideFeedbackOverlay() override { emit feedbackOverlayHidden(); }
  void updateWBControls() override { emit whiteBalancePresetsFollow(); }
  void displayImage(bool noRepaint) override;
  void enableCopySettingsButtons() override { emit copySettingsButtonsFollow(); }
  void selectShader(int resampleMode, int downsampleMode, int focusPeaking, int focusPeakingMode) override;
  bool sceneUploadsInParallel() const override;
  bool sceneHasHalfFloat() const override;
  unsigned sceneGPURenderCaps() const override;
  void setPhoto(int memoryMode, int index, const QString& profileKey, unsigned uploadMode) override;
  // Makes sure a grading map for an embedded profile exists.
  int checkOrCreateProfile(const QString& name, const QByteArray& icc, bool readerProfile) override;
  void setViewDecodeScale(float factor) override;
  void checkUSMPossible() override { emit sharpeningCheckWanted(); }
  void hideMessage() override;
  void displayExposureValue() override { emit exposureReadoutFollows(); }
  void updateAll() override;
  int focusPeakingState() const override;
  // Asks for the window's modal information box; logged when nobody shows it.
  void showInformation(const QString& title, const QString& text, bool styled) override;
  bool gpuRenderingPossible() const override;
  bool halfFloatConversion() const override;
  void setProcessorsGPU(unsigned word, bool linkScene) override;

  // The primary view after a display.
  int viewFitMode() const override;
  void setViewFitMode(int mode) override;
  void fitImageToView() override;
  void setZoomAndPosition(double zoom) override;
  void updateSBzoomAndCursor() override;
  void updatePrimaryViewport() override;

  // Switches the processor's GPU rendering on (when the window found it
  // possible) or off, from the scene's kinds and the settings.
  void setGPURendering(bool on);

  // The profile key of the last image handed to the scene.
  const QString& shownProfileKey() const { return shownProfileKey_; }

  // ---- The neighbour processed ahead ----
  // Whether the primary window shows one image alone (no side-by-side
  // windows; the image a raw file's, a preview or a JPEG, PNG, TIFF or HEIF
  // image), in a memory mode that keeps a spare texture slot: only then is a
  // neighbour prepared.
  bool showsLoneImage() const;
  // Processes `file`, decoded as `wrapper` (lent by the raw cache and given
  // back here), in the spare processor with the parameters an open of it
  // would set now, and draws it into the primary scene's spare texture
  // slot. True when it was prepared; an open of the file with the same
  // parameters then only takes the result over.
  bool prepareNeighbour(const QString& file, CorvidData_wrapper* wrapper);
  // The same for a lone image decoded in the non-RAW cache's slot `item`,
  // which stays lent to the caller.
  bool prepareNeighbourImage(const QString& file, JpegItem* item);
  // Processes the start-up file, decoded ahead as `wrapper` (lent by the raw
  // cache and given back once processed), on a worker with the parameters
  // its open will set, while the start-up goes on; its open then only takes
  // the result over. True when the processing was started.
  bool prepareStartupFile(const QString& file, CorvidData_wrapper* wrapper);
  // The same for a file being opened whose decode ended before its request
  // was sent: it is processed on a worker while the dimmed panels are
  // painted, and the open takes the result over.
  bool prepareOpeningFile(const QString& file, CorvidData_wrapper* wrapper);
  // Whether a file being opened may be processed ahead of its open: only the
  // primary view is shown, and the memory mode keeps a second image or none
  // is shown.
  bool mayProcessAheadOfOpen() const;
  // Whether the file processed ahead is the start-up file `file`.
  bool preparedStartupFileIs(const QString& file) {
    return preparedKind_ == Prepared::StartupFile && prepared_.target() == file;
  }
  // Waits for the processing ahead that runs on a worker, if any, making
  // the scene's reserved textures meanwhile.
  void settlePrepared();
  // Forgets the prepared file and frees its images.
  void dropPrepared();
  // Drops the prepared file when the display's processor changed its
  // settings or preferences since the preparation. A preparation still on
  // its worker is left to it: its take-over compares the inputs itself.
  void dropPreparedIfStale();
  const QString& preparedFile() { return prepared_.file(); }
  // The file prepared or being prepared on a worker, without waiting.
  const QString& preparedTarget() const { return prepared_.target(); }
  // The opens that took a prepared result over instead of processing.
  int preparedShows() const { return preparedShows_; }

 signals:
  // After every display with its paging direction, once the interface has
  // followed it; the road arms its idle step with it.
  void displayed(int direction);
  // What the window's controls do after a display: the copy-settings
  // entries, the on-screen sharpening check, the exposure readout and the
  // white-balance preset list follow the image, and the rating and label
  // feedback overlay hides.
  void copySettingsButtonsFollow();
  void sharpeningCheckWanted();
  void exposureReadoutFollows();
  void whiteBalancePresetsFollow();
  void feedbackOverlayHidden();
  // The window's modal information box, styled or plain.
  void informationWanted(const QString& title, const QString& text, bool styled);

 private:
  // What a file processed ahead is processed with: the shown file's
  // settings (put back afterwards), the white balance and image an open of
  // the file would ask for.
  struct ahead_inputs_t {
    KMO_RawProcessor::processing_inputs_t shownSettings;
    xmp_whitebalance_t wb;
    int index = 0;
  };
  ahead_inputs_t aheadInputs(const QString& file, CorvidData_wrapper* wrapper);
  // prepareNeighbour and prepareNeighbourImage: from `wrapper` or `item`.
  bool prepareNeighbourFrom(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item);
  // What the prepared file was prepared as.
  enum class Prepared { Neighbour, StartupFile, OpeningFile };
  // Starts the processing of `file` on a worker for prepareStartupFile and
  // prepareOpeningFile.
  bool prepareOnWorker(const QString& file, CorvidData_wrapper* wrapper, Prepared kind);

  KMO_OpeningState& state_;
  const KMO_DisplayControls* controls_ = nullptr;
  KMO_GradingMapPort* gradingMaps_ = nullptr;
  KMO_SettingsPort& settings_;
  KMO_LogPort& log_;
  KMO_RawProcessor& processor_;
  KMO_ParamsProcessorPort& paramsProcessor_;
  KMO_ProcessorImages images_;
  KMO_ViewGrid& grid_;
  KMO_ZoomCommands& zoom_;
  KMO_ImageChoice choice_;
  KMO_DisplayHandoff handoff_;
  bool gpuPossible_ = false;  // as the window last decided
  KMO_XmpChoice xmpChoice_;
  KMO_ProcessingParams params_;
  KMO_AfterDisplay after_;
  // What one open hands from step to step: the file, its XMP record and
  // white balance, the processing result, the image shown before, and the
  // zoom and scroll position of the image shown before.
  struct Open {
    QString file;
    CorvidData_wrapper* wrapper = nullptr;  // valid during the display call only
    bool xmpEnabled = true;
    KMO_OpenParams params;
    int result = 0;
    int oldIndex = -1;
    // The white balance right after processing.
    int wbMode = 0;
    QVector<float> wb;
  } open_;
  pictureZoomInfo zoomInfo_;
  double savedScale_ = 0, savedDecodeScale_ = 1;
  QString shownProfileKey_;
  KMO_PreparedRaw prepared_;
  // The display processor's own inputs when the neighbour was prepared.
  KMO_RawProcessor::processing_inputs_t settingsWhenPrepared_;
  int preparedShows_ = 0;
  Prepared preparedKind_ = Prepared::Neighbour;
  // The layout of the start-up file's CPU rendering, told by its worker:
  // the textures its upload fills are made from it once, by whichever of
  // the queued call and the waiting thread comes first.
  struct startup_layout_t {
    std::atomic<int> tiles{0}, side{0};
    int memoryMode = 0;
    bool reserved = false;  // GUI thread only
  };
  std::shared_ptr<startup_layout_t> startupLayout_;
  void reserveStartupTextures(startup_layout_t& layout);
};
