#pragma once
// The bottom bar's texts (file and folder names, rotation, rating and label,
// selection state, processing time), the image-selection buttons and the grid
// title's counts.
#include "mainwindow/kmo_mainwindow.h"

class KMO_MainWindowPrivate;

class KMO_StatusTexts {
 public:
  KMO_StatusTexts(KMO_MainWindow& window, KMO_MainWindowPrivate& state);

  void updateStatusBarRotation(int angle);
  void updateStatusBarRotationBatch(bool batch);
  void updateStatusBarRotationDisplay();
  void updateStatusBar(float processingMs, int angle);
  void updateStatusBarRatingLabelBatch(bool batch, const selectionStatsSame& same);
  void updateImageSelectionButtons();
  void updateTitleBarImageCounts(int shown, int total, int selected);
  void updateStatusBarSelectionStatus(bool checked);
  void updateStatusBarFoldername(const QString& folder);
  void updateStatusBarFilename(bool clear, const QString& name);
  void applyImageSelectionButtons(const struct kmo_image_selection_t& state);

 private:
  KMO_MainWindow* const q;
  KMO_MainWindowPrivate* const d;
};
