#pragma once
// The bottom bar's texts (file and folder names, rotation, rating and label,
// selection state, processing time), the image-selection buttons and the grid
// title's counts.
#include <QString>

class KMO_BarLayoutPort;
class KMO_WindowPrivate;
struct kmo_image_selection_t;
struct selectionStatsSame;

class KMO_StatusTexts {
 public:
  explicit KMO_StatusTexts(KMO_WindowPrivate& state);
  // The bottom bar's item settings, whose text behaviour the image-selection
  // buttons follow; handed over once the layout exists.
  void setBarLayout(KMO_BarLayoutPort& bar) { bar_ = &bar; }

  // The rotation shown for the file, or the batch marker while several
  // files are checked.
  void updateStatusBarRotation(int angle);
  void updateStatusBarRotationBatch(bool batch);
  void updateStatusBarRotationDisplay();
  // The processing time and rotation of the image just shown.
  void updateStatusBar(float processingMs, int angle);
  // The rating and label buttons while several files are checked.
  void updateStatusBarRatingLabelBatch(bool batch, const selectionStatsSame& same);
  // The image-selection buttons with their letters, states and width.
  void updateImageSelectionButtons();
  void applyImageSelectionButtons(const kmo_image_selection_t& state);
  void updateTitleBarImageCounts(int shown, int total, int selected);
  void updateStatusBarSelectionStatus(bool checked);
  void updateStatusBarFoldername(const QString& folder);
  void updateStatusBarFilename(bool clear, const QString& name);

 private:
  KMO_WindowPrivate* const d;
  KMO_BarLayoutPort* bar_ = nullptr;
};
