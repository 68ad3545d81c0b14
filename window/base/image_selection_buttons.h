#pragma once
// The bottom bar's three image buttons (raw data, embedded preview,
// external JPEG) for the images of the open file: letter, visibility,
// enabled and checked state, the primary view title's file-type letter and
// the mask of buttons the group's width counts.
#include <QString>
#include <QtGlobal>

struct kmo_image_button_t {
  QString letter;
  bool hidden = false;
  bool enabled = false;
  bool checked = false;
};

struct kmo_image_selection_t {
  kmo_image_button_t buttons[3];
  QString viewFileType;
  int widthMask = 7;  // bit n: button n counts for the group's width
};

// `flags` are the three images' flag bits (bit 0 decoded and ready, bit 6
// present in the file); `textBehaviour` 0 hides the button of an image the
// file does not have.
kmo_image_selection_t kmo_imageSelectionButtons(const quint32 flags[3], int currentImageIndex, int textBehaviour);

// The buttons while no file is shown: "R", "I" and "J", shown, unchecked and
// disabled.
kmo_image_selection_t kmo_noFileImageButtons();
