/*
 * Checks the rules that turn plain values into status texts: the rotation indicator, the file
 * counts of the grid title, the image size and the load time. The last test covers the image
 * buttons, whose state comes from three flag words, for raw data, the second image and the
 * external JPEG, together with the current index and the text behaviour. It reads letters, states,
 * width mask and view type from one result, so a change to a single flag can show in several of
 * them.
 */
#include "window/base/status_text_rules.h"

#include <gtest/gtest.h>

#include "window/base/image_selection_buttons.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

const QString kDeg = QString(QChar(0x00B0));

TEST(StatusTextRules, RotationIndicatorShowsOrientationCodesAndDegrees) {
  struct Case {
    int angle;
    QString text;
  };
  // Values from 1 to 9 are read as orientation codes, so 9 gives 0 degrees, while 10 is already an
  // angle. The mirrored orientations 2, 4, 5 and 7 end in F instead of the degree sign. Angles are
  // held between 0 and 360: 400 gives 360 and -5 gives 0.
  const Case cases[] = {
      {6, "90" + kDeg}, {5, "90F"}, {2, "0F"},  {9, "0" + kDeg},   {3, "180" + kDeg}, {4, "180F"},
      {7, "270F"},      {8, "270" + kDeg},      {1, "0" + kDeg},   {0, "0" + kDeg},   {400, "360" + kDeg},
      {-5, "0" + kDeg}, {90, "90" + kDeg},      {10, "10" + kDeg},
  };
  for (const Case& c : cases) {
    const kmo_indicator_text_t t = kmo_rotationIndicatorText(c.angle, false);
    EXPECT_EQ(t.text, c.text) << c.angle;
    EXPECT_TRUE(t.toolTip.isEmpty());
  }
  // Batch mode goes before the angle: 6 would otherwise read 90 degrees.
  const kmo_indicator_text_t batch = kmo_rotationIndicatorText(6, true);
  EXPECT_EQ(batch.text, "---");
  EXPECT_EQ(batch.toolTip, "Batch mode: display disabled");
}

