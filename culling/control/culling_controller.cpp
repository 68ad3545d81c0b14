// The culling controller: its making, the panel's signals it connects, the
// XMP writes of one file, and its port answered by its parts.
#include "culling/control/culling_controller.h"

#include <QDir>
#include <QFileInfo>

#include "culling/control/window_culling.h"
#include "panels/kmo_gi_xmp_window.h"
#include "widgets/kmo_gui.h"
#include "xmp/xmp_read.h"

KMO_CullingController::KMO_CullingController(const kmo_culling_parts_t& parts, kmo_image_service& images,
                                             kmo_folders_service& folders, kmo_file_list_service& fileList)
    : QObject(&parts.window),
      w_(parts),
      parts_(new KMO_WindowCulling(parts, images, services_)),
      ratings_(parts, *parts_, services_),
      orientation_(parts, *parts_, services_),
      iptc_(parts, *parts_, services_),
      bottomBar_(parts, *parts_, ratings_),
      selection_(parts, *parts_, folders, fileList) {
  // The parts answer the rows of the action table as children of the
  // controller the rows name; each leaves the child list as it is destroyed.
  QObject* const commandParts[] = {&ratings_, &orientation_, &iptc_, &bottomBar_, &selection_};
  for (QObject* part : commandParts) part->setParent(this);
}

KMO_CullingController::~KMO_CullingController() = default;

void KMO_CullingController::connectServices(kmo_file_ops_service& fileOps, kmo_display_service& display) {
  services_.fileOps = &fileOps;
  services_.display = &display;
}

void KMO_CullingController::connectSignals() {
  KMO_GI_XMPWindow* panel = w_.gui.xmpWindow;
  if (!panel) return;
  connect(panel, &KMO_GI_XMPWindow::ratingChanged, &ratings_, &KMO_RatingCommands::ratingChanged);
  connect(panel, &KMO_GI_XMPWindow::labelChanged, &ratings_, &KMO_RatingCommands::labelChanged);
  connect(panel, &KMO_GI_XMPWindow::iptcEditRequestTitle, &iptc_, &KMO_IPTCCommands::editIPTCTitle);
  connect(panel, &KMO_GI_XMPWindow::iptcEditRequestDesc, &iptc_, &KMO_IPTCCommands::editIPTCDesc);
}

KMO_WindowCulling& KMO_CullingController::cullingParts() {
  return *parts_;
}

// ---- XMP writes for one file ----

bool KMO_CullingController::checkXMPBeforeWrite(const QString& path, QString& otherFile,
                                                bool intoJpegAllowed) {
  return parts_->culling.checkXMPBeforeWrite(path, otherFile, intoJpegAllowed);
}

void KMO_CullingController::patchOldExposure(XMPData& data) {
  if (data.version <= 10299) data.exposure -= 0.25f;
}

bool KMO_CullingController::checkExistentFile(const QString& title, const QString& text, const QString& path,
                                              bool& warnAgain) {
  if (QFileInfo::exists(path)) return true;
  if (warnAgain)
    warnAgain = !parts_->box(kmo_culling_box::XMPWarning, title, text.arg(QDir::toNativeSeparators(path)));
  return false;
}

void KMO_CullingController::warnXMPWrite(const QString& path, bool& warnAgain) {
  parts_->culling.warnXMPWrite(path, warnAgain);
}

// ---- kmo_culling_service ----

bool KMO_CullingController::xmpWritable() {
  return parts_->culling.xmpWritable();
}
void KMO_CullingController::checkRatingActions(int rating) {
  parts_->checkRatingActions(rating);
}
void KMO_CullingController::checkLabelActions(int label) {
  parts_->checkLabelActions(label);
}
void KMO_CullingController::setBottomBarRatingButtons(int rating, bool force) {
  bottomBar_.setBottomBarRatingButtons(rating, force);
}
void KMO_CullingController::setBottomBarLabel(int label, bool force) {
  bottomBar_.setBottomBarLabel(label, force);
}
void KMO_CullingController::bottomBarRatingLabelEnable(bool enable, bool clear) {
  bottomBar_.bottomBarRatingLabelEnable(enable, clear);
}
int KMO_CullingController::setCFXMPData(const QString& path, XMPData& record, unsigned flags) {
  return parts_->culling.setCFXMPData(path, record, flags);
}
bool KMO_CullingController::undoBatchLabelOrRating(const KMO_Undo_record& record) {
  return ratings_.undoBatchLabelOrRating(record);
}
bool KMO_CullingController::undoBatchRotate(const KMO_Undo_record& record) {
  return orientation_.undoBatchRotate(record);
}
bool KMO_CullingController::undoBatchIPTC(const KMO_Undo_record& record) {
  return iptc_.undoBatchIPTC(record);
}
bool KMO_CullingController::getXMPData_uc(const QString& path, const QByteArray& embeddedPacket,
                                          XMPData& data, unsigned mask) {
  return readXmpData(path, embeddedPacket, data, mask, w_.xmpConfig, nullptr, nullptr);
}
void KMO_CullingController::setBottomBarRejectButton() {
  bottomBar_.setBottomBarRejectButton();
}
void KMO_CullingController::setBottomLabelEditorColorAndTooltip() {
  bottomBar_.setBottomLabelEditorColorAndTooltip();
}

// The controller's meta-object is compiled here, with its window-side code,
// and not with the library's other meta-objects: programs that link this
// library without the application take those, and this one would need the
// whole window.
#include "moc_culling_controller.cpp"
