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
#include <functional>

#include "folders/base/kmo_prefix_list.h"
#include "prefs/kmo_pref_binding.h"
#include "vocab/kmo_prefs.h"

class QAbstractButton;
struct kmo_slot_change_t;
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
  void setMachine(const KMO_PrefsMachine& m) {
    machine = m;
    applyMachineBounds();
  }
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
 public:
  // Performance (section 21).
  QSpinBox* sbRawCacheSize = nullptr;
  QSpinBox* sbJpegCacheSize = nullptr;
  QCheckBox* cbFlushCache = nullptr;
  QSpinBox* sbPrefetchDepth = nullptr;
  QSpinBox* sbParallelPrefetch = nullptr;
  QCheckBox* cbAutoExtend = nullptr;
  QSpinBox* sbAutoExtendTo = nullptr;
  QComboBox* comboPrefetchOnIdle = nullptr;
  QCheckBox* cbCountRawJpeg = nullptr;
  QSpinBox* sbMaxJPEGMpix = nullptr;
  QSpinBox* sbMaxRAWMpix = nullptr;
  QSpinBox* sbMaxPNGMpix = nullptr;
  QSpinBox* sbMaxPNGPreviewMpix = nullptr;
  QSpinBox* sbMaxTIFFMpix = nullptr;
  QSpinBox* sbMaxTIFFPreviewMpix = nullptr;
  QSpinBox* sbMaxHEICMpix = nullptr;
  QSpinBox* sbMaxHEICPreviewMpix = nullptr;
  QCheckBox* cbHighSpeedXTrans = nullptr;
  QCheckBox* cbPentax4Shot = nullptr;

  // Thumbnail cache (section 22).
  QCheckBox* cbHQThumbnails = nullptr;
  QCheckBox* cbThumbPrefetchBack = nullptr;
  QCheckBox* cbThumbAutoBright = nullptr;
  QCheckBox* cbRereadThumbs = nullptr;
  QComboBox* comboThumbDecoderPriority = nullptr;
  QSpinBox* sbThumbPrefetch = nullptr;
  QSpinBox* sbThumbThreads = nullptr;
  QSpinBox* sbThumbCacheSize = nullptr;
  QSpinBox* sbMetadataCacheSize = nullptr;
  QGroupBox* gbThumbDatabase = nullptr;
  QLineEdit* leThumbDatabasePath = nullptr;
  QPushButton* pbThumbDatabaseBrowse = nullptr;
  QSpinBox* sbThumbDatabaseSize = nullptr;
  QComboBox* comboThumbDBStoredSize = nullptr;
  QComboBox* comboThumbDBCompression = nullptr;
  QComboBox* comboThumbDBFiles = nullptr;
  QSpinBox* sbThumbDBMinProcTime = nullptr;

  // Slow media (section 23); the table view is prefixView.
  QCheckBox* cbRemovableMonitor = nullptr;
  QCheckBox* cbRemovablePrefetchLimit = nullptr;
  QSpinBox* sbRemovablePrefetch = nullptr;
  QCheckBox* cbRemovableMetaLimit = nullptr;
  QSpinBox* sbRemovableMeta = nullptr;
  QCheckBox* cbNetworkMonitor = nullptr;
  QCheckBox* cbNetworkPrefetchLimit = nullptr;
  QSpinBox* sbNetworkPrefetch = nullptr;
  QCheckBox* cbNetworkMetaLimit = nullptr;
  QSpinBox* sbNetworkMeta = nullptr;
  QGroupBox* gbVolumeSpecific = nullptr;
  QPushButton* pbAddPrefix = nullptr;
  // The drive type of a chosen folder; the main window answers it, and
  // without an answer the type is unknown (0).
  std::function<int(const QString& path)> volumeTypeOf;

  // External Editors (section 20): slot n at index n - 1.
  static constexpr int programSlots = 10;
  QLineEdit* extProgPath[programSlots] = {};
  QCheckBox* extProgBatch[programSlots] = {};
  QPushButton* extProgBrowse[programSlots] = {};
  QCheckBox* extProgCustomSwitch[programSlots] = {};
  QLabel* extProgCustomLabel[programSlots] = {};
  QLineEdit* extProgCustomName[programSlots] = {};
  QPushButton* pbAddSlot = nullptr;
  QPushButton* pbRescanApps = nullptr;
  QCheckBox* cbExtProgCheckStart = nullptr;
  // The rescan for known programs over the copy's slots: shows the found
  // programs, writes the chosen ones into the copy and returns the slot
  // changes. The main window supplies it; without it the rescan does nothing.
  std::function<QList<kmo_slot_change_t>(KMO_Prefs& copy)> rescanPrograms;
  // Shows the slot controls a rescan changed, as it changed them.
  void applyProgramSlotChanges(const QList<kmo_slot_change_t>& changes);
  // Shows "Add slot" exactly while the last slot is hidden.
  void updateAddSlotButton();

  // Other (section 24), besides the reduced-folders box, its note and the
  // refresh box above.
  QGroupBox* gbWriteRPPS = nullptr;
  QCheckBox* cbForceRPPS = nullptr;
  QCheckBox* cbRPPSG2Suppress = nullptr;
  QLineEdit* leRPPSTemplate = nullptr;
  QPushButton* pbRPPSBrowse = nullptr;
  QPushButton* pbRPPSClear = nullptr;
  QComboBox* comboUpdatesCheck = nullptr;
  QComboBox* comboDebugLog = nullptr;
  QComboBox* comboDebugLogFile = nullptr;
  QCheckBox* cbDebugLogSync = nullptr;
  QCheckBox* cbGlobalFoldersCheck = nullptr;
  QCheckBox* cbAnalyzeContent = nullptr;

 public slots:
  void cacheSizeChanged();
  void prefetchDepthChanged();
  void parallelPrefetchChanged();
  void autoIncreaseParallelChanged();
  void prefetchParallelGenericExtendToChanged();
  void MaxPNGMpix_changed();
  void MaxPNGPreviewMpix_changed();
  void MaxTIFFMpix_changed();
  void MaxTIFFPreviewMpix_changed();
  void MaxHEICMpix_changed();
  void MaxHEICPreviewMpix_changed();
  void ThumbnailPrefetchThreadsChanged();
  void thumbDBStoreSelector();
  void selectThumbnmailDatabaseFolder();
  void limitPrefetchParallelRemovableChanged();
  void limitMetadataRemovableChanged();
  void limitPrefetchParallelNetworkChanged();
  void limitMetadataNetworkChanged();
  void selectFolderForSpecial();
  void programSelectionClicked();
  void enableProgramCustomNameClicked();
  void addExternalProgLine();
  void RescanAppsPressed();
  void RPPSTemplateSelectorPressed();
  void RPPSTemplateClearPressed();
  void DebugLogEnabled();

 private:
  // The bounds the machine's memory and threads set on the Performance,
  // Thumbnail cache and Slow media boxes.
  void applyMachineBounds();
  void buildPerformancePage();
  void buildThumbnailCachePage();
  void buildSlowMediaPage();
  QVector<KMO_PrefBinding> performanceRows();
  // The effective parallel prefetch: the extended count when ticked.
  int effectiveParallelPrefetch() const;
  // One limit slot: enables the value box while ticked and writes the map.
  void limitChanged(const QCheckBox* box, QSpinBox* value, int mapKey);
  // Shows the custom name or "Set custom name" of slot i by its switch.
  void showProgramCustomName(int i);
  void setProgramSlotHidden(int i, bool hidden);

  // ---- File Handling, File operations and Removable media pages ----
 public:
  // File Handling (section 0): program start-up.
  QComboBox* comboStartupOptions = nullptr;
  QLabel* labelStartupFolder = nullptr;
  QLineEdit* leStartupFolder = nullptr;
  QPushButton* pbStartupFolder = nullptr;
  QCheckBox* cbDisableSlowStartupMedia = nullptr;
  QCheckBox* cbResetFoldersFiltering = nullptr;
  // File browsing.
  QCheckBox* cbWarnBrokenRaws = nullptr;
  QCheckBox* cbEmptyFolders = nullptr;
  QDoubleSpinBox* dsbDirectoryRefreshPeriod = nullptr;
  QLineEdit* leAdditionalRawExts = nullptr;
  QLineEdit* leExcludeExtFromBrowsing = nullptr;
  QComboBox* comboOpenFolderOptions = nullptr;
  QLabel* labelOpenFolderFolder = nullptr;
  QLineEdit* leOpenFolderFolder = nullptr;
  QPushButton* pbOpenFolderFolder = nullptr;
  // Sorting and filtering; the restore box is never shown but still edited.
  QCheckBox* cbLazyMetadataRead = nullptr;
  QCheckBox* cbAutoscrollWhileFiltering = nullptr;
  QCheckBox* cbIgnoreDashesOnFileSort = nullptr;
  QCheckBox* cbRecallFolderFilteringSettings = nullptr;
  QCheckBox* cbResetFilteringOnChange = nullptr;
  QCheckBox* cbResetFilteringOnSelectionLoad = nullptr;

  // File operations (section 1).
  QCheckBox* cbUseGlobalTrashFolder = nullptr;
  QLineEdit* leLocalTrashFolderName = nullptr;
  QLineEdit* leGlobalTrashFolderName = nullptr;
  QPushButton* pbGlobalTrashFolder = nullptr;
  QComboBox* comboWarnOnDelete = nullptr;
  QComboBox* comboWarnMoveSameFolder = nullptr;
  QComboBox* comboSummaryFileOperations = nullptr;
  QComboBox* comboDropToFoldersMode = nullptr;
  QCheckBox* cbUseSelectedSubfolder = nullptr;
  QLineEdit* leSelectedSubfolderName = nullptr;
  QCheckBox* cbVerifyFileCopy = nullptr;
  QCheckBox* cbShowDetailedRejected = nullptr;
  QCheckBox* cbRememberDropTargets = nullptr;
  QCheckBox* cbEnableQuickSubfolderOps = nullptr;
  QCheckBox* cbRememberSubfoldersAsTargets = nullptr;
  QCheckBox* cbRememberSubfoldersAsVisited = nullptr;
  QCheckBox* cbCleanupFolderLists = nullptr;
  QCheckBox* cbKeepRenameSequence = nullptr;
  QCheckBox* cbAllowMoveLockedFiles = nullptr;
  QComboBox* comboCopyMoveSelectorStart = nullptr;
  QLabel* labelCopyMoveFixedFolder = nullptr;
  QLineEdit* leCopyMoveFixedFolder = nullptr;
  QPushButton* pbCopyMoveFixedFolder = nullptr;
  QLineEdit* leAdditionalCopyMoveExts = nullptr;
  QCheckBox* cbUndoClearOnFolderChange = nullptr;
  QSpinBox* sbUndoDepth = nullptr;

  // Removable media (section 2).
  QComboBox* comboRemovableMediaOptions = nullptr;
  QLabel* labelRemovableMediaFolder = nullptr;
  QLineEdit* leRemovableMediaFolder = nullptr;
  QCheckBox* cbRemovableMediaWarn = nullptr;

  // OK's check of the two subfolder names the file operations join to the
  // working folder: a name in use must name one direct subfolder. A refused
  // name is shown on its page with a warning; false then.
  bool folderNamesAcceptable();

 public slots:
  void StartupOptionsChanged();
  void OpenFolderOptionsChanged();
  void CopyMoveFolderOptionsChanged();
  void RemovableMediaOptionsChanged();
  void DropFoldersModeChanged();
  void StartupSelectorPressed();
  void FolderFolderSelectorPressed();
  void CopyMoveFolderSelectorPressed();
  void selectGlobalFolder();
  void hideFolderSelectors();
  void enableSelectedFolder();
  void EnableSubfoldersChanged();
  void RecallFolderFilteringSettingsCalled(bool);
  void ResetFilteringOnFolderChangeCalled(bool);

 private:
  void buildStartupGroup(QGridLayout* pageGrid);
  void buildBrowsingGroup(QGridLayout* pageGrid);
  void buildFilteringGroup(QGridLayout* pageGrid);
  void buildRemovableMediaPage();
  // Asks for a folder starting in the working folder; a chosen one
  // replaces the edit's text, shown with native separators.
  void chooseFolderInto(QLineEdit* edit, const QString& title);

  // ---- Special browse modes and File formats pages ----
 public:
  // Special browse modes (section 4): subfolder browsing, the hot folder and
  // fixed file lists.
  QLineEdit* leFileListExtensions = nullptr;
  QComboBox* comboSubFolderFullPathSort = nullptr;
  QLabel* labelSubFolderDrop = nullptr;
  QComboBox* comboSubFolderDropBehaviour = nullptr;
  QCheckBox* cbRememberVisitedSubfolders = nullptr;
  QCheckBox* cbWarnDuplicatedSubfolders = nullptr;
  QCheckBox* cbSubFolderFileLimitMode = nullptr;
  QSpinBox* sbSubFolderFileLimitCount = nullptr;
  QCheckBox* cbSubFolderFolderLimitMode = nullptr;
  QSpinBox* sbSubFolderFolderLimitCount = nullptr;
  QLabel* labelHotFolderDrop = nullptr;
  QComboBox* comboHotFolderDropBehaviour = nullptr;
  QComboBox* comboHotFolderJoinFilesMode = nullptr;
  QCheckBox* cbHotFolderForcedRefresh = nullptr;
  QDoubleSpinBox* dsbHotFolderRefreshPeriod = nullptr;
  QComboBox* comboHotFolderSortOrder = nullptr;
  QCheckBox* cbHotFolderCheckMetadata = nullptr;
  QCheckBox* cbFixedFilelistSortMode = nullptr;

  // File formats (section 3): the non-RAW files shown, RAW+JPEG and
  // RAW+HEIC pairs, decode priorities and the image shown first.
  QCheckBox* cbPNGSupport = nullptr;
  QCheckBox* cbTIFFSupport = nullptr;
  QLabel* labelTIFFSupportMode = nullptr;
  QComboBox* comboTIFFSupportMode = nullptr;
  QGroupBox* gbJoinRawAndJpeg = nullptr;
  QCheckBox* cbDisableIntJpegIfExtJpeg = nullptr;
  QCheckBox* cbAnalyzeExternalJpegOrientation = nullptr;
  QComboBox* comboUseExternalJPEGAsThumbnail = nullptr;
  QGroupBox* gbHEICSupport = nullptr;
  QLineEdit* leHEICExtensions = nullptr;
  QCheckBox* cbHEICJoinRAW = nullptr;
  QCheckBox* cbHEICPreferThumbnails = nullptr;
  QComboBox* comboAloneJpegOpenMode = nullptr;
  QComboBox* comboInternalJpegOpenMode = nullptr;
  QComboBox* comboExternalJpegOpenMode = nullptr;
  QComboBox* comboAlonePNGOpenMode = nullptr;
  QComboBox* comboAloneTIFFOpenMode = nullptr;
  QComboBox* comboHEICAloneOpenMode = nullptr;
  QComboBox* comboHEICExternalOpenMode = nullptr;
  QComboBox* comboDefaultFileView = nullptr;

 public slots:
  void subfolder_file_limit_enabler();
  void subfolder_folder_limit_enabler();
  void TIFFSupportChanged();
  void HEICJoinKeyActivator();
  void defaultFileViewChanger();

 private:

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

 public:
  // Interface page (section 8), besides the preview controls above.
  QComboBox* comboRaiseWindowOnDrop = nullptr;
  QSpinBox* sbWheelDelta = nullptr;
  QCheckBox* cbInterfaceScaleEnable = nullptr;
  QComboBox* comboInterfaceScaleMode = nullptr;
  QSpinBox* sbInterfaceScaleValue = nullptr;
  QLabel* scalingRestartNote = nullptr;  // shown once the user changes scaling
  QCheckBox* cbCombineNextPrevKeypresses = nullptr;
  QCheckBox* cbUseScrollbarsInSingleView = nullptr;
  QCheckBox* cbRestoreViewSettings = nullptr;
  QCheckBox* cbUseBuiltinFoldersIcons = nullptr;
  QCheckBox* cbOpenFoldersIfNoFilePassed = nullptr;
  QCheckBox* cbDisableSplashScreen = nullptr;
  QPushButton* bottomBarEditorButton = nullptr;
  // Panels page (section 9).
  QCheckBox* cbHideStatusBarWithWindows = nullptr;
  QCheckBox* cbNoTransparencyOutsideWindows = nullptr;
  QCheckBox* cbDimPanelsOnSwitchingFiles = nullptr;
  QCheckBox* cbRestoreHiddenPanelsState = nullptr;
  QComboBox* comboDoNotHideOutsideWindows = nullptr;
  QComboBox* comboFilmstripCenterEdgeItems = nullptr;

  // Zoom page (section 10).
  QComboBox* comboImageZoomNextFile = nullptr;
  QComboBox* comboZoomAndDragValue = nullptr;
  QSpinBox* sbZoomAndDragCustom = nullptr;
  QComboBox* comboZoomAndPanValue = nullptr;
  QSpinBox* sbZoomAndPanCustom = nullptr;
  QComboBox* comboToggleZoomValue = nullptr;
  QSpinBox* sbToggleZoomCustom = nullptr;
  QComboBox* comboZoomStep = nullptr;
  QSpinBox* sbManualZoomMin = nullptr;
  QSpinBox* sbManualZoomMax = nullptr;
  QCheckBox* cbManualZoomMinAuto = nullptr;
  QCheckBox* cbZoomAndPanWithinVisibleArea = nullptr;
  QCheckBox* cbZoomAroundMouseCursor = nullptr;
  QCheckBox* cbZoomAnchorIfMouseInWindow = nullptr;
  QCheckBox* cbZoomFitAbove100Pct = nullptr;
  QCheckBox* cbZoomLogicalPixels = nullptr;
  // Grid view page (section 11), with comboGridViewFont above.
  QCheckBox* cbStartInGridMode = nullptr;
  QCheckBox* cbRememberGridMode = nullptr;
  QCheckBox* cbGridFolderBrowse = nullptr;
  QCheckBox* cbGridHideFloatingPanels = nullptr;
  QCheckBox* cbGridScrollOnResize = nullptr;
  QCheckBox* cbGridCleanImageOnSwitch = nullptr;
  QCheckBox* cbThumbnailDragEnabled = nullptr;
  QCheckBox* cbReturnToGridViaDoubleClick = nullptr;
  QComboBox* comboGridHideFilmstripPanel = nullptr;
  QComboBox* comboGridRawHandling = nullptr;
  // Selection page (section 12).
  QGroupBox* gbOwnSelectionMode = nullptr;
  QLabel* labelSingleFileBatchMode = nullptr;
  QComboBox* comboSingleFileBatchMode = nullptr;
  QComboBox* comboShiftClickRangeStart = nullptr;
  QComboBox* comboShiftClickExpand = nullptr;
  QCheckBox* cbSingleFileKeysAsBatch = nullptr;
  QCheckBox* cbSelectionLoadRelativePaths = nullptr;
  QCheckBox* cbSelectionSaveAssociatedFiles = nullptr;
  QCheckBox* cbSelectAndMoveChangeLastFile = nullptr;
  // Multi-window mode page (section 13).
  QComboBox* comboMultiWindowZoomNearestWindow = nullptr;
  QComboBox* comboZoomMultiwindowEqualize = nullptr;
  QComboBox* comboMultiWindowZoomLockStateInitial = nullptr;
  QComboBox* comboMultiWindowOnOpenFile = nullptr;
  QComboBox* comboMultiWindowRefreshMode = nullptr;
  QComboBox* comboMultiWindowOrder = nullptr;
  QComboBox* comboMultiWindowOnSleep = nullptr;
  QCheckBox* cbMultiWindowOnFolderChange = nullptr;
  QCheckBox* cbMultiWindowOnGridMode = nullptr;
  QCheckBox* cbMultiWindowClearOnClose = nullptr;

 public slots:
  void manualScaleEnablerSlot();
  void manualScaleEnablerNotSlot();
  void runBottombarEditor();
  void zoom_drag_custom_enabler();
  void zoom_pan_custom_enabler();
  void toggle_zoom_custom_enabler();
  void MinZoomRangeEnabler();
  void ZoomAroundMouseCursor_Changed();
  void startInGridActivator();
  void rememberGridStateActivator();
  void singleKeyBatchModeChanger();

 private:
  void buildInterfacePage();
  void buildPanelsPage();
  void buildZoomPage();
  void buildGridViewPage();
  void buildSelectionPage();
  void buildMultiWindowPage();
};
