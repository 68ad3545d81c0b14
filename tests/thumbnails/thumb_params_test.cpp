/*
 * Exercises the display options of a thumbnail view through the same actions a user would trigger,
 * then compares the option fields, the check marks, the greyed entries and the signals sent. A
 * choice goes from an action to its field, from there to the derived box, font, line height and
 * pixmaps, and is announced by sizeChanged or paramsChanged. Stored options take the other way in:
 * initFromSettings reads them under the view's key prefix and sets fields and actions alike. Tests
 * that write settings share the LastUsed group, so what one leaves stored can reach the next.
 */
#include "thumbnails/thumb_params.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>

#include "app/base/kmo_fontinfo.h"
#include "tests/support/menu_dump.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/thumb_layout.h"
#include "thumbnails/thumb_svg.h"
#include "vocab/kmo_settings.h"

namespace {

// Looks an action up by the number in its data, so tests do not depend on menu positions. The
// first match wins, and an action without data counts as 0. Callers use the result unchecked, so
// they may pass only numbers that their menu holds.
QAction* actionNumbered(const QList<QAction*>& actions, int number) {
  for (QAction* action : actions)
    if (action->data().toInt() == number) return action;
  return nullptr;
}

QStringList texts(const QList<QAction*>& actions) {
  QStringList result;
  for (QAction* action : actions) result << action->text();
  return result;
}

TEST(ThumbParams, GridHasOneTopMenuAndTheLargeSizes) {
  thumb_params_t grid(true, true, 10, 12);
  thumb_params_t strip(false, false, 3, 3);
  ASSERT_NE(grid.topMenu, nullptr);
  // Without a top menu the strip still has its actions, which the checks below and other tests use
  // directly.
  EXPECT_EQ(strip.topMenu, nullptr);
  QStringList top;
  for (QAction* action : grid.topMenu->actions()) top << action->text();
  EXPECT_EQ(top, QStringList({"Show filenames", "Show Rating/Label", "Show EXIF data",
                              "Show Locked/Read-only status", "Thumbnail size", "Tooltips"}));
  EXPECT_EQ(grid.sizeActions.first()->text(), "800 px");
  EXPECT_EQ(grid.sizeActions.last()->text(), "125 px");
  EXPECT_EQ(strip.sizeActions.first()->text(), "600 px");
  EXPECT_EQ(strip.sizeActions.last()->text(), "75 px");
  // The blank at the start belongs to the entry's text and sets it in under its heading.
  EXPECT_EQ(texts(strip.exifFieldsActions).first(), " Exposure: shutter/aperture");
  EXPECT_TRUE(strip.exifFieldsActions.first()->isChecked());
  EXPECT_TRUE(strip.exifDisplayActions.first()->isChecked());
  // A new object starts at a width of 150 before any settings are read, hence a box of 150 by 100.
  EXPECT_EQ(strip.thumbnailBox, QSize(150, 100));
  EXPECT_EQ(strip.loadingPixmap.size(), QSize(150, 100));
}

// The grid's whole options menu as built: every entry's text, place,
// number, state and group.
TEST(ThumbParams, TheOptionsMenuHoldsEveryChoiceInPlace) {
  thumb_params_t grid(true, true, 10, 12);
  ASSERT_NE(grid.topMenu, nullptr);
  // Size entries carry their width in pixels as number, the other choices their index. The tooltip
  // entries are in no exclusive group, since several can be ticked at once. EXIF entries sit one
  // blank further in because their texts begin with one.
  const char* const expected = R"(Show filenames
  Do not show [ ] #0 excl
  Below thumbnail [x] #1 excl
  Overlay [ ] #2 excl
Show Rating/Label
  Do not show [ ] #0 excl
  Below thumbnail [x] #1 excl
  Overlay [ ] #2 excl
Show EXIF data
  Data to display off
   Exposure: shutter/aperture [x] #0 excl
   Exposure extended: +ISO, Correction [ ] #1 excl
   EXIF timestamp [ ] #2 excl
   Camera make/model [ ] #3 excl
   Image size [ ] #4 excl
  -
  Display at off
   Do not show [x] #0 excl
   Above thumbnail [ ] #1 excl
   Overlay [ ] #2 excl
Show Locked/Read-only status [ ]
Thumbnail size
  800 px [ ] #800 excl
  700 px [ ] #700 excl
  600 px [ ] #600 excl
  500 px [ ] #500 excl
  400 px [ ] #400 excl
  350 px [ ] #350 excl
  300 px [ ] #300 excl
  250 px [ ] #250 excl
  200 px [ ] #200 excl
  150 px [x] #150 excl
  125 px [ ] #125 excl
  -
  More space for vertical images [ ]
  -
  Display Thumbnails [x]
Tooltips
  Filename [ ] #0
  Title (IPTC/XMP) [ ] #1
  Description (IPTC/XMP) [ ] #2
  EXIF Shooting info [ ] #3
  EXIF Date [ ] #4
  Camera Model [ ] #5)";
  EXPECT_EQ(kmo::test::menuText(grid.topMenu), std::string(expected));
}

// The badges of a cell are drawn from their own pictures at the badge size:
// the stars of the three schemes, the padlock and the no-entry sign.
TEST(ThumbParams, EveryBadgeIsMadeFromItsPicture) {
  thumb_params_t strip(false, false, 3, 3);
  strip.applyStyle({}, QString(), kmo_fontinfo_t(), 8, false);
  const QSize side = strip.starContour.size();
  ASSERT_FALSE(side.isEmpty());
  const struct {
    const char* path;
    // A reference to the member, so the picture compared is the one the view would draw.
    const QPixmap& made;
  } badges[] = {{":/svg/star-contour.svg", strip.starContour},
                {":/svg/star-fill-black-opaq.svg", strip.starFillBlack},
                {":/svg/star-fill-opaq.svg", strip.starFill},
                {":/svg/star-contour-white-opaq.svg", strip.starContourWhite},
                {":/svg/padlock.svg", strip.padlock},
                {":/svg/no-entry.svg", strip.noEntry}};
  QList<QImage> seen;
  for (const auto& b : badges) {
    SCOPED_TRACE(b.path);
    ASSERT_FALSE(b.made.isNull());
    EXPECT_EQ(b.made.size(), side);
    // Both sides are brought to one format so that the comparison is about pixels and not about
    // how each picture is stored.
    const QImage image = b.made.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image, kmo_render_svg(QString::fromLatin1(b.path), side).toImage().convertToFormat(QImage::Format_ARGB32));
    // The check above ties a badge to its path; this one makes sure that two paths do not render
    // alike, which would hide a mix-up between them.
    EXPECT_FALSE(seen.contains(image)) << "two badges share a picture";
    seen << image;
  }
}

