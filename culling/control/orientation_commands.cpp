// The orientation commands on the main view and on the checked files, over
// the XMP work of the window's host.
#include "culling/control/orientation_commands.h"

#include "culling/control/window_culling.h"
#include "services/kmo_file_ops_service.h"
#include "vocab/kmo_undo_record.h"

KMO_OrientationCommands::KMO_OrientationCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                                                 const kmo_culling_services_t& services)
    : QObject(nullptr), w_(parts), host_(host), services_(services) {}

bool KMO_OrientationCommands::rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld,
                                         bool noBatch) {
  if (!noBatch && host_.cullingAsBatch()) {
    batchRotate(services_.fileOps->selectedFileSetAndList(), step, QString());
    return true;
  }
  return host_.culling.rotateView(step, writeToXMP, absolute, quiet, lockHeld);
}

bool KMO_OrientationCommands::rotateXMP(int step, bool quiet, const QString& path, int* previous,
                                        bool absolute) {
  return host_.culling.rotateXMP(step, quiet, path, previous, absolute);
}

void KMO_OrientationCommands::batchRotate(const kmo_filelist_t& files, int step, const QString& path) {
  host_.culling.batchRotate(files, step, path);
}

bool KMO_OrientationCommands::undoBatchRotate(const KMO_Undo_record& record) {
  return host_.culling.undoBatchRotate(record);
}

void KMO_OrientationCommands::rotateLeft() {
  rotateView(-90, true, false, false, false, false);
}
void KMO_OrientationCommands::rotateRight() {
  rotateView(90, true, false, false, false, false);
}
void KMO_OrientationCommands::rotate180() {
  rotateView(180, true, false, false, false, false);
}
void KMO_OrientationCommands::flipH() {
  rotateView(1, true, false, false, false, false);
}
void KMO_OrientationCommands::flipV() {
  rotateView(-1, true, false, false, false, false);
}
void KMO_OrientationCommands::batchRotateLeft() {
  batchRotate(kmo_filelist_t(), -90, QString());
}
void KMO_OrientationCommands::batchRotateRight() {
  batchRotate(kmo_filelist_t(), 90, QString());
}
void KMO_OrientationCommands::batchRotate180() {
  batchRotate(kmo_filelist_t(), 180, QString());
}
void KMO_OrientationCommands::batchFlipH() {
  batchRotate(kmo_filelist_t(), 1, QString());
}
void KMO_OrientationCommands::batchFlipV() {
  batchRotate(kmo_filelist_t(), -1, QString());
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the library's other meta-object
// code that programs without the window link.
#include "moc_orientation_commands.cpp"
