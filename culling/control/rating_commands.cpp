// The rating and label commands on the current file and on the checked
// files, over the XMP work of the window's host.
#include "culling/control/rating_commands.h"

#include "culling/control/window_culling.h"
#include "services/kmo_file_ops_service.h"
#include "vocab/kmo_undo_record.h"

// Turns rating and label keys, panel values and table commands into calls on the host's culling
// object, which does the writing. The key slots first ask the host whether culling acts on a
// batch: if so, the targets come from the file operations service, if not, the current file is
// written. The batch slots skip that question and pass an empty list and an empty path, which
// stand for the checked files. The services are held by reference, so their fileOps pointer must
// be filled in before a key slot takes the batch path.
KMO_RatingCommands::KMO_RatingCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                                       const kmo_culling_services_t& services)
    : QObject(nullptr), w_(parts), host_(host), services_(services) {}

bool KMO_RatingCommands::writeRatingLabel(int rating, int label, int step) {
  return host_.culling.writeRatingLabel(rating, label, step);
}

KMO_Undo_record KMO_RatingCommands::rememberForUndo(bool isLabel) {
  return host_.culling.rememberForUndo(isLabel);
}

void KMO_RatingCommands::batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative,
                                          const QString& path) {
  host_.culling.batchRatingLabel(files, rating, label, relative, path);
}

bool KMO_RatingCommands::undoBatchLabelOrRating(const KMO_Undo_record& record) {
  return host_.culling.undoBatchLabelOrRating(record);
}

void KMO_RatingCommands::ratingChanged(int rating) {
  // Stops -2 as well, which further down means "leave the rating" and not a value. Ratings run
  // from -1 (reject) to 5, so a 6 ends here with nothing written.
  if (rating < -1 || rating > 5) return;
  if (host_.cullingAsBatch()) {
    batchRatingLabel(services_.fileOps->selectedFileSetAndList(), rating, -2, false, QString());
    return;
  }
  writeRatingLabel(rating, -2, 0);
}

void KMO_RatingCommands::labelChanged(int label) {
  if (host_.cullingAsBatch() && label >= 0 && label <= 5) {
    batchRatingLabel(services_.fileOps->selectedFileSetAndList(), -2, label, false, QString());
    return;
  }
  // The rating goes along as -2, so setting a label keeps the rating the file has.
  writeRatingLabel(-2, label, 0);
}

void KMO_RatingCommands::ratingPlus() {
  if (host_.cullingAsBatch()) {
    // With relative set, the 1 is an amount to add to the rating of the files, not the rating 1.
    batchRatingLabel(services_.fileOps->selectedFileSetAndList(), 1, -2, true, QString());
    return;
  }
  const int next = singleRatingStep(host_.culling.targetRating(), 1);
  // A -2 from the step means there is no new rating to write, so the file is left alone.
  if (next != -2) writeRatingLabel(next, -2, 1);
}

void KMO_RatingCommands::ratingMinus() {
  if (host_.cullingAsBatch()) {
    batchRatingLabel(services_.fileOps->selectedFileSetAndList(), -1, -2, true, QString());
    return;
  }
  const int next = singleRatingStep(host_.culling.targetRating(), -1);
  // The last argument is 1 here as for a step up: it marks the write as a step, while the
  // direction is already worked into the new rating.
  if (next != -2) writeRatingLabel(next, -2, 1);
}

void KMO_RatingCommands::batchRatingReject() {
  // Here -1 is the reject rating itself, because relative is false; batchRatingMinus passes the
  // same -1 with relative true to go one down.
  batchRatingLabel(kmo_filelist_t(), -1, -2, false, QString());
}
void KMO_RatingCommands::batchRatingClear() {
  batchRatingLabel(kmo_filelist_t(), 0, -2, false, QString());
}
void KMO_RatingCommands::batchRating1() {
  batchRatingLabel(kmo_filelist_t(), 1, -2, false, QString());
}
void KMO_RatingCommands::batchRating2() {
  batchRatingLabel(kmo_filelist_t(), 2, -2, false, QString());
}
void KMO_RatingCommands::batchRating3() {
  batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString());
}
void KMO_RatingCommands::batchRating4() {
  batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString());
}
void KMO_RatingCommands::batchRating5() {
  batchRatingLabel(kmo_filelist_t(), 5, -2, false, QString());
}
void KMO_RatingCommands::batchRatingPlus() {
  batchRatingLabel(kmo_filelist_t(), 1, -2, true, QString());
}
void KMO_RatingCommands::batchRatingMinus() {
  batchRatingLabel(kmo_filelist_t(), -1, -2, true, QString());
}
void KMO_RatingCommands::batchLabelClear() {
  // Label 0 clears the label, whereas -2 in its place would leave it untouched.
  batchRatingLabel(kmo_filelist_t(), -2, 0, false, QString());
}
void KMO_RatingCommands::batchLabel1() {
  batchRatingLabel(kmo_filelist_t(), -2, 1, false, QString());
}
void KMO_RatingCommands::batchLabel2() {
  batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString());
}
void KMO_RatingCommands::batchLabel3() {
  batchRatingLabel(kmo_filelist_t(), -2, 3, false, QString());
}
void KMO_RatingCommands::batchLabel4() {
  batchRatingLabel(kmo_filelist_t(), -2, 4, false, QString());
}
void KMO_RatingCommands::batchLabel5() {
  batchRatingLabel(kmo_filelist_t(), -2, 5, false, QString());
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the library's other meta-object
// code that programs without the window link.
#include "moc_rating_commands.cpp"