TEST(ThumbParams, SizeChoiceChangesTheBoxOnceAndSaysSo) {
  thumb_params_t grid(true, true, 10, 12);
  QSignalSpy size(&grid, &thumb_params_t::sizeChanged);
  actionNumbered(grid.sizeActions, 300)->trigger();
  EXPECT_EQ(grid.thumbnailBox, QSize(300, 200));
  EXPECT_EQ(grid.thumbnailWidth, 300);
  EXPECT_EQ(grid.loadingPixmap.size(), QSize(300, 200));
  EXPECT_EQ(size.count(), 1);
  // Choosing the size already in use changes nothing, so no second signal may come; a view would
  // otherwise lay itself out again for nothing.
  actionNumbered(grid.sizeActions, 300)->trigger();
  EXPECT_EQ(size.count(), 1);
  // Square keeps the width and raises the height to it, from 300 by 200 to 300 by 300.
  grid.squareAction->trigger();
  EXPECT_EQ(grid.thumbnailBox, QSize(300, 300));
  EXPECT_TRUE(grid.square);
  EXPECT_EQ(size.count(), 2);
  // The square setting outlives a change of size: 125 gives 125 by 125 and not 125 by 83.
  actionNumbered(grid.sizeActions, 125)->trigger();
  EXPECT_EQ(grid.thumbnailBox, QSize(125, 125));
}

