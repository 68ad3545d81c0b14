#pragma once
// The display controls and zoom of the primary window. The state lives in
// KMO_DisplayControls (views/base), driven over the ports
// KMO_DisplayControlsHost answers; this controller makes both and holds the
// objects that own the commands of the display menus and of the bottom
// bar's display buttons, one per row of the command table: zoom, white
// balance, exposure and tone, channels and overlays, marks, sharpening; and
// the colour profiles, the sidecar writes and the answers to the end of a
// display. Other features reach the display through kmo_display_service.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#include "services/kmo_display_service.h"

class KMO_AfterDisplayAnswers;
class KMO_BarLayoutPort;
class KMO_ChannelViews;
class KMO_ColourProfiles;
class KMO_Context;
class KMO_DisplayControlsHost;
class KMO_DisplaySidecars;
class KMO_ExposureCommands;
class KMO_ImageControls;
class KMO_InfoPanelsPort;
class KMO_MarksCommands;
class KMO_OpeningRoad;
class KMO_PrefsDialogService;
class KMO_SelectionStates;
class KMO_SharpeningCommands;
class KMO_ShownFile;
class KMO_StatusTexts;
class KMO_WhiteBalanceCommands;
class KMO_WindowCaches;
class KMO_WindowFilmstrip;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_ZoomCommands;
class KMO_ZoomControl;
class QProgressDialog;
class QWidget;
class kmo_culling_service;
class kmo_file_list_service;
class kmo_windows_service;
class thumbnail_data_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

// What the display asks of the window: the objects made after the
// controller (null until made, and the zoom commands once gone), the
// layout's panels and bars, the preferences dialog, the feature set, the
// pixel ratio of the image views, the window-wide XMP controls, the forced
// repaint of the image and the status bar's repaints.
class KMO_DisplayControllerWindowPort {
 public:
  virtual ~KMO_DisplayControllerWindowPort() = default;
  virtual KMO_OpeningRoad* openingRoad() const = 0;
  virtual KMO_WindowFilmstrip* filmstripParts() const = 0;
  virtual KMO_ZoomCommands* zoomCommands() const = 0;
  virtual KMO_InfoPanelsPort& infoPanels() const = 0;
  virtual KMO_BarLayoutPort& barLayout() const = 0;
  // Null while the preferences dialog is not made.
  virtual KMO_PrefsDialogService* prefsService() const = 0;
  virtual quint32 featureSet() const = 0;
  virtual float zoomPixelScale() const = 0;
  virtual void enableXMPControls() = 0;
  // `clear` empties the XMP panel's values too.
  virtual void disableXMPControls(bool clear) = 0;
  // Repaints the image: at once in full screen or maximised, else by
  // resizing the window by a pixel and back.
  virtual void forceImageRefresh(bool force) = 0;
  virtual void setStatusBarUpdates(bool on) = 0;
};

// What the controller and its display-controls host work through; each is
// made before the controller and outlives its work.
struct kmo_display_parts_t {
  // The dialogs' parent, whose place the manual white-balance panel follows.
  QWidget& window;
  kmo_gui_t& gui;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  // The shown file.
  KMO_Context& context;
  // The folder refresh a sidecar write holds back.
  KMO_WindowCaches& caches;
  // The main view's processor.
  KMO_RawProcessor* rawProcessor;
  KMO_Prefs& prefs;
  // The display menus and their actions.
  kmo_keyact_t& keyact;
  // The bottom bar's styles and font metrics, and the message boxes' style.
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  // The controls that follow the shown file, the shown file's state, the
  // status bar's texts and the check marks the status bar shows.
  KMO_ImageControls& imageControls;
  KMO_ShownFile& shownFile;
  KMO_StatusTexts& statusTexts;
  KMO_SelectionStates& selectionStates;
  // The thumbnail list, whose metadata decoder is asked for thumbnails.
  thumbnail_data_t* thumbnailData;
  KMO_DisplayControllerWindowPort& late;
};

class KMO_DisplayController : public QObject, private kmo_display_service, private kmo_display_parts_t {
  Q_OBJECT

 public:
  // The controls' XMP writes go through `culling`; whether the grid is
  // shown comes from `fileList`.
  KMO_DisplayController(const kmo_display_parts_t& parts, kmo_culling_service& culling,
                        kmo_file_list_service& fileList, QObject* parent);
  ~KMO_DisplayController() override;

  // What other features ask of the display.
  kmo_display_service& service() { return *this; }

  // The side-by-side windows' buttons that follow the primary preset.
  void setCopySettingsButtons(kmo_windows_service* buttons) { copySettingsButtons_ = buttons; }
  kmo_windows_service* copySettingsButtons() const { return copySettingsButtons_; }

  // The display controls the commands drive; made on first use.
  KMO_DisplayControls& controls();
  // The window's side of the display controls' ports.
  KMO_DisplayControlsHost* displayHost();

  // The objects that answer the display's commands and queries.
  KMO_ZoomControl& zoom() { return *zoom_; }
  KMO_WhiteBalanceCommands& whiteBalance() { return *whiteBalance_; }
  KMO_ExposureCommands& exposure() { return *exposure_; }
  KMO_ChannelViews& channels() { return *channels_; }
  KMO_MarksCommands& marks() { return *marks_; }
  KMO_SharpeningCommands& sharpening() { return *sharpening_; }
  KMO_ColourProfiles& colourProfiles() { return *colour_; }
  KMO_DisplaySidecars& sidecars() { return *sidecars_; }
  KMO_AfterDisplayAnswers& afterDisplay() { return *afterDisplay_; }

 public slots:
  // A side panel shown or hidden: the views are repainted.
  void panelVisibilityChanged();

 private:
  KMO_DisplayControls& displayControls() override;
  void writeRPPS(unsigned flags) override;
  void writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) override;
  void setActionCheckedIfChanged(const QString& id, bool checked) override;
  void updateSBzoomAndCursor() override;
  bool repaintShownImage() override;
  void showOrientation(int orientation) override;
  void setFPindicator() override;
  void setupPrimarySharpener() override;
  void enableContrast(bool on) override;
  void enableExposureButtons() override;
  void disableExposureButtons(bool showNA) override;
  void contrastChange(int step) override;
  void setWBSB(bool keepPanel) override;
  void setSystemProfileName() override;
  void manualWBCancel() override;
  void preloadDisplayProfiles() override;
  void makeDisplayProfiles(bool regenerate, int changedProfile, QProgressDialog* progress) override;
  void finishDisplayProfileSaves() override;
  const QByteArray& displayProfileData() const override;
  void writeFullXMP(unsigned flags) override;
  QByteArray profileFileData(const QString& path) const override;

  kmo_windows_service* copySettingsButtons_ = nullptr;
  std::unique_ptr<KMO_DisplayControlsHost> host_;
  std::unique_ptr<KMO_DisplayControls> controls_;
  std::unique_ptr<KMO_ZoomControl> zoom_;
  std::unique_ptr<KMO_WhiteBalanceCommands> whiteBalance_;
  std::unique_ptr<KMO_ExposureCommands> exposure_;
  std::unique_ptr<KMO_ChannelViews> channels_;
  std::unique_ptr<KMO_MarksCommands> marks_;
  std::unique_ptr<KMO_SharpeningCommands> sharpening_;
  std::unique_ptr<KMO_ColourProfiles> colour_;
  std::unique_ptr<KMO_DisplaySidecars> sidecars_;
  std::unique_ptr<KMO_AfterDisplayAnswers> afterDisplay_;
};
