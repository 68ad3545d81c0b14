#pragma once
// The culling commands: ratings, labels and reject marks, titles and
// descriptions, and orientation, written to XMP for the current file or for
// the checked files, with their undo; the bottom bar's rating and label
// buttons and the rating and label actions that show the current values;
// and the selection of the listed files by rating and label. The XMP work
// itself is done by KMO_Culling over the controller's culling host.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "services/kmo_culling_service.h"
#include "vocab/kmo_filelist.h"

class KMO_Context;
class KMO_IPTCEdit;
class KMO_OpeningRoad;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_WindowFilterHost;
class KMO_WindowStatsHost;
class KMO_XMPWConfig;
class folders_data_t;
class thumbnail_data_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;
class kmo_file_list_service;
class kmo_folders_service;
class kmo_image_service;
class KMO_WindowCulling;
class QProgressDialog;
class QWidget;
class kmo_display_service;
class kmo_file_ops_service;
struct KMO_Undo_record;
struct XMPData;

// What the culling commands ask of the window: the objects made in later
// construction steps (null until made), the feature set, the wait for the
// image-processing lock, holding off the folder refresh the program's own
// writes would cause, and the enabled states of the rating actions.
class KMO_CullingWindowPort {
 public:
  virtual ~KMO_CullingWindowPort() = default;
  virtual KMO_RawProcessor* rawProcessor() const = 0;
  virtual KMO_OpeningRoad* openingRoad() const = 0;
  virtual thumbnail_data_t* thumbnailData() const = 0;
  virtual folders_data_t* foldersData() const = 0;
  virtual KMO_WindowFilterHost* filterHost() const = 0;
  virtual KMO_WindowStatsHost* statsHost() const = 0;
  virtual quint32 featureSet() const = 0;
  virtual bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep,
                                 bool checkThumbQueue) = 0;
  virtual void suppressFolderRefresh() = 0;
  virtual void setActionEnabled(const QString& id, bool enabled) = 0;
};

// What the controller works through, made by the composition root; each
// object outlives the controller.
struct kmo_culling_parts_t {
  QWidget& window;  // the parent of the boxes, dialogs and editors
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  KMO_XMPWConfig& xmpConfig;
  // The shown file and the displayed list with its check marks.
  KMO_Context& context;
  KMO_CullingWindowPort& late;
};

class KMO_CullingController : public QObject, public kmo_culling_service {
  Q_OBJECT

 public:
  // Works through its parts; owned by `parts.window`.
  KMO_CullingController(const kmo_culling_parts_t& parts, kmo_image_service& images, kmo_folders_service& folders,
                        kmo_file_list_service& fileList);
  ~KMO_CullingController() override;

  // Connects the rating and label panel's signals to the commands; made
  // once the panels exist.
  void connectSignals();

  // The file operations (the batch targets, the undo stack) and the display
  // (the rating and label actions, the zoom display), which are made after
  // this controller and themselves reach it; the composition root hands
  // them over before any command runs.
  void connectServices(kmo_file_ops_service& fileOps, kmo_display_service& display);
  kmo_file_ops_service& fileOps() const { return *fileOps_; }
  kmo_display_service& display() const { return *display_; }

  // The culling host over the window and the XMP work it answers for; tests
  // replace its boxes.
  KMO_WindowCulling& cullingParts();