TEST(ThumbParams, WithoutThumbnailsTheNamesGoBelow) {
  thumb_params_t strip(false, false, 3, 3);
  // Name and rating start as overlays so that turning thumbnails off has something to move.
  actionNumbered(strip.filenamesActions, 2)->trigger();
  actionNumbered(strip.ratingActions, 2)->trigger();
  ASSERT_EQ(strip.filenamesMode, 2);
  // The spy is made after the setup, so the count further down is that of the thumbnail switch
  // alone.
  QSignalSpy size(&strip, &thumb_params_t::sizeChanged);
  strip.displayIconAction->trigger();
  EXPECT_FALSE(strip.showIcons);
  EXPECT_EQ(strip.filenamesMode, 1);
  EXPECT_EQ(strip.ratingMode, 1);
  EXPECT_TRUE(actionNumbered(strip.filenamesActions, 1)->isChecked());
  // Hiding the name is greyed as well as overlaying it, since a cell without picture or name would
  // show nothing to tell files apart. Rating and EXIF may stay hidden.
  EXPECT_FALSE(actionNumbered(strip.filenamesActions, 0)->isEnabled());
  EXPECT_FALSE(actionNumbered(strip.filenamesActions, 2)->isEnabled());
  EXPECT_FALSE(strip.squareAction->isEnabled());
  EXPECT_FALSE(strip.sizeActions.first()->isEnabled());
  EXPECT_EQ(size.count(), 1);
  // The cell is as wide as the sample caption and holds name and rating.
  const int line = strip.lineHeight + strip.lineHeight / 4;
  EXPECT_EQ(strip.itemSize().height(), 9 + 2 * line);
  const int captionWidth = strip.metrics.horizontalAdvance(QLatin1String(kmo_cell_sample_name));
  ASSERT_GT(captionWidth, 0);
  // The width comes from the sample caption and not from the names in the folder, so it is the
  // same for each cell of the view.
  EXPECT_EQ(strip.itemWidth(), captionWidth + 2 * strip.hMargin);
  EXPECT_EQ(strip.itemSize().width(), strip.itemWidth());

  strip.displayIconAction->trigger();
  // With thumbnails the cell follows the thumbnail's box again.
  EXPECT_NE(strip.itemWidth(), captionWidth + 2 * strip.hMargin);
  for (QAction* action : strip.filenamesActions) EXPECT_TRUE(action->isEnabled());
  EXPECT_TRUE(actionNumbered(strip.ratingActions, 2)->isEnabled());
  // The overlay chosen at the start is not brought back: thumbnails on again frees the choices but
  // leaves the name below.
  EXPECT_EQ(strip.filenamesMode, 1);
}

// Turning thumbnails off moves every overlaid text below and brings a
// hidden name back, for each start of the three placements; what was
// already below or hidden (rating, EXIF) stays. Each placement's check mark
// follows, and only the overlay choices are greyed.
TEST(ThumbParams, WithoutThumbnailsEveryPlacementIsNormalised) {
  // Each row gives the three modes before and after thumbnails are turned off. In {2, 0, 1} the
  // overlaid name moves to 1, the hidden rating stays 0 and the EXIF line stays 1. Only the name
  // also goes from 0 to 1.
  const struct {
    int filenames, rating, exif;
    int filenamesAfter, ratingAfter, exifAfter;
  } cases[] = {
      {0, 0, 0, 1, 0, 0},
      {1, 1, 1, 1, 1, 1},
      {2, 2, 2, 1, 1, 1},
      {2, 0, 1, 1, 0, 1},
      {0, 2, 0, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filenames << c.rating << c.exif);
    thumb_params_t strip(false, false, 3, 3);
    actionNumbered(strip.filenamesActions, c.filenames)->trigger();
    actionNumbered(strip.ratingActions, c.rating)->trigger();
    actionNumbered(strip.exifDisplayActions, c.exif)->trigger();
    // Makes sure the starting state was reached, as the strip may already hold a chosen value and
    // the trigger then changes nothing.
    ASSERT_EQ(strip.exifDisplay, c.exif);
    strip.displayIconAction->trigger();
    ASSERT_FALSE(strip.showIcons);
    EXPECT_EQ(strip.filenamesMode, c.filenamesAfter);
    EXPECT_EQ(strip.ratingMode, c.ratingAfter);
    EXPECT_EQ(strip.exifDisplay, c.exifAfter);
    const struct {
      const QList<QAction*>& actions;
      int checked;
    } groups[] = {{strip.filenamesActions, c.filenamesAfter},
                  {strip.ratingActions, c.ratingAfter},
                  {strip.exifDisplayActions, c.exifAfter}};
    // The whole group is compared, so a mark left behind on the old choice fails as surely as one
    // missing on the new.
    for (const auto& g : groups)
      for (QAction* action : g.actions) EXPECT_EQ(action->isChecked(), action->data().toInt() == g.checked);
    EXPECT_TRUE(actionNumbered(strip.ratingActions, 0)->isEnabled());
    EXPECT_TRUE(actionNumbered(strip.ratingActions, 1)->isEnabled());
    EXPECT_FALSE(actionNumbered(strip.ratingActions, 2)->isEnabled());
    EXPECT_TRUE(actionNumbered(strip.exifDisplayActions, 0)->isEnabled());
    EXPECT_TRUE(actionNumbered(strip.exifDisplayActions, 1)->isEnabled());
    EXPECT_FALSE(actionNumbered(strip.exifDisplayActions, 2)->isEnabled());
    strip.displayIconAction->trigger();
    // Turning thumbnails on again has to free the entries that were greyed, including the one that
    // hides the name.
    for (const auto& g : groups)
      for (QAction* action : g.actions) EXPECT_TRUE(action->isEnabled()) << qPrintable(action->text());
  }
}

