#pragma once
// The modal preferences dialog: a list of sections on the left, one page per
// section on the right (the page stack and the section list are indexed
// alike), Restore Defaults, Cancel and OK below. It edits its own copy of
// the preferences; changes of the interface controls are announced at once
// through interfaceChanged.
//
// Pages: each section's page is filled by a builder (Constructor_*) that
// finds its grid layout with pageLayouts.at(section), keeps pointers to its
// controls as members and hands its table of bindings to bind(). The
// builders run once, in a fixed order, from the constructor; the table's
// order is the order in which initControls loads the controls.
#include <QDialog>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "app/base/kmo_prefs.h"
#include "folders/base/kmo_prefix_list.h"
#include "prefs/kmo_pref_binding.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QWidget;

// The facts of the machine that the machine-dependent defaults come from;
// the real machine unless a caller injects others.
struct KMO_PrefsMachine {
  qint64 memoryMiB = 0;
  int idealThreads = 1;
  int physCores = 1;
  int logCores = 1;
  bool avx = false;    // the processor has AVX and the system saves its registers
  bool sse41 = false;
  bool f16c = false;   // half-float conversion usable (with SSE4.1 and AVX)

  static KMO_PrefsMachine host();
};

class KMO_Prefs_Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_Prefs_Dialog(QWidget* parent);
  ~KMO_Prefs_Dialog() override;
  void showEvent(QShowEvent* event) override;
  // Loads the controls from the copy and runs the modal loop; 1 after OK.
  int exec() override;

  // The section titles, in section order.
  static const QStringList sections;
  // Sections the callers open by number.
  static constexpr int interfaceSection = 8;
  static constexpr int externalEditorsSection = 20;
  static constexpr int otherSection = 24;

  // What the graphics can do, as the main window learns it once the
  // graphics have started: the display shaders' capability bits, whether
  // on-screen sharpening is possible (framebuffer objects) and the
  // renderer's description.
  void setGraphicsCaps(int caps, bool sharpening, const QString& renderer);
  int graphicsCaps() const { return shaderCaps; }
  bool sharpeningSupported() const { return sharpening; }
  QString rendererName() const { return renderer; }
  // The main window's graphics-mode integer, forwarded at each opening.
  int graphicsMode = 0;
  // Memory, threads and processor features for the machine-dependent
  // defaults (Restore Defaults and the pages' limits).
  void setMachine(const KMO_PrefsMachine& m) { machine = m; }
  const KMO_PrefsMachine& machineFacts() const { return machine; }

  // Preferences copy to controls, controls to copy, and the built-in
  // defaults (keeping the fixed set of kept keys) loaded into the controls.
  void initControls();
  void controls2data();
  void defaults();
  // Appends a page's rows to the loading sequence.
  void bind(const QVector<KMO_PrefBinding>& rows) { bindings.add(rows); }
  const KMO_PrefBindingTable& bindingTable() const { return bindings; }
  // The integer keys Restore Defaults keeps besides the rows flagged so.
  static const QStringList keptOnResetKeys;

  // The warning for writing XMP into image files; the button pressed.
  int JPEGWarnMesssage();

  KMO_Prefix_list prefixList;  // per-volume settings, filled by the caller
  QTableView* prefixView = nullptr;  // the Slow media page's view of it
  QStackedWidget* pageStack;
  QListWidget* sectionList;
  QList<QWidget*> pages;
  QList<QGridLayout*> pageLayouts;
  QDialogButtonBox* buttonBox;
  KMO_Prefs prefs;  // the dialog's own copy
  QFontMetrics defaultMetrics;
  int defaultPointSize;

  // ---- Interface page (section 8): the nine interface values and the font sizes ----
  QComboBox* comboBottomBarFont = nullptr;
  QSlider* sliderBackgroundTone = nullptr;
  QLabel* backgroundSwatch = nullptr;
  QSlider* sliderSelectedContrast = nullptr;
  QComboBox* comboSelectedFilesColor = nullptr;
  QComboBox* comboActiveItemBorder = nullptr;
  QComboBox* comboDialogsFont = nullptr;
  QComboBox* comboMenusFont = nullptr;
  QPushButton* sampleMenuButton = nullptr;
  QMenu* sampleMenu = nullptr;
  QComboBox* comboInterfaceColor = nullptr;  // Panels page (section 9)
  QComboBox* comboSideBarFont = nullptr;
  QComboBox* comboFilmStripFont = nullptr;
  QComboBox* comboGridViewFont = nullptr;   // Grid view page (section 11)

  // ---- Other page (section 24) ----
  // "Use reduced Folders panel functions": object name
  // "SimpleFoldersHandling"; the main window sets its dynamic property
  // "startvalue" to the value the program started with.
  QCheckBox* simpleFoldersBox = nullptr;
  QLabel* restartNote = nullptr;
  QCheckBox* foldersAutoRefreshBox = nullptr;

  // ---- Pages: image display, colour management, GPU processing ----
 public:
  // Image Display (sections 14 to 17).
  QComboBox* comboToneCurveType = nullptr;
  QComboBox* comboToneCurveNextFile = nullptr;
  QCheckBox* cbLinearModeExposureReset = nullptr;
  QDoubleSpinBox* dsbBoostShadows = nullptr;
  QDoubleSpinBox* dsbBoostHighlights = nullptr;
  QCheckBox* cbHighlightsDarken = nullptr;
  QDoubleSpinBox* dsbHighlightsDarken = nullptr;
  QCheckBox* cbUniWB = nullptr;
  QCheckBox* cbDefaultsWB = nullptr;
  QComboBox* comboDefaultsWB = nullptr;
  QCheckBox* cbDefaultsExposure = nullptr;
  QComboBox* comboDefaultsExposure = nullptr;
  QCheckBox* cbDefaultsContrast = nullptr;
  QComboBox* comboDefaultsContrast = nullptr;
  QCheckBox* cbUseDNGColorMatrix = nullptr;
  QCheckBox* cbUseDigiBackColorMatrix = nullptr;
  QCheckBox* cbUseOtherColorMatrix = nullptr;
  QComboBox* comboCameraCrop = nullptr;
  QComboBox* comboForceBayerBW = nullptr;
  QComboBox* comboDNGOpcodes = nullptr;
  QCheckBox* cbDNGEnhancedImage = nullptr;
  QCheckBox* cbUseAdobeBLE = nullptr;
  QCheckBox* cbAdobeBLEOverride = nullptr;
  QDoubleSpinBox* dsbAdobeBLEOverride = nullptr;
  QCheckBox* cbUseCameraDataLimit = nullptr;
  QComboBox* comboExpCorrFileOpen = nullptr;
  QRadioButton* rbAEFixed = nullptr;
  QRadioButton* rbAEETTR = nullptr;
  QDoubleSpinBox* dsbAEFixedShift = nullptr;
  QDoubleSpinBox* dsbAESensitivity = nullptr;
  QComboBox* comboETTRLimit = nullptr;
  QSpinBox* sbAEMaxISO = nullptr;
  QDoubleSpinBox* dsbAEMaxShift = nullptr;
  QComboBox* comboExpStepSmall = nullptr;
  QComboBox* comboExpStepBig = nullptr;
  QCheckBox* cbExposureShiftsOE = nullptr;
  QDoubleSpinBox* dsbOeUeOpacity = nullptr;
  QCheckBox* cbOEUseLinearityLimit = nullptr;
  QDoubleSpinBox* dsbUELevel = nullptr;
  QCheckBox* cbDynamicUE = nullptr;
  QDoubleSpinBox* dsbUELevel200 = nullptr;
  QDoubleSpinBox* dsbUELevel1600 = nullptr;
  QDoubleSpinBox* dsbUELevelHigh = nullptr;
  QComboBox* comboWBSamplerSize = nullptr;
  QComboBox* comboWBNextFile = nullptr;
  QComboBox* comboWBNextCamera = nullptr;
  QComboBox* comboWBShowMode = nullptr;
  QComboBox* comboWBEditMode = nullptr;
  QCheckBox* cbKeepSampledWB = nullptr;
  QCheckBox* cbReadWBTable = nullptr;
  QLabel* sharpeningNotice = nullptr;  // shown when the graphics cannot sharpen
  QGroupBox* gbSharpening = nullptr;
  QComboBox* comboUSMMode = nullptr;
  QDoubleSpinBox* dsbUSMRadius = nullptr;
  QSpinBox* sbUSMAmount = nullptr;
  QCheckBox* cbUSM2Enable = nullptr;
  QDoubleSpinBox* dsbUSM2Radius = nullptr;
  QSpinBox* sbUSM2Amount = nullptr;
  QCheckBox* cbSharpenRawOnly = nullptr;
  // The overlay-grid boxes (property "index" a bit of "OverlayGridBitMask")
  // and the custom-size boxes (properties "index" and "range").
  QList<QCheckBox*> indexedBitBoxes;
  QList<QSpinBox*> indexedByteSpins;
  // Controls of the XMP page that the rendering choices steer; null while
  // that page has none.
  QComboBox* xmpProcessVersionCombo = nullptr;
  QCheckBox* xmpWriteLinearCurveBox = nullptr;
  QCheckBox* xmpMatchBrightnessBox = nullptr;

  // Color Management (section 18).
  QLabel* cmMessage = nullptr;
  QGroupBox* gbColorManagement = nullptr;
  QCheckBox* cbCMDefaultProfile = nullptr;
  QLabel* cmDisplayProfileLabel = nullptr;  // the display profile's description
  QLineEdit* leCMProfilePath = nullptr;
  QPushButton* pbCMProfileBrowse = nullptr;
  QComboBox* comboRAWInternalProfile = nullptr;
  QComboBox* comboUntaggedProfile = nullptr;
  QCheckBox* cbCMWarnDisplay = nullptr;
  QCheckBox* cbCMWarnEmbedded = nullptr;
  QComboBox* comboThumbnailProfile = nullptr;

  // GPU Processing (section 19).
  QComboBox* comboResampleMode = nullptr;
  QComboBox* comboDownsampleMode = nullptr;
  QComboBox* comboGpuMemoryUsage = nullptr;
  QSpinBox* sbResampleAdvancedLimit = nullptr;
  QCheckBox* cbFPEdges = nullptr;
  QComboBox* comboFPEdgeColor = nullptr;
  QCheckBox* cbFPDetails = nullptr;
  QComboBox* comboFPDetailColor = nullptr;
  QCheckBox* cbFPBoth = nullptr;
  QDoubleSpinBox* dsbFocusPeakOpacity = nullptr;
  QComboBox* comboWindowRefresh = nullptr;
  QLabel* labelParallelUpload = nullptr;
  QComboBox* comboParallelUpload = nullptr;
  QLabel* labelGPUProcessing = nullptr;
  QComboBox* comboGPUProcessing = nullptr;
  QCheckBox* cbGPUHalfBayer = nullptr;
  QCheckBox* cbSaveCompiledShaders = nullptr;
  QCheckBox* cbSyncUpload = nullptr;
  QCheckBox* cbExitOnSleep = nullptr;
  QCheckBox* cbGPUCompatibilityOverride = nullptr;
  // Shows only the GPU controls the context can serve: the compiled-program
  // cache with program binaries, parallel upload on desktop OpenGL, raw
  // processing on the GPU and its demosaic with float textures.
  void setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures);
  // Whether the graphics are known to be unsuitable; tests put their own
  // answer here (given the renderer description), else the device and
  // model lists decide.
  std::function<bool(const QString&)> unsuitableGraphicsCheck;
  bool unsuitableGraphics() const;

 public slots:
  void contrastTypeActivator();
  void defaultsControlsEnabler();
  void enableWriteLinearBlock();
  void adobeManualBleEnabler();
  void AEControlsEnabler();
  void UEModeEnabler();
  void gridOverlayControlsActivator();
  void defaultProfileChecked();
  void profileSelectorClicked();
  void GPUProcessingChanged();

 private:
  void buildRenderPage();
  void buildExposurePage();
  void buildWhiteBalancePage();
  void buildSharpeningPage();

 public:
  // ---- end of pages: image display, colour management, GPU processing ----

 signals:
  void interfaceChanged(QList<int> values);

 public slots:
  void buttonBoxClicked(QAbstractButton* button);
  void interfaceChangedSlot();
  void changeDialogFontSize();
  void runMenuSample();
  void bgChanged();
  void SimpleFoldersHandlingMessageEnabler();

  // Enablers the frame runs after construction and the opening calls.
  void bicubicSelected();
  void gpuMemoryChanged();
  void jpegKeyActivator();
  void hideFolderSelectors_ex(bool atConstruction);
  void enableEmptyLines();
  void adjustGPUCompatibilitySettings();
  void applyShaderCaps();

 private:
  // Page builders, in the order the constructor calls them.
  void Constructor_filehandling();
  void Constructor_copymove();
  void Constructor_subfolders();
  void Constructor_rawplusjpeg();
  void Constructor_xmp();
  void Constructor_interface1();
  void Constructor_interface2();
  void Constructor_render();
  void Constructor_cm();
  void Constructor_gpu();
  void Constructor_extprog();
  void Constructor_perf();
  void Constructor_other();

  void buildSections();
  void connectInterfaceControls(bool on);
  QString dialogStyleFor(int fontIndex) const;
  int sectionListWidth() const;

  KMO_PrefBindingTable bindings;
  QList<QMetaObject::Connection> interfaceConnections;
  KMO_PrefsMachine machine;
  int shaderCaps = 0;
  bool sharpening = true;
  QString renderer;

  // ---- Performance, Thumbnail cache, Slow media, External Editors and Other pages ----

  // ---- File Handling, File operations and Removable media pages ----

  // ---- Special browse modes and File formats pages ----

  // ---- XMP, Ratings & labels and Exposure, Contrast, WB pages ----
  // The "Exposure, Contrast, WB" page's process version, linear-curve and
  // brightness-match controls are the members the image display page
  // steers (xmpProcessVersionCombo, xmpWriteLinearCurveBox,
  // xmpMatchBrightnessBox).
 public:
  static constexpr int xmpSection = 5;
  static constexpr int ratingsLabelsSection = 6;
  static constexpr int xmpExposureSection = 7;
  // XMP (section 5).
  QGroupBox* gbUseXMP = nullptr;
  QCheckBox* cbXMPReadonly = nullptr;
  QCheckBox* cbXMPTIFFEnable = nullptr;
  QCheckBox* cbXMPPNGEnable = nullptr;
  QCheckBox* cbXMPHEICEnable = nullptr;
  QCheckBox* cbDisplayXMPErrors = nullptr;
  QCheckBox* cbCheckOtherXMPBeforeWrite = nullptr;
  QCheckBox* cbDisableBatchXMPIfSameName = nullptr;
  QCheckBox* cbForceXMPCreate = nullptr;
  QCheckBox* cbFixWrongXMPDates = nullptr;
  QCheckBox* cbWriteXMPToJPEGs = nullptr;
  // The three options of writing into JPEG files, shown only while it is on.
  QCheckBox* cbWriteXMPToJPEGFallbackToSidecar = nullptr;
  QCheckBox* cbRecoverJPEGXMPFileDate = nullptr;
  QCheckBox* cbWriteXMPToRAWPlusJPEG = nullptr;
  QComboBox* comboXMPNamingScheme = nullptr;
  QComboBox* comboXMPSource = nullptr;
  QComboBox* comboGPSDataSource = nullptr;
  // Ratings & labels (section 6).
  QComboBox* comboXmpLabelStyle = nullptr;
  QList<QLineEdit*> xmpCustomLabelEdits;  // labels 1 to 5
  QCheckBox* cbShowXMPRejectButton = nullptr;
  QCheckBox* cbXmpUseCustomNoLabel = nullptr;
  QLineEdit* leXmpNoLabelText = nullptr;  // "XmpCustomLabel0"
  QCheckBox* cbWritePhotoshopUrgency = nullptr;
  QComboBox* comboXMPRatingLabelVisualFeedback = nullptr;
  // Exposure, Contrast, WB (section 7).
  QGroupBox* gbUseAdobeXMPExposureWB = nullptr;
  QCheckBox* cbAdobeXMPContrast = nullptr;
  QComboBox* comboXMPProcessingDataSource = nullptr;

 public slots:
  void WriteXMPToJPEGs_Activator();
  void WriteXMPToJPEGs_Enabler();
  void xmpPagesEnabler();
  void customLabelActivator();
  void useCustomLabelActivator();
  void adobeContrastActivator();

 private:
  void buildXmpPage();
  void buildRatingsLabelsPage();
  void buildXmpExposurePage();


  // ---- Interface, Panels, Zoom, Grid view, Selection and Multi-window mode pages ----
};