  // ---- XMP writes for one file and for the checked files ----
  bool xmpWritable() override;
  int setCFXMPData(const QString& path, XMPData& record, unsigned flags) override;
  bool checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed);
  bool getXMPData_uc(const QString& path, const QByteArray& embeddedPacket, XMPData& data,
                     unsigned mask) override;
  void patchOldExposure(XMPData& data);
  bool checkExistentFile(const QString& title, const QString& text, const QString& path, bool& warnAgain);
  void warnXMPWrite(const QString& path, bool& warnAgain);
  QProgressDialog* makeBatchProgressDialog2(const QString& label, int maximum, QWidget* parent);
  int currentRowInData();

  // ---- Ratings and labels of the current file and of the checked files ----
  bool writeRatingLabel(int rating, int label, int step);
  KMO_Undo_record rememberForUndo(bool isLabel);
  bool ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds, bool dropFromList,
                            const QStringList& paths);
  void checkRatingActions(int rating) override;
  void checkLabelActions(int label) override;
  void batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative, const QString& path);
  bool undoBatchLabelOrRating(const KMO_Undo_record& record) override;

  // ---- Titles and descriptions: one file in the editor, several files in
  // its batch form, and the undo ----
  void editIPTC(int focus, const QString& path);
  void batchEditIPTC(int count);
  void batchEditIPTCDispatcher(const kmo_filelist_t& files, const QString& path);
  int runIPTCEditor(KMO_IPTCEdit* dialog, int focus);
  void batchSetIPTC(const kmo_filelist_t& files, unsigned mask, const QString& title, const QString& description);
  bool undoBatchIPTC(const KMO_Undo_record& record) override;

  // ---- Orientation written to XMP: the main view with the current file,
  // one file, the checked files, and the undo of a batch ----
  bool rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld, bool noBatch);
  bool rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute);
  void batchRotate(const kmo_filelist_t& files, int step, const QString& path);
  bool undoBatchRotate(const KMO_Undo_record& record) override;

  // ---- The bottom bar's rating, reject and label buttons ----
  // The rating buttons show `rating` (-1 rejected, 0 none).
  void setBottomBarRatingButtons(int rating, bool force) override;
  // The reject button shows when "ShowXMPRejectButton" is on.
  void setBottomBarRejectButton() override;
  // The rating, reject and label buttons enabled or disabled, with `clear`
  // also unchecked.
  void bottomBarRatingLabelEnable(bool enable, bool clear) override;
  // The label indicator and label buttons.
  void setBottomBarLabel(int label, bool force) override;
  void setBottomLabelEditorColorAndTooltip() override;
  // Forgets the rating and label the bar and the XMP panel last showed, so
  // that the next show sets them anew.
  void clearXMPButtonsCache();
  void clearBottomBarShownValues();

 public slots:
  // The rating and label panel's and the bottom bar's values.
  void ratingChanged(int rating);
  void labelChanged(int label);
  void editIPTCTitle();
  void editIPTCDesc();
  void bottomBarRatingAction();
  void bottomBarLabelAction();

  // Commands of the action table.
  void rotateLeft();
  void rotateRight();
  void rotate180();
  void flipH();
  void flipV();
  void selectByRatingLabel();
  void batchRotateLeft();
  void batchRotateRight();
  void batchRotate180();
  void batchFlipH();
  void batchFlipV();
  void batchRatingReject();
  void batchRatingClear();
  void batchRating1();
  void batchRating2();
  void batchRating3();
  void batchRating4();
  void batchRating5();
  void batchRatingMinus();
  void batchRatingPlus();
  void batchLabelClear();
  void batchLabel1();
  void batchLabel2();
  void batchLabel3();
  void batchLabel4();
  void batchLabel5();
  void batchEditIPTCAction();
  void ratingMinus();
  void ratingPlus();
  void editIPTCKey();

 private:
  // The XMP panel's title (1) or description (2) request.
  void editIPTCFromPanel(int focus);
  // Whether a single-file command goes to the checked files.
  bool cullingAsBatch();

  const kmo_culling_parts_t w_;
  kmo_file_ops_service* fileOps_ = nullptr;
  kmo_display_service* display_ = nullptr;
  // Paging on after a rating or label, checking every listed file, the
  // list's filter and statistics.
  kmo_image_service& images_;
  kmo_folders_service& folders_;
  kmo_file_list_service& fileList_;
  std::unique_ptr<KMO_WindowCulling> parts_;
  // The boxes ticked in the last accepted batch title and description
  // edit: 1 title, 2 description.
  unsigned lastIPTCChoice_ = 0;
};