TEST(ThumbParams, ChoicesChangeTheOptionsOnlyFromTheirActions) {
  thumb_params_t strip(false, false, 3, 3);
  QSignalSpy params(&strip, &thumb_params_t::paramsChanged);
  // Called directly there is no sending action to read a number from, so the option stays and no
  // signal goes out.
  strip.changeShowFilenames();  // not from an action
  strip.changeExifMode();
  EXPECT_EQ(params.count(), 0);
  actionNumbered(strip.exifFieldsActions, 4)->trigger();
  actionNumbered(strip.exifDisplayActions, 2)->trigger();
  actionNumbered(strip.filenamesActions, 1)->trigger();  // unchanged
  EXPECT_EQ(strip.exifFields, 4);
  EXPECT_EQ(strip.exifDisplay, 2);
  // Two of the three triggers count: the names were already below, so choosing 1 again is silent.
  EXPECT_EQ(params.count(), 2);
  strip.tooltipActions[1]->trigger();
  strip.tooltipActions[5]->trigger();
  // Each tooltip action toggles the bit of its index: 1 << 1 is 0x02 and 1 << 5 is 0x20, together
  // 0x22.
  EXPECT_EQ(strip.tooltipFlags, 0x22u);
  strip.lockedAction->trigger();
  EXPECT_TRUE(strip.showLocked);
  // The two from before, one for each of the two tooltip entries and one for the lock mark make
  // five.
  EXPECT_EQ(params.count(), 5);
}

TEST(ThumbParams, OptionsComeFromTheLastUsedGroup) {
  {
    // Options are written through an object of its own for the group, which is gone before the
    // view reads them; the key is the view's prefix followed by the option's name.
    KMO_Settings settings("LastUsed");
    settings.setValue("FilmstripThumbnailWidth", 12);  // too small: the default
    settings.setValue("FilmstripTooltipMode", 0x21u);
    settings.setValue("FilmstripExifDisplay", 7u);  // no such choice
    settings.setValue("GridThumbnailWidth", 333);   // not in the table
    settings.setValue("GridThumbnailSquare", true);
  }
  KMO_Settings settings;
  thumb_params_t strip(false, false, 3, 3);
  strip.initFromSettings(settings, 100, "Filmstrip", 0, 0);
  EXPECT_EQ(strip.thumbnailWidth, 100);
  // The height is 2 * 100 / 3 = 66, rounded down.
  EXPECT_EQ(strip.thumbnailBox, QSize(100, 66));
  EXPECT_TRUE(actionNumbered(strip.sizeActions, 100)->isChecked());
  EXPECT_EQ(strip.ratingMode, 2);  // default width below 150
  // 0x21 has bits 0 and 5 set, which is why the entries 0 and 5 are ticked below and entry 1 is
  // not.
  EXPECT_EQ(strip.tooltipFlags, 0x21u);
  EXPECT_TRUE(strip.tooltipActions[0]->isChecked());
  EXPECT_FALSE(strip.tooltipActions[1]->isChecked());
  EXPECT_TRUE(strip.tooltipActions[5]->isChecked());
  // A stored number without an entry is kept as it is; it just leaves the group without a check
  // mark.
  EXPECT_EQ(strip.exifDisplay, 7);
  for (QAction* action : strip.exifDisplayActions) EXPECT_FALSE(action->isChecked());
  EXPECT_EQ(strip.loadingPixmap.size(), QSize(100, 66));

  thumb_params_t grid(true, true, 10, 12);
  // The two trailing arguments are the defaults for the EXIF placement and the lock mark. Neither
  // is stored for the grid, so 1 and 1 show up as exifDisplay 1 and showLocked true.
  grid.initFromSettings(settings, 300, "Grid", 1, 1);
  // A width missing from the size table is still used as long as it is not too small, and the
  // stored square setting makes the height equal to it.
  EXPECT_EQ(grid.thumbnailBox, QSize(333, 333));
  EXPECT_TRUE(grid.showLocked);
  EXPECT_TRUE(grid.lockedAction->isChecked());
  EXPECT_EQ(grid.ratingMode, 1);
  // Seven is the three lowest bits: file name, title and description.
  EXPECT_EQ(grid.tooltipFlags, 7u);
  EXPECT_EQ(grid.exifDisplay, 1);
  for (QAction* action : grid.sizeActions) EXPECT_FALSE(action->isChecked());
}

