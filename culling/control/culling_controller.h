#pragma once
// The culling commands: ratings, labels and reject marks, titles and
// descriptions, and orientation, written to XMP for the current file or for
// the checked files, with their undo; the bottom bar's rating and label
// buttons and the rating and label actions that show the current values;
// and the selection of the listed files by rating and label. The controller
// holds one object for each of these concerns, each answering its rows of
// the action table, over the window's host of the XMP work that KMO_Culling
// does; it answers the other features through its port.
#include <QObject>
#include <QString>

#include <memory>

#include "culling/control/bottom_bar_ratings.h"
#include "culling/control/culling_parts.h"
#include "culling/control/iptc_commands.h"
#include "culling/control/orientation_commands.h"
#include "culling/control/rating_commands.h"
#include "culling/control/selection_commands.h"
#include "services/kmo_culling_service.h"

class KMO_WindowCulling;
class kmo_file_list_service;
class kmo_folders_service;
class kmo_image_service;

class KMO_CullingController : public QObject, public kmo_culling_service {
  Q_OBJECT

 public:
  // Works through its parts; owned by `parts.window`. `images` pages on
  // after a rating or label; `folders` checks every listed file and
  // `fileList` holds the list's filter and statistics.
  KMO_CullingController(const kmo_culling_parts_t& parts, kmo_image_service& images,
                        kmo_folders_service& folders, kmo_file_list_service& fileList);
  ~KMO_CullingController() override;

  // Connects the rating and label panel's signals to the commands; made
  // once the panels exist.
  void connectSignals();
  // The file operations (the batch targets, the undo stack) and the display
  // (the rating and label actions, the zoom display), which are made after
  // this controller and themselves reach it; the composition root hands
  // them over before any command runs.
  void connectServices(kmo_file_ops_service& fileOps, kmo_display_service& display);
  kmo_file_ops_service& fileOps() const { return *services_.fileOps; }
  kmo_display_service& display() const { return *services_.display; }

  // The culling host over the window and the XMP work it answers for; tests
  // replace its boxes.
  KMO_WindowCulling& cullingParts();
  // Ratings and labels; orientation; titles and descriptions; the bottom
  // bar's rating and label buttons; the selection by rating and label.
  KMO_RatingCommands& ratings() { return ratings_; }
  KMO_OrientationCommands& orientation() { return orientation_; }
  KMO_IPTCCommands& iptc() { return iptc_; }
  KMO_BottomBarRatings& bottomBar() { return bottomBar_; }
  KMO_SelectionCommands& selection() { return selection_; }

  // ---- XMP writes for one file ----
  bool checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed);
  void patchOldExposure(XMPData& data);
  bool checkExistentFile(const QString& title, const QString& text, const QString& path, bool& warnAgain);
  void warnXMPWrite(const QString& path, bool& warnAgain);

 private:
  // ---- kmo_culling_service ----
  bool xmpWritable() override;
  void checkRatingActions(int rating) override;
  void checkLabelActions(int label) override;
  void setBottomBarRatingButtons(int rating, bool force) override;
  void setBottomBarLabel(int label, bool force) override;
  void bottomBarRatingLabelEnable(bool enable, bool clear) override;
  int setCFXMPData(const QString& path, XMPData& record, unsigned flags) override;
  bool undoBatchLabelOrRating(const KMO_Undo_record& record) override;
  bool undoBatchRotate(const KMO_Undo_record& record) override;
  bool undoBatchIPTC(const KMO_Undo_record& record) override;
  bool getXMPData_uc(const QString& path, const QByteArray& embeddedPacket, XMPData& data,
                     unsigned mask) override;
  void setBottomBarRejectButton() override;
  void setBottomLabelEditorColorAndTooltip() override;

  const kmo_culling_parts_t w_;
  kmo_culling_services_t services_;
  std::unique_ptr<KMO_WindowCulling> parts_;
  KMO_RatingCommands ratings_;
  KMO_OrientationCommands orientation_;
  KMO_IPTCCommands iptc_;
  KMO_BottomBarRatings bottomBar_;
  KMO_SelectionCommands selection_;
};
