/*
 * Sets the letter, visibility, enabled and checked state of three image buttons from each image's
 * flag bits. A lower-case letter marks a visible button whose image is not ready, while
 * viewFileType keeps the upper-case letter of the current image.
 */
#include "window/base/image_selection_buttons.h"

namespace {
constexpr quint32 kImageReady = 0x01;
constexpr quint32 kImagePresent = 0x40;
}  // namespace

kmo_image_selection_t kmo_imageSelectionButtons(const quint32 flags[3], int currentImageIndex, int textBehaviour) {
  kmo_image_selection_t out;
  const QString letters[3] = {QStringLiteral("R"),
                              (flags[0] & (kImageReady | kImagePresent)) ? QStringLiteral("I") : QStringLiteral("J"),
                              QStringLiteral("E")};
  for (int i = 0; i < 3; ++i) {
    kmo_image_button_t& b = out.buttons[i];
    b.letter = letters[i];
    if (!(flags[i] & (kImageReady | kImagePresent)) && textBehaviour == 0) {
      b.hidden = true;
      // Hiding button 1 clears the value 2 from the mask; the enabled and checked fields of a
      // hidden button are left untouched.
      out.widthMask &= ~(1 << i);
      continue;
    }
    const bool ready = flags[i] & kImageReady;
    if (!ready) b.letter = b.letter.toLower();
    b.enabled = ready;
    b.checked = currentImageIndex == i;
  }
  out.viewFileType = currentImageIndex == 0   ? QStringLiteral("R")
                     : currentImageIndex == 2 ? QStringLiteral("E")
                                              : letters[1];
  return out;
}

kmo_image_selection_t kmo_noFileImageButtons() {
  kmo_image_selection_t out;
  const char* letters[3] = {"R", "I", "J"};
  for (int i = 0; i < 3; ++i) out.buttons[i].letter = QString::fromLatin1(letters[i]);
  return out;
}