// Thumbnails stored as off take effect on reading: the overlaid name moves
// below, the size and square choices are greyed; stored as on again, a
// second reading brings the choices back.
TEST(ThumbParams, StoredThumbnailsOffGreyTheSizesAndMoveTheNameBelow) {
  {
    KMO_Settings settings("LastUsed");
    settings.setValue("StripShowIcons", false);
    settings.setValue("StripFilenames", 2);
  }
  KMO_Settings settings;
  thumb_params_t strip(false, false, 3, 3);
  // Made before the reading so that signals sent from within initFromSettings are caught.
  QSignalSpy size(&strip, &thumb_params_t::sizeChanged);
  strip.initFromSettings(settings, 100, "Strip", 0, 0);
  EXPECT_FALSE(strip.showIcons);
  EXPECT_FALSE(strip.displayIconAction->isChecked());
  // The stored 2 is not taken over as it is: with thumbnails off the name goes below, just as when
  // the user switches them off.
  EXPECT_EQ(strip.filenamesMode, 1);
  EXPECT_TRUE(actionNumbered(strip.filenamesActions, 1)->isChecked());
  EXPECT_FALSE(actionNumbered(strip.filenamesActions, 2)->isEnabled());
  EXPECT_FALSE(strip.squareAction->isEnabled());
  for (QAction* action : strip.sizeActions) EXPECT_FALSE(action->isEnabled());
  // At least one, because reading several options may announce the size more than once.
  EXPECT_GE(size.count(), 1);

  {
    // Written through a second object; the settings object above is used again and has to see the
    // new value.
    KMO_Settings again("LastUsed");
    again.setValue("StripShowIcons", true);
  }
  strip.initFromSettings(settings, 100, "Strip", 0, 0);
  EXPECT_TRUE(strip.showIcons);
  EXPECT_TRUE(strip.squareAction->isEnabled());
  for (QAction* action : strip.sizeActions) EXPECT_TRUE(action->isEnabled());
  EXPECT_TRUE(actionNumbered(strip.filenamesActions, 2)->isEnabled());
  {
    // The next test reads under the same prefix, so these keys would otherwise reach it.
    KMO_Settings clean("LastUsed");
    clean.remove("StripShowIcons");
    clean.remove("StripFilenames");
  }
}

// The caption font follows the width read from the settings: at 75 pixels
// the automatic size is down to its smallest, with the line height and the
// badges made for it.
TEST(ThumbParams, TheCaptionFontFollowsTheStoredWidth) {
  {
    KMO_Settings settings("LastUsed");
    settings.setValue("StripThumbnailWidth", 75);
  }
  KMO_Settings settings;
  thumb_params_t strip(false, false, 3, 3);
  // With a fixed caption size the width would have no influence and the test would prove nothing.
  ASSERT_TRUE(strip.autoFontSize);
  const int before = strip.font.pointSize();
  strip.initFromSettings(settings, 200, "Strip", 0, 0);
  EXPECT_EQ(strip.thumbnailWidth, 75);
  EXPECT_EQ(strip.font.pointSize(), 7);
  // Guards the test itself: had the font been at 7 points from the start, the check above would
  // pass without any change.
  EXPECT_NE(strip.font.pointSize(), before);
  // The line height has to be measured anew with the smaller font, or cells would keep room for
  // the old one.
  EXPECT_EQ(strip.lineHeight, QFontMetrics(strip.font).height());
  EXPECT_EQ(strip.loadingPixmap.size(), strip.thumbnailBox);
}

