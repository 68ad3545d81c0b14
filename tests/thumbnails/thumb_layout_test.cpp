/*
 * Checks the arithmetic behind thumbnail cells with plain numbers: box, cell and badge sizes,
 * margins, the caption font, cut names and tooltip text. The functions take their input as
 * arguments or in a filled struct and need no view, so many tests are tables of input and expected
 * result. Sizes are whole pixels with divisions rounded down, which decides several of the
 * expected values.
 */
#include "thumbnails/base/thumb_layout.h"

#include <gtest/gtest.h>

#include <QFont>

#include "app/base/kmo_fontinfo.h"


namespace {

// The height is 2 * width / 3 in whole numbers, multiplied first: 125 gives 250 / 3 = 83, where
// dividing first would give 82.
TEST(ThumbLayout, BoxIsTwoThirdsOfTheWidthUnlessSquare) {
  struct Case {
    int width;
    bool square;
    QSize box;
  } cases[] = {
      {300, false, {300, 200}}, {125, false, {125, 83}}, {75, false, {75, 50}}, {150, true, {150, 150}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(kmo_thumb_box(c.width, c.square), c.box);
  }
}

TEST(ThumbLayout, GridAndFilmstripOfferElevenSizesEach) {
  const QVector<int> grid = kmo_thumb_size_choices(true);
  const QVector<int> strip = kmo_thumb_size_choices(false);
  ASSERT_EQ(grid.size(), 11);
  ASSERT_EQ(strip.size(), 11);
  EXPECT_EQ(grid.first(), 800);
  EXPECT_EQ(grid.last(), 125);
  EXPECT_EQ(strip.first(), 600);
  EXPECT_EQ(strip.last(), 75);
  // The larger default starts at exactly 1000; 999 still gets the ordinary one.
  EXPECT_EQ(kmo_thumb_grid_instance.defaultWidthFor(999), 200);
  EXPECT_EQ(kmo_thumb_grid_instance.defaultWidthFor(1000), 300);
  EXPECT_EQ(kmo_thumb_filmstrip_instance.defaultWidthFor(1200), 150);
}

// Every size offered, in menu order, and each view's fixed data: a size,
// margin or default changed in the tables shows here.
TEST(ThumbLayout, SizeChoicesAndTheViewsFixedData) {
  EXPECT_EQ(kmo_thumb_size_choices(true), (QVector<int>{800, 700, 600, 500, 400, 350, 300, 250, 200, 150, 125}));
  EXPECT_EQ(kmo_thumb_size_choices(false), (QVector<int>{600, 500, 400, 350, 300, 250, 200, 150, 125, 100, 75}));
  const struct {
    const kmo_thumb_instance_t& view;
    bool largeSizes, topMenu;
    int hMargin, vMargin;
    const char* keyPrefix;
    int defaultWidth, tallScreenWidth, exifDisplay;
    bool showLocked;
  } views[] = {{kmo_thumb_grid_instance, true, true, 10, 12, "Grid", 200, 300, 1, true},
               {kmo_thumb_filmstrip_instance, false, false, 3, 3, "Filmstrip", 100, 150, 0, false}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.keyPrefix);
    EXPECT_EQ(v.view.largeSizes, v.largeSizes);
    EXPECT_EQ(v.view.topMenu, v.topMenu);
    EXPECT_EQ(v.view.hMargin, v.hMargin);
    EXPECT_EQ(v.view.vMargin, v.vMargin);
    EXPECT_STREQ(v.view.keyPrefix, v.keyPrefix);
    EXPECT_EQ(v.view.defaultWidth, v.defaultWidth);
    EXPECT_EQ(v.view.tallScreenWidth, v.tallScreenWidth);
    EXPECT_EQ(v.view.defaultExifDisplay, v.exifDisplay);
    EXPECT_EQ(v.view.defaultShowLocked, v.showLocked);
    EXPECT_EQ(v.view.defaultWidthFor(999), v.defaultWidth);
    EXPECT_EQ(v.view.defaultWidthFor(1000), v.tallScreenWidth);
  }
  EXPECT_STREQ(kmo_cell_sample_name, "ZEISS_OTUS_28MM_f_1_4_CANON_EO");

  const kmo_cell_layout_t cell;
  // A default QSize is -1 by -1, so it is both empty and invalid: a box not yet set can be told
  // from one of zero size.
  EXPECT_TRUE(cell.thumbnailBox.isEmpty() && !cell.thumbnailBox.isValid());
  EXPECT_EQ(cell.hMargin, 0);
  EXPECT_EQ(cell.vMargin, 0);
  EXPECT_EQ(cell.lineHeight, 0);
  EXPECT_TRUE(cell.showIcons);
  EXPECT_EQ(cell.filenamesMode, 1);
  EXPECT_EQ(cell.ratingMode, 1);
  EXPECT_EQ(cell.exifDisplay, 0);
  EXPECT_EQ(cell.sampleNameWidth, 0);
}

// The cap of a third comes first and the floor of 10 last, so for a width of 15 the margin is 10
// although a third is only 5.
TEST(ThumbLayout, GridMarginIsAtMostAThirdOfTheWidthAndAtLeastTen) {
  EXPECT_EQ(kmo_grid_hmargin(30, 300), 30);
  EXPECT_EQ(kmo_grid_hmargin(200, 300), 100);
  EXPECT_EQ(kmo_grid_hmargin(50, 60), 20);
  EXPECT_EQ(kmo_grid_hmargin(4, 300), 10);
  EXPECT_EQ(kmo_grid_hmargin(30, 15), 10);
}

TEST(ThumbLayout, CellSizeCountsTheCaptionLinesBelowOnly) {
  // Line height 16 makes a caption line of 20.
  kmo_cell_layout_t base;
  base.hMargin = 3;
  base.vMargin = 3;
  base.lineHeight = 16;
  base.sampleNameWidth = 240;
  // With thumbnails, mode 1 adds a caption line of 20 while 0 and 2 add none, and the width gains
  // two margins plus a twentieth of the box, at least 10. Without thumbnails the sample name gives
  // the width, and overlaid texts need lines of their own, as there is nothing to lay them over.
  struct Case {
    const char* what;
    QSize box;
    bool icons;
    int names, rating, exif;
    int width, height;
  } cases[] = {
      {"name and rating below", {150, 100}, true, 1, 1, 0, 150 + 6 + 10, 100 + 5 + 6 + 40},
      {"both overlaid, EXIF above", {150, 100}, true, 2, 2, 1, 166, 100 + 5 + 6 + 20},
      {"nothing shown", {150, 100}, true, 0, 0, 2, 166, 111},
      {"a twentieth of a wide box as margin", {400, 266}, true, 1, 0, 0, 400 + 6 + 20, 266 + 13 + 6 + 20},
      {"no thumbnails: name counted anyway", {150, 100}, false, 0, 0, 0, 240 + 6, 9 + 20},
      {"no thumbnails: overlaid rating as below", {150, 100}, false, 2, 2, 1, 246, 9 + 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kmo_cell_layout_t layout = base;
    layout.thumbnailBox = c.box;
    layout.showIcons = c.icons;
    layout.filenamesMode = c.names;
    layout.ratingMode = c.rating;
    layout.exifDisplay = c.exif;
    EXPECT_EQ(kmo_cell_width(layout), c.width);
    EXPECT_EQ(kmo_cell_height(layout), c.height);
  }
}

// A caption face in which every character is as wide as the point size.
int evenWidths(int pointSize, const QString& text) {
  // Text of n characters is n times the point size wide, so the expected sizes do not depend on an
  // installed font.
  return pointSize * text.size();
}

// The growth limit is in whole numbers: a base of 8 gives 8 * 8 / 5 = 12 and the size has to stay
// below it, hence 11 even with 800 pixels of room.
TEST(ThumbLayout, AutomaticCaptionFontGrowsWithRoomAndShrinksToSevenPoints) {
  struct Case {
    int fontSize;
    bool automatic;
    int width;
    // Zero is not a size but the answer that the present font stays.
    int expected;
  } cases[] = {
      {8, false, 75, 8},   // fixed size
      {8, true, 800, 11},  // grows up to below 8/5 of the base
      {8, true, 300, 11},  // the first size too wide is the one kept
      {8, true, 75, 7},    // too wide: stops at 7
      {10, true, 110, 9},  // shrinks until the digits sample fits
      {6, true, 20, 0},    // too wide below 7: the font stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(kmo_caption_font_size(c.fontSize, c.automatic, c.width, evenWidths), c.expected);
  }
}

TEST(ThumbLayout, RealCaptionFontForASeventyFivePixelStripIsSevenPoints) {
  EXPECT_EQ(kmo_caption_font_size(8, true, 75, kmo_caption_measure()), 7);
}

// Captions are written upright, in normal weight, in the interface's font,
// at the asked size but never below one point.
TEST(ThumbLayout, CaptionFontIsUprightNormalAndAtLeastOnePoint) {
  // Qt does not accept a point size of zero or less, so such requests are raised to 1.
  const struct {
    int asked;
    int expected;
  } sizes[] = {{9, 9}, {1, 1}, {0, 1}, {-3, 1}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.asked);
    const QFont font = kmo_caption_font(c.asked);
    EXPECT_EQ(font.pointSize(), c.expected);
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(font.weight(), int(QFont::Normal));
    EXPECT_EQ(font.family(), QFont(kmo_interface_font_family()).family());
  }
}

TEST(ThumbLayout, NamesAreCutAtTheirLastDotOnlyWhenTheyDoNotFit) {
  // The limits in the table are measured with the caption font itself, so "exactly as wide" and
  // "one pixel more" hold whatever face is installed.
  const QFontMetrics metrics(kmo_caption_font(8));
  const auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
  struct Case {
    const char* name;
    int available;
    // The reserve comes off the available width before comparing, and the name has to be narrower
    // than the rest: width + 5 with a reserve of 5 leaves the bare width, so the name is cut.
    int reserve;
    const char* expected;
  } cases[] = {
      {"a.b.cr2", width("a.b.cr2"), 0, "a.b"},          // exactly as wide: cut
      {"a.b.cr2", width("a.b.cr2") + 1, 0, "a.b.cr2"},  // fits
      {"a.b.cr2", width("a.b.cr2") + 5, 5, "a.b"},      // the reserve counts
      {".cr2", 1, 0, ".cr2"},                           // no dot after the first character
      {"IMG_0001", 1, 0, "IMG_0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kmo_cut_file_name(metrics, QString::fromLatin1(c.name), c.available, c.reserve),
              QString::fromLatin1(c.expected));
  }
}

// The order is fixed by the function, not by how the flags are combined. Empty parts drop out
// together with their paragraph mark, and the text is escaped because the result is rich text.
TEST(ThumbLayout, TooltipShowsTheChosenPartsInOrder) {
  kmo_tooltip_parts_t parts{"IMG_1.CR2", "1/250 f/8", "2026-01-02", "Cam", "A & B", "<x>"};
  kmo_tooltip_parts_t noTitle = parts;
  noTitle.title.clear();
  noTitle.description.clear();
  struct Case {
    unsigned flags;
    const kmo_tooltip_parts_t* parts;
    const char* expected;
  } cases[] = {
      {KMO_TT_TITLE, &noTitle, ""},
      {0, &parts, ""},
      {KMO_TT_TITLE | KMO_TT_DESCRIPTION | KMO_TT_FILENAME, &parts,
       "IMG_1.CR2<p><b>A &amp; B</b><p>&lt;x&gt;"},
      {KMO_TT_CAMERA | KMO_TT_DATE | KMO_TT_SHOOTING, &parts, "1/250 f/8<p>2026-01-02<p>Cam"},
      {KMO_TT_SHOOTING | KMO_TT_CAMERA | KMO_TT_TITLE, &noTitle, "1/250 f/8<p>Cam"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(kmo_tooltip_text(c.flags, *c.parts), QString::fromLatin1(c.expected));
  }
}

// The side is (width + margin) / 8 rounded down while that does not exceed a limit four below the
// line height. Past the limit it is the limit plus one, so it can be 13 where the limit is 12.
TEST(ThumbLayout, BadgeSideFollowsTheWidthUntilTheCaptionLineIsSmaller) {
  EXPECT_EQ(kmo_badge_side(75, 3, 16), 9);     // 78/8 = 9 <= 12
  EXPECT_EQ(kmo_badge_side(300, 10, 16), 13);  // 310/8 = 38 > 12: 12 + 1
  EXPECT_EQ(kmo_badge_side(70, 10, 16), 10);   // the margin counts: 80/8
  EXPECT_EQ(kmo_badge_side(92, 4, 16), 12);    // 96/8 = 12, equal to the line's 12
  EXPECT_EQ(kmo_badge_side(100, 4, 20), 13);   // 104/8 = 13 <= 16
}

}  // namespace