TEST(StatusTextRules, GridTitleCountForms) {
  struct Case {
    int shown, total, selected;
    const char* text;
  };
  // The total picks the singular or plural, so 1 shown of 2 still reads files. The shown count
  // appears when it differs from the total, the selected count when it is not 0. A total of 0
  // gives an empty text even with 3 selected.
  const Case cases[] = {
      {5, 5, 0, "5 files"},
      {1, 1, 0, "1 file"},
      {0, 7, 0, "7 files (all filtered out)"},
      {0, 1, 0, "1 file (all filtered out)"},
      {3, 7, 2, "7 files (3 shown, 2 selected)"},
      {3, 7, 0, "7 files (3 shown)"},
      {1, 2, 1, "2 files (1 shown, 1 selected)"},
      {5, 5, 2, "5 files (2 selected)"},
      {1, 1, 1, "1 file (1 selected)"},
      {0, 0, 0, ""},
      {0, 0, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kmo_gridTitleCounts(c.shown, c.total, c.selected), QString::fromLatin1(c.text))
        << c.shown << " " << c.total << " " << c.selected;
}

TEST(StatusTextRules, SizeTextPutsTheRawLongSideFirstAndScalesPreviews) {
  EXPECT_EQ(kmo_imageSizeText(0, 4000, 6000, 24000000, 1.0f), "6000x4000");
  // The scale has no effect on raw data.
  EXPECT_EQ(kmo_imageSizeText(0, 4000, 6000, 24000000, 2.0f), "6000x4000");
  EXPECT_EQ(kmo_imageSizeText(2, 3000, 2000, 6000000, 2.0f), "6000x4000");
  // A scale this close to 1 is ignored, but 0.96 below is applied: 1000 * 0.96 = 960, and 667 *
  // 0.96 = 640.32 becomes 640.
  EXPECT_EQ(kmo_imageSizeText(2, 3000, 2000, 6000000, 1.02f), "3000x2000");
  EXPECT_EQ(kmo_imageSizeText(1, 1000, 667, 667000, 0.96f), "960x640");
  // A preview keeps width before height, even in portrait format.
  EXPECT_EQ(kmo_imageSizeText(1, 2000, 3000, 6000000, 1.0f), "2000x3000");
  // A pixel count of 0 empties the text although both sides are given.
  EXPECT_EQ(kmo_imageSizeText(2, 3000, 2000, 0, 2.0f), "");
}

TEST(StatusTextRules, LoadTimeInSecondsAndNegativeKeepsTheLabel) {
  bool changes = false;
  EXPECT_EQ(kmo_loadTimeText(1234.5f, &changes), "1.234s");
  EXPECT_TRUE(changes);
  // Zero also counts as a change: the label is emptied, whereas a negative time leaves it alone.
  EXPECT_EQ(kmo_loadTimeText(0.0f, &changes), "");
  EXPECT_TRUE(changes);
  kmo_loadTimeText(-1.0f, &changes);
  EXPECT_FALSE(changes);
}

TEST(ImageSelectionButtons, LettersStatesAndWidthFollowTheImages) {
  // Raw data shown, embedded preview present but not decoded, no JPEG.
  const quint32 rawWithPreview[3] = {0x43, 0x40, 0};
  kmo_image_selection_t s = kmo_imageSelectionButtons(rawWithPreview, 0, 0);
  EXPECT_EQ(s.buttons[0].letter, "R");
  EXPECT_TRUE(s.buttons[0].enabled);
  EXPECT_TRUE(s.buttons[0].checked);
  EXPECT_EQ(s.buttons[1].letter, "i");
  EXPECT_FALSE(s.buttons[1].enabled);
  EXPECT_FALSE(s.buttons[1].hidden);
  EXPECT_TRUE(s.buttons[2].hidden);
  // Each visible button adds its bit, 1, 2 or 4 from left to right. The third is hidden here, so 1
  // + 2 = 3.
  EXPECT_EQ(s.widthMask, 3);
  EXPECT_EQ(s.viewFileType, "R");

  // A JPEG on its own: no raw data, the image in the second slot.
  const quint32 jpegAlone[3] = {0, 0x43, 0};
  s = kmo_imageSelectionButtons(jpegAlone, 1, 0);
  EXPECT_TRUE(s.buttons[0].hidden);
  EXPECT_EQ(s.buttons[1].letter, "J");
  EXPECT_TRUE(s.buttons[1].checked);
  EXPECT_EQ(s.widthMask, 2);
  EXPECT_EQ(s.viewFileType, "J");
  // A hidden button keeps its letter as it is and is never checked, even
  // when the current index points at it.
  s = kmo_imageSelectionButtons(jpegAlone, 0, 0);
  EXPECT_TRUE(s.buttons[0].hidden);
  EXPECT_EQ(s.buttons[0].letter, "R");
  EXPECT_FALSE(s.buttons[0].checked);
  EXPECT_FALSE(s.buttons[1].checked);
  EXPECT_EQ(s.buttons[2].letter, "E");
  // The view type follows the current index even when the button there is hidden.
  EXPECT_EQ(s.viewFileType, "R");
  // With the text behaviour set a missing image keeps a lower-case,
  // disabled button.
  s = kmo_imageSelectionButtons(jpegAlone, 1, 1);
  EXPECT_FALSE(s.buttons[0].hidden);
  EXPECT_EQ(s.buttons[0].letter, "r");
  EXPECT_FALSE(s.buttons[0].enabled);
  EXPECT_EQ(s.buttons[2].letter, "e");
  EXPECT_EQ(s.widthMask, 7);

  const quint32 external[3] = {0x43, 0x43, 0x43};
  EXPECT_EQ(kmo_imageSelectionButtons(external, 2, 0).viewFileType, "E");
  EXPECT_EQ(kmo_imageSelectionButtons(external, 1, 0).viewFileType, "I");

  // Ready (0x01) and present (0x40) each count on their own; other bits do
  // not. Raw data of either kind names the second image "I".
  const struct {
    quint32 raw;
    const char* letter;
    bool hidden, enabled;
    const char* second;
  } rawStates[] = {
      {0x01, "R", false, true, "I"}, {0x40, "r", false, false, "I"}, {0x41, "R", false, true, "I"},
      {0x02, "R", true, false, "J"}, {0x80, "R", true, false, "J"}, {0x3E, "R", true, false, "J"},
  };
  for (const auto& r : rawStates) {
    SCOPED_TRACE(r.raw);
    // The second image is ready and the third merely present in every row, so the differences come
    // from the raw flags alone.
    const quint32 flags[3] = {r.raw, 0x01, 0x40};
    s = kmo_imageSelectionButtons(flags, 0, 0);
    EXPECT_EQ(s.buttons[0].letter, r.letter);
    EXPECT_EQ(s.buttons[0].hidden, r.hidden);
    EXPECT_EQ(s.buttons[0].enabled, r.enabled);
    // The current index is 0, so the raw button is checked whenever it is visible, even with 0x40
    // alone, when it is disabled.
    EXPECT_EQ(s.buttons[0].checked, !r.hidden);
    EXPECT_EQ(s.buttons[1].letter, r.second);
    EXPECT_TRUE(s.buttons[1].enabled);
    EXPECT_EQ(s.buttons[2].letter, "e");
    EXPECT_FALSE(s.buttons[2].enabled);
    EXPECT_FALSE(s.buttons[2].hidden);
    EXPECT_EQ(s.widthMask, r.hidden ? 6 : 7);
    EXPECT_EQ(kmo_imageSelectionButtons(flags, 1, 0).viewFileType, r.second);
  }

  const kmo_image_selection_t none = kmo_noFileImageButtons();
  // Without a file the third letter is J, not the E used for a file's external JPEG.
  EXPECT_EQ(none.buttons[0].letter + none.buttons[1].letter + none.buttons[2].letter, "RIJ");
  for (const kmo_image_button_t& b : none.buttons) {
    EXPECT_FALSE(b.enabled || b.checked || b.hidden);
  }
}

}  // namespace