// Without stored options a view shows thumbnails 2:3 high with their names
// below, the shooting line below them, file name, title and description
// as tooltips and no lock mark; the rating sits over the thumbnail of a
// view narrower than 150 pixels by default, below it from 150 on. A stored
// width counts from 20 pixels.
TEST(ThumbParams, UnstoredOptionsTakeTheirDefaultsAndAStoredWidthCountsFromTwenty) {
  // The rating depends on the default width and not on the stored one: {20, 150} shows a view 20
  // pixels wide whose rating is still below, as 150 is not under the limit. With 19 stored the
  // width itself falls back to 150.
  const struct {
    QVariant storedWidth;  // invalid: none stored
    int defaultWidth;
    int width;
    int rating;
  } cases[] = {{QVariant(), 149, 149, 2}, {QVariant(), 150, 150, 1}, {19, 150, 150, 1}, {20, 150, 20, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.storedWidth.toString().toStdString() << ", default "
                                    << c.defaultWidth);
    // The whole group goes, since any option left by an earlier test would hide the default looked
    // for here.
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    if (c.storedWidth.isValid()) KMO_Settings("LastUsed").setValue("ViewThumbnailWidth", c.storedWidth);
    KMO_Settings settings;
    thumb_params_t view(false, false, 3, 3);
    view.initFromSettings(settings, c.defaultWidth, "View", 0, 0);
    EXPECT_EQ(view.thumbnailWidth, c.width);
    // In whole numbers 149 gives 298 / 3 = 99 and 20 gives 40 / 3 = 13.
    EXPECT_EQ(view.thumbnailBox, QSize(c.width, 2 * c.width / 3));
    EXPECT_FALSE(view.square);
    EXPECT_FALSE(view.squareAction->isChecked());
    EXPECT_TRUE(view.showIcons);
    EXPECT_TRUE(view.displayIconAction->isChecked());
    EXPECT_FALSE(view.showLocked);
    EXPECT_EQ(view.filenamesMode, 1);
    EXPECT_TRUE(actionNumbered(view.filenamesActions, 1)->isChecked());
    EXPECT_EQ(view.ratingMode, c.rating);
    EXPECT_TRUE(actionNumbered(view.ratingActions, c.rating)->isChecked());
    EXPECT_EQ(view.tooltipFlags, 7u);
    // Reading without a stored value chooses entry 2, while a newly made object has entry 0
    // ticked.
    EXPECT_EQ(view.exifFields, 2);
    EXPECT_TRUE(actionNumbered(view.exifFieldsActions, 2)->isChecked());
    EXPECT_EQ(view.exifDisplay, 0);
  }
  // Removes the last case's stored width for the tests that follow.
  KMO_Settings().remove(QStringLiteral("LastUsed"));
}

TEST(ThumbParams, StyleSetsTheColoursAndTheCaptionSize) {
  const QHash<QString, QString> theme = {{"filmstripForeground", "#c0c0c0"},
                                         {"filmgridSelectedForeground", "#ffffff"},
                                         {"filmstripSelectedForeground", "#eeeeee"},
                                         {"filmstripBadge", "#202020"}};
  kmo_fontinfo_t fonts;
  thumb_params_t grid(true, true, 10, 12);
  // The last argument picks the grid's colour names over the strip's: with true the selected
  // foreground is the filmgrid one, while the plain foreground and the badge keep their filmstrip
  // names. A positive size, here 10, fixes the caption font and turns the automatic size off.
  grid.applyStyle(theme, "QMenu { color: red; }", fonts, 10, true);
  ASSERT_EQ(grid.colors.size(), 12);
  EXPECT_EQ(grid.colors[2], "#c0c0c0");
  EXPECT_EQ(grid.colors[3], "#ffffff");
  EXPECT_EQ(grid.colors[4], "#202020");
  // A name the theme lacks leaves an empty string in its place, so the other colours keep their
  // index and the list its length of 12.
  EXPECT_EQ(grid.colors[0], "");  // not in the theme
  EXPECT_FALSE(grid.autoFontSize);
  EXPECT_EQ(grid.font.pointSize(), 10);
  EXPECT_EQ(grid.sizeMenu->styleSheet(), "QMenu { color: red; }");

  thumb_params_t strip(false, false, 3, 3);
  // A size of -1 asks for the automatic caption font, which then starts from the side bar's size.
  strip.applyStyle(theme, QString(), fonts, -1, false);
  EXPECT_EQ(strip.colors[3], "#eeeeee");
  EXPECT_TRUE(strip.autoFontSize);
  EXPECT_EQ(strip.fontSize, fonts.sideBarFontSize);
  EXPECT_EQ(strip.font.family(), kmo_interface_font_family());
}

