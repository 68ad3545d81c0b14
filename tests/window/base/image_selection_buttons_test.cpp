#include "window/base/image_selection_buttons.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr quint32 kReady = 0x01;    // decoded and ready to show
constexpr quint32 kPresent = 0x40;  // in the file, not decoded yet

// One button as "letter:hidden enabled checked", each flag a letter or '-'.
QString describeButton(const kmo_image_button_t& b) {
  return QStringLiteral("%1:%2%3%4")
      .arg(b.letter, b.hidden ? QStringLiteral("h") : QStringLiteral("-"),
           b.enabled ? QStringLiteral("e") : QStringLiteral("-"), b.checked ? QStringLiteral("c") : QStringLiteral("-"));
}

QStringList describeButtons(const kmo_image_selection_t& s) {
  QStringList out;
  for (const kmo_image_button_t& b : s.buttons) out << describeButton(b);
  return out;
}

// The raw data, preview and external JPEG buttons: a ready image has its
// capital letter and can be chosen, a present one only its small letter; an
// image the file lacks is hidden unless the text behaviour keeps it; the
// middle button is "I" beside raw data, "J" without it; other flag bits do
// not make an image present.
TEST(ImageSelectionButtons, LettersStatesAndWidthFollowTheImagesOfTheFile) {
  struct Case {
    const char* what;
    quint32 flags[3];
    int current;
    int textBehaviour;
    QStringList buttons;
    int widthMask;
    const char* viewType;
  };
  const Case cases[] = {
      {"all ready, raw shown", {kReady, kReady, kReady}, 0, 0, {"R:-ec", "I:-e-", "E:-e-"}, 7, "R"},
      {"only a preview, not decoded", {0, kPresent, 0}, 1, 0, {"R:h--", "j:--c", "E:h--"}, 2, "J"},
      {"kept by the text behaviour", {kPresent, kReady, 0}, 2, 1, {"r:---", "I:-e-", "e:--c"}, 7, "E"},
      {"both bits", {kReady | kPresent, kPresent, kReady}, 2, 0, {"R:-e-", "i:---", "E:-ec"}, 7, "E"},
      {"another bit alone", {kReady, 0x02, kReady}, 1, 0, {"R:-e-", "I:h--", "E:-e-"}, 5, "I"},
      {"nothing ready", {0, 0, 0}, 0, 0, {"R:h--", "J:h--", "E:h--"}, 0, "R"},
      {"no current image", {kReady, kReady, kPresent}, -1, 0, {"R:-e-", "I:-e-", "e:---"}, 7, "I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kmo_image_selection_t s = kmo_imageSelectionButtons(c.flags, c.current, c.textBehaviour);
    EXPECT_EQ(describeButtons(s), c.buttons);
    EXPECT_EQ(s.widthMask, c.widthMask);
    EXPECT_EQ(s.viewFileType, QString::fromLatin1(c.viewType));
  }
}

TEST(ImageSelectionButtons, WithoutAFileTheButtonsAreShownButCannotBeChosen) {
  const kmo_image_selection_t s = kmo_noFileImageButtons();
  EXPECT_EQ(describeButtons(s), (QStringList{"R:---", "I:---", "J:---"}));
  EXPECT_EQ(s.widthMask, 7);
  EXPECT_TRUE(s.viewFileType.isEmpty());
}

}  // namespace