// A theme change restyles the same parameters: the colours are replaced, not
// appended after the old ones, and the caption size follows the new choice.
TEST(ThumbParams, RestylingReplacesTheColoursAndTheCaptionSize) {
  kmo_fontinfo_t fonts;
  thumb_params_t grid(true, true, 10, 12);
  grid.applyStyle({{"filmstripForeground", "#111111"}, {"filmstripBadge", "#222222"}}, "QMenu { color: red; }", fonts,
                  10, true);
  // Zero asks for the automatic size just as -1 does, so the fixed 10 of the first style must not
  // survive.
  grid.applyStyle({{"filmstripForeground", "#333333"}, {"filmgridSelectedForeground", "#444444"}},
                  "QMenu { color: blue; }", fonts, 0, true);
  // Appending would make 24 entries and leave the old colours at the indices that are read.
  ASSERT_EQ(grid.colors.size(), 12);
  EXPECT_EQ(grid.colors[2], "#333333");
  EXPECT_EQ(grid.colors[3], "#444444");
  // The second theme has no badge colour; the entry becomes empty and does not keep the one of the
  // first.
  EXPECT_EQ(grid.colors[4], "");
  EXPECT_TRUE(grid.autoFontSize);
  EXPECT_EQ(grid.fontSize, fonts.sideBarFontSize);
  EXPECT_EQ(grid.sizeMenu->styleSheet(), "QMenu { color: blue; }");
}

TEST(ThumbParams, AutomaticCaptionFontStopsAtSevenPointsAtSeventyFivePixels) {
  thumb_params_t strip(false, false, 3, 3);
  QSignalSpy size(&strip, &thumb_params_t::sizeChanged);
  actionNumbered(strip.sizeActions, 75)->trigger();
  EXPECT_EQ(strip.font.pointSize(), 7);
  EXPECT_EQ(strip.lineHeight, QFontMetrics(strip.font).height());
  // Box, font and line height change together but are announced once, so a view lays itself out a
  // single time.
  EXPECT_EQ(size.count(), 1);
}

TEST(ThumbParams, NamesAndTooltipsOfACell) {
  thumb_params_t strip(false, false, 3, 3);
  const QString name = "a.b.cr2";
  // A name just too wide for the box is cut; the reserve is four times as
  // large without thumbnails.
  strip.thumbnailBox.setWidth(strip.metrics.horizontalAdvance(name));
  EXPECT_EQ(strip.cutFileName(name, 0), "a.b");
  // The reserve is larger than the whole box, yet the name stays: its last dot is the first
  // character and a cut would leave nothing.
  EXPECT_EQ(strip.cutFileName(".cr2", 1000), ".cr2");
  strip.thumbnailBox.setWidth(1000);
  EXPECT_EQ(strip.cutFileName(name, 0), name);

  // A plain item model will do, because the tooltip is built from the data stored under the
  // index's roles.
  QStandardItemModel model(1, 1);
  const QModelIndex index = model.index(0, 0);
  model.setData(index, name, TMR_NAME);
  model.setData(index, QString(), TMR_TITLE);
  // Bit 1 asks for the title alone, and the title is empty, so there is no tooltip and no stray
  // paragraph mark.
  strip.tooltipFlags = 0x2;
  EXPECT_EQ(strip.getTooltip(index), "");
  strip.tooltipFlags = 0x3;
  model.setData(index, "Sunset", TMR_TITLE);
  EXPECT_EQ(strip.getTooltip(index), "a.b.cr2<p><b>Sunset</b>");
  // Every part comes from its own role of the row, in the tooltip's order.
  model.setData(index, "1/250 f/8", TMR_EXIF_EXPOSURE);
  model.setData(index, "2026-05-01 10:00", TMR_EXIF_TIMESTAMP);
  model.setData(index, "Body X", TMR_EXIF_CAMERA);
  model.setData(index, "By the sea", TMR_DESCRIPTION);
  // 0x3F sets all six bits. Title and description have the bits 1 and 2 but come last, after
  // shooting info, date and camera with 3 to 5: the order of the parts is not that of the bits.
  strip.tooltipFlags = 0x3F;
  EXPECT_EQ(strip.getTooltip(index),
            "a.b.cr2<p>1/250 f/8<p>2026-05-01 10:00<p>Body X<p><b>Sunset</b><p>By the sea");
}

}  // namespace
