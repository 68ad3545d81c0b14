#include "thumbnails/kmo_film_strip_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include "app/base/kmo_fontinfo.h"
#include "tests/support/recording_style.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumb_params.h"

namespace {

// A light cell with dark texts and dark contour stars.
const QColor background(0xc0, 0xc0, 0xc0);
const QColor labelOne(0xa0, 0x20, 0x20);

QHash<QString, QString> theme() {
  return {{"filmstripBackground", "#c0c0c0"},          {"filmstripSelectedBackground", "#a0a0a0"},
          {"filmstripForeground", "#303030"},          {"filmgridSelectedForeground", "#202020"},
          {"filmstripSelectedForeground", "#202020"},  {"filmstripBadge", "#707070"},
          {"filmsStripBadgeSel", "#808080"},           {"filmCheckedForeground", "#101010"},
          {"filmCheckedSelectedForeground", "#101010"}};
}

struct ThumbnailCell : ::testing::Test {
  thumb_params_t params{false, false, 3, 3};
  QStandardItemModel model{1, 1};
  KMO_FilmStripItem delegate{&params, nullptr};

  ThumbnailCell() {
    params.applyStyle(theme(), QString(), kmo_fontinfo_t(), 8, false);
    set(TMR_NAME, "IMG_0001.CR2");
    set(TMR_RATING_LABEL, QPoint(0, 0));
    set(TMR_HAS_THUMBNAIL, false);
    set(TMR_OWN_SELECTION, true);
  }
  void set(int role, const QVariant& value) { model.setData(model.index(0, 0), value, role); }
  // The badges' colours: the padlock of a locked file, the no-entry sign of
  // a file whose sidecar is off.
  const QColor padlockGold{0xc8, 0x96, 0x19};
  const QColor noEntryRed{0xd0, 0x20, 0x20};
  // A locked file with its sidecar off over a thumbnail of the background
  // colour, so that only the badges stand out.
  void badgesOverAPlainThumbnail() {
    set(TMR_LOCKED, true);
    set(TMR_XMP_OFF, true);
    set(TMR_HAS_THUMBNAIL, true);
    QPixmap grey(150, 100);
    grey.fill(background);
    set(TMR_THUMBNAIL, grey);
  }

  // One cell painted at the top left of an image of the background colour,
  // `extraWidth` wider than the cell asks for, on a screen of pixel density
  // `ratio` (a painter scales only for densities above one).
  QImage render(int extraWidth = 0, double ratio = 1.0) {
    const QSize size = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)) + QSize(extraWidth, 0);
    QImage image(size * std::max(ratio, 1.0), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Enabled;
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
  }
  // The one cell the style of `owner` was asked to draw for the cell painted
  // at the top left with `state`.
  QStyleOptionViewItem drawnCell(RecordingStyle& style, QWidget& owner, QStyle::State state) {
    const QSize size = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0));
    style.cells.clear();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = state;
    option.widget = &owner;
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    EXPECT_EQ(style.cells.size(), 1u);
    return style.cells.empty() ? QStyleOptionViewItem() : style.cells.front();
  }
};

// Pixels of `rect` that are close to `color`.
int countNear(const QImage& image, const QRect& rect, const QColor& color, int tolerance = 24) {
  int count = 0;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++count;
    }
  return count;
}

// Where the thumbnail box and the rating row of the cell lie.
struct Places {
  QRect box;
  double starStep;
  int fiveStars;
  double starsLeft;
  int rowTop;
};

Places places(const thumb_params_t& p) {
  const QSize cell = p.itemSize();
  const int bw = p.thumbnailBox.width();
  const int bh = p.thumbnailBox.height();
  const int top = p.vMargin + bh / 40;
  Places at;
  at.box = QRect((cell.width() - bw) / 2, top, bw, bh);
  at.starStep = p.starContour.height() + 1;
  at.fiveStars = int(5 * at.starStep);
  at.starsLeft = (cell.width() - at.fiveStars) / 2.0;
  at.rowTop = p.lineHeight / 4 + (bh + 39) / 40 + top + bh;
  return at;
}

// Pixels of `rect` much darker than the background.
int countDark(const QImage& image, const QRect& rect) {
  int count = 0;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (image.pixelColor(x, y).lightness() < 0x80) ++count;
  return count;
}

TEST_F(ThumbnailCell, LoadingPictureCentredWithoutAThumbnail) {
  const QImage cell = render();
  const Places at = places(params);
  ASSERT_EQ(params.loadingPixmap.size(), at.box.size());
  QImage expected(at.box.size(), QImage::Format_ARGB32_Premultiplied);
  expected.fill(background);
  QPainter painter(&expected);
  painter.drawPixmap(0, 0, params.loadingPixmap);
  painter.end();
  EXPECT_EQ(cell.copy(at.box), expected);
}

TEST_F(ThumbnailCell, ThumbnailCentredInTheBoxUnlessTooNarrow) {
  struct Case {
    QSize size;
    int redPixels;
  } cases[] = {{{60, 40}, 60 * 40}, {{150, 100}, 150 * 100}, {{10, 40}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.width());
    QPixmap red(c.size);
    red.fill(Qt::red);
    set(TMR_THUMBNAIL, red);
    set(TMR_HAS_THUMBNAIL, true);
    const QImage cell = render();
    const Places at = places(params);
    const QRect centred(at.box.center() - QPoint(c.size.width() / 2 - 1, c.size.height() / 2 - 1), c.size);
    EXPECT_EQ(countNear(cell, cell.rect(), Qt::red, 0), c.redPixels);
    EXPECT_EQ(countNear(cell, centred, Qt::red, 0), c.redPixels);
    // Neither the thumbnail nor the loading picture for a sliver.
    if (c.redPixels == 0) EXPECT_EQ(countNear(cell, at.box, background, 0), at.box.width() * at.box.height());
  }
}

TEST_F(ThumbnailCell, StarsFollowTheRatingUpToFive) {
  struct Case {
    int rating;
    int stars;
  } cases[] = {{7, 5}, {5, 5}, {2, 2}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    set(TMR_RATING_LABEL, QPoint(c.rating, 0));
    const QImage cell = render();
    const Places at = places(params);
    const int side = int(at.starStep) - 1;
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const QRect slot(int(at.starsLeft + i * at.starStep), at.rowTop, side, side);
      EXPECT_EQ(countDark(cell, slot) > side, i < c.stars);
    }
    // No pill without a colour label when the rating is below the thumbnail.
    const QPoint pillEnd(int(at.starsLeft - at.starStep / 4), at.rowTop + side / 2);
    EXPECT_EQ(cell.pixelColor(pillEnd), background);
  }
}

TEST_F(ThumbnailCell, RejectIsWhiteOnTheLabelPillAndRedWithoutLabel) {
  const Places at = places(params);
  const int side = int(at.starStep) - 1;
  const int pillLeft = int((params.itemSize().width() - (at.fiveStars + at.starStep)) / 2);
  const QRect pill(pillLeft + 2, at.rowTop + 1, at.fiveStars, side - 2);
  const QRect row(0, at.rowTop, params.itemSize().width(), 3 * side);

  set(TMR_RATING_LABEL, QPoint(-1, 1));
  QImage cell = render();
  EXPECT_GT(countNear(cell, pill, labelOne, 4), side);
  EXPECT_GT(countNear(cell, row, Qt::white, 40), 10);
  EXPECT_EQ(countNear(cell, row, Qt::red, 40), 0);

  set(TMR_RATING_LABEL, QPoint(-1, 0));
  cell = render();
  EXPECT_EQ(countNear(cell, row, labelOne, 4), 0);
  EXPECT_GT(countNear(cell, row, Qt::red, 40), 10);
  EXPECT_EQ(countNear(cell, row, Qt::white, 40), 0);
}

TEST_F(ThumbnailCell, OverlaysNeedTheThemeColours) {
  thumb_params_t bare(false, false, 3, 3);  // no style applied yet
  set(TMR_RATING_LABEL, QPoint(5, 2));
  const QImage styled = render();
  delegate.params = &bare;
  const QImage unstyled = render();
  const Places at = places(bare);
  const QRect row(0, at.rowTop, unstyled.width(), int(at.starStep));
  EXPECT_GT(countNear(styled, row, QColor(0xb0, 0xb0, 0x20), 4), 0);  // label 2 pill
  EXPECT_EQ(countNear(unstyled, row, QColor(0xb0, 0xb0, 0x20), 4), 0);
  EXPECT_EQ(countDark(unstyled, row), 0);
}

TEST_F(ThumbnailCell, BadgesFollowTheOptionsAndTheSelectionMode) {
  struct Case {
    const char* what;
    bool showLocked, ownSelection, checked;
    bool badges, checkBox;
  } cases[] = {
      {"badges hidden by the option", false, true, false, false, false},
      {"badges shown", true, true, false, true, false},
      {"check box of a checked cell", false, true, true, false, true},
      {"no check box in the standard selection mode", false, false, true, false, false},
  };
  badgesOverAPlainThumbnail();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    params.showLocked = c.showLocked;
    set(TMR_OWN_SELECTION, c.ownSelection);
    set(TMR_CHECKED, c.checked);
    const QImage cell = render();
    const QRect corner(cell.width() / 2, 0, cell.width() / 2, params.vMargin + 2 * params.padlock.height());
    EXPECT_EQ(countNear(cell, corner, padlockGold, 4) > 0, c.badges);
    EXPECT_EQ(countNear(cell, corner, noEntryRed, 4) > 0, c.badges);
    const int untouched = countNear(cell, corner, background, 0);
    EXPECT_EQ(untouched == corner.width() * corner.height(), !c.badges && !c.checkBox);
  }
}

// The badges keep their place in the cell's own units on a screen of any
// pixel density: the gap before the corner shrinks with the density, and a
// density below one counts as one.
TEST_F(ThumbnailCell, BadgesKeepTheirPlaceAtEveryPixelDensity) {
  params.showLocked = true;
  badgesOverAPlainThumbnail();
  const QSize size = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0));
  QStyleOptionButton button;
  const int iw =
      QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr).size().width();
  ASSERT_GT(iw, 4);
  // The first column, in cell units, holding a pixel near `color`.
  const auto firstColumn = [](const QImage& image, const QColor& color, double ratio) {
    for (int x = 0; x < image.width(); ++x)
      if (countNear(image, QRect(x, 0, 1, image.height() / 2), color, 4) > 0) return x / std::max(ratio, 1.0);
    return -1.0;
  };
  const QImage plain = render(0, 1);
  const double padlock = firstColumn(plain, padlockGold, 1);
  const double noEntry = firstColumn(plain, noEntryRed, 1);
  const int padlockX = size.width() - 1 - params.padlock.width() - 2 * iw + 1;
  const int noEntryX = size.width() - 1 - 2 * params.padlock.width() - params.noEntry.width() - 2 * iw + 1;
  EXPECT_GE(padlock, padlockX);
  EXPECT_LT(padlock, padlockX + params.padlock.width());
  EXPECT_GE(noEntry, noEntryX);
  EXPECT_LT(noEntry, noEntryX + params.noEntry.width());
  EXPECT_LT(noEntry, padlock - params.padlock.width());
  for (const double ratio : {0.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    const int gap = ratio < 1 ? 2 * iw : 2 * iw / int(ratio);
    const QImage dense = render(0, ratio);
    EXPECT_NEAR(firstColumn(dense, padlockGold, ratio), padlock + 2 * iw - gap, 2.1);
    EXPECT_NEAR(firstColumn(dense, noEntryRed, ratio), noEntry + 2 * iw - gap, 2.1);
  }
}

// The columns of dark pixels in `rect`: the first and the last.
std::pair<int, int> darkColumns(const QImage& image, const QRect& rect) {
  int first = -1, last = -1;
  for (int x = rect.left(); x <= rect.right(); ++x)
    if (countDark(image, QRect(x, rect.top(), 1, rect.height())) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

// The EXIF line above the thumbnail starts at the thumbnail's left edge, or
// at the cell margin when no thumbnail is drawn, or one line in without
// thumbnails; a long line is cut to end as far from the right edge.
TEST_F(ThumbnailCell, TheExifLineAboveKeepsItsInsetOnBothSides) {
  const int extra = 40;  // a cell wider than asked for
  params.exifDisplay = 1;
  params.exifFields = 0;
  params.ratingMode = 0;
  QPixmap grey(150, 100);
  grey.fill(background);
  QPixmap sliver(10, 40);
  sliver.fill(background);
  const int box = params.thumbnailBox.width();
  const struct {
    const char* what;
    bool icons;
    QPixmap thumbnail;
    int inset;
  } cases[] = {
      {"with a thumbnail", true, grey, (params.itemSize().width() + extra - box) / 2},
      {"with a sliver", true, sliver, params.hMargin},
      {"without thumbnails", false, grey, params.lineHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    params.showIcons = c.icons;
    const int wc = params.itemSize().width() + extra;
    set(TMR_HAS_THUMBNAIL, true);
    set(TMR_THUMBNAIL, c.thumbnail);
    const int line = params.lineHeight;
    const int top = c.icons ? params.vMargin + params.thumbnailBox.height() / 40 : 0;
    const int above = line + line / 4;
    const int y = c.icons ? int(0.625 * (above + top - line)) : line / 2;
    const QRect band(0, y, wc, line + 1);

    set(TMR_EXIF_EXPOSURE, QStringLiteral("WWWW"));
    const std::pair<int, int> shortText = darkColumns(render(extra), band);
    EXPECT_GE(shortText.first, c.inset);
    EXPECT_LE(shortText.first, c.inset + 3);

    set(TMR_EXIF_EXPOSURE, QString(60, QLatin1Char('W')));
    const std::pair<int, int> longText = darkColumns(render(extra), band);
    EXPECT_GE(longText.first, c.inset);
    EXPECT_LE(longText.first, c.inset + 3);
    EXPECT_LT(longText.second, wc - c.inset);
    EXPECT_GT(longText.second, wc - c.inset - 3 * params.metrics.horizontalAdvance(QLatin1Char('W')));
  }
}

// The EXIF line shows the one field the options choose; a choice out of
// range falls on the first or the last of the five fields.
TEST_F(ThumbnailCell, TheExifLineShowsTheChosenFieldClampedToTheFive) {
  params.exifDisplay = 1;
  params.ratingMode = 0;
  const int line = params.lineHeight;
  const int top = params.vMargin + params.thumbnailBox.height() / 40;
  const QRect band(0, int(0.625 * (line + line / 4 + top - line)), params.itemSize().width(), line + 1);
  const struct {
    int chosen;
    int shown;  // the field drawn
  } cases[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 4}, {9, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    params.exifFields = c.chosen;
    for (int field = 0; field < 5; ++field) {
      SCOPED_TRACE(field);
      for (int other = 0; other < 5; ++other)
        set(TMR_EXIF_EXPOSURE + other, other == field ? QStringLiteral("WWWW") : QString());
      EXPECT_EQ(countDark(render(), band) > 0, field == c.shown);
    }
  }
}

// The file name and the EXIF line overlaid on the thumbnail sit on pills of
// the badge colour, centred across the cell: narrower than the box by ten
// pixels, or by a fifth of a box wider than 160.
TEST_F(ThumbnailCell, OverlaidNameAndExifLineSitOnCentredPills) {
  const QColor badge(0x70, 0x70, 0x70);
  QPixmap light(300, 300);
  light.fill(background);
  set(TMR_HAS_THUMBNAIL, true);
  set(TMR_THUMBNAIL, light);
  set(TMR_EXIF_EXPOSURE, QStringLiteral("1/250"));
  params.exifFields = 0;
  params.ratingMode = 0;
  const struct {
    const char* what;
    int boxWidth;
    bool name;  // else the EXIF line
    int pill;
  } cases[] = {{"name on a 150 box", 150, true, 140},
               {"name on a 200 box", 200, true, 160},
               {"EXIF on a 150 box", 150, false, 140},
               {"EXIF on a 160 box", 160, false, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    params.thumbnailBox = QSize(c.boxWidth, 100);
    params.filenamesMode = c.name ? 2 : 1;
    params.exifDisplay = c.name ? 0 : 2;
    const QImage cell = render();
    const int wc = params.itemSize().width();
    const int line = params.lineHeight;
    const int top = params.vMargin + 100 / 40;
    const int y = c.name ? top + 100 - (line + 2) - 100 / 40 : line + line / 4 + top - (line + 2);
    const int left = (wc - c.pill) / 2;
    const QRect inside(left + line, y + 2, c.pill - 2 * line, line - 2);
    EXPECT_GT(countNear(cell, inside, badge, 6), inside.width() * inside.height() / 2) << "the pill";
    EXPECT_GT(countNear(cell, inside, QColor(0x30, 0x30, 0x30), 40), 3) << "its text";
    const QRect beyond(left - 3, y + line / 2, 2, 2), after(left + c.pill + 1, y + line / 2, 2, 2);
    EXPECT_EQ(countNear(cell, beyond, badge, 6), 0) << "left of the pill";
    EXPECT_EQ(countNear(cell, after, badge, 6), 0) << "right of the pill";
    EXPECT_EQ(countNear(cell, QRect(left + line, y - 4, c.pill - 2 * line, 2), badge, 6), 0) << "above the pill";
    // Its ends, top and bottom rows.
    const int middle = y + (line + 2) / 2;
    EXPECT_EQ(countNear(cell, QRect(left + 2, middle, 1, 1), badge, 6), 1) << "its left end";
    EXPECT_EQ(countNear(cell, QRect(left + c.pill - 3, middle, 1, 1), badge, 6), 1) << "its right end";
    EXPECT_EQ(countNear(cell, QRect(left + line, y + 1, 2, 1), badge, 6), 2) << "its top row";
    EXPECT_EQ(countNear(cell, QRect(left + line, y + line, 2, 1), badge, 6), 2) << "its bottom row";
    EXPECT_EQ(countNear(cell, QRect(left + line, y - 2, 2, 1), badge, 6), 0) << "the row above";
    EXPECT_EQ(countNear(cell, QRect(left + line, y + line + 3, 2, 1), badge, 6), 0) << "the row below";
  }
}

// A selected cell's overlaid name sits on the selected badge colour.
TEST_F(ThumbnailCell, TheOverlaidNamesPillTakesTheSelectedBadgeColour) {
  QPixmap light(150, 100);
  light.fill(background);
  set(TMR_HAS_THUMBNAIL, true);
  set(TMR_THUMBNAIL, light);
  params.filenamesMode = 2;
  params.ratingMode = 0;
  const int line = params.lineHeight;
  const int top = params.vMargin + params.thumbnailBox.height() / 40;
  const int bh = params.thumbnailBox.height();
  const int y = top + bh - (line + 2) - bh / 40;
  const int left = (params.itemSize().width() - (params.thumbnailBox.width() - 10)) / 2;
  const QRect inside(left + 2, y + line / 2, 2, 2);
  const struct {
    int active;
    QColor pill;
  } cases[] = {{0, QColor(0x70, 0x70, 0x70)}, {3, QColor(0x80, 0x80, 0x80)}, {2, QColor(0x70, 0x70, 0x70)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    set(TMR_ACTIVE_STATE, c.active);
    EXPECT_EQ(countNear(render(), inside, c.pill, 3), 4);
  }
}

// With the rating over the thumbnail, the stars sit on a pill of the badge
// colour just below the box's top margin, drawn in the overlay's ink; on a
// light badge they are drawn fainter, except on a colour label's pill.
TEST_F(ThumbnailCell, StarsOverTheThumbnailSitOnAPillInTheOverlaysInk) {
  QPixmap light(150, 100);
  light.fill(background);
  set(TMR_HAS_THUMBNAIL, true);
  set(TMR_THUMBNAIL, light);
  const Places at = places(params);
  const int side = int(at.starStep) - 1;
  const int bh = params.thumbnailBox.height();
  const int rowTop = (bh + 39) / 40 + at.box.top();
  const QRect firstStar(int(at.starsLeft), rowTop, side, side);
  const int pillMiddle = params.itemSize().width() / 2;
  // The darkest pixel of the first star's slot.
  const auto darkest = [&](const QImage& cell) {
    int least = 255;
    for (int y = firstStar.top(); y <= firstStar.bottom(); ++y)
      for (int x = firstStar.left(); x <= firstStar.right(); ++x)
        least = std::min(least, cell.pixelColor(x, y).lightness());
    return least;
  };
  const struct {
    const char* what;
    QString badge;
    int label;
    bool checked;
    int darkestMin, darkestMax;
  } cases[] = {
      {"grey badge", "#707070", 0, false, 60, 100},
      {"grey badge, checked file", "#707070", 0, true, 60, 100},
      {"light badge", "#c8c8c8", 0, false, 115, 155},
      {"light badge under a label", "#c8c8c8", 1, false, 45, 85},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QHash<QString, QString> colours = theme();
    colours["filmstripBadge"] = c.badge;
    colours["filmCheckedForeground"] = "#f0f0f0";  // a light line ink the stars must not take
    params.applyStyle(colours, QString(), kmo_fontinfo_t(), 8, false);
    params.ratingMode = 2;
    params.exifDisplay = 0;
    params.filenamesMode = 1;
    set(TMR_RATING_LABEL, QPoint(3, c.label));
    set(TMR_CHECKED, c.checked);
    const QImage cell = render();
    const int least = darkest(cell);
    EXPECT_GE(least, c.darkestMin);
    EXPECT_LE(least, c.darkestMax);
    EXPECT_EQ(cell.pixelColor(pillMiddle, rowTop - 2), background) << "above the pill";
    EXPECT_NE(cell.pixelColor(pillMiddle, rowTop + 1), background) << "the pill's top";
    if (c.label == 0 && !c.checked) {
      // Without a label the pill is the badge colour, the more opaque the
      // redder the badge: alpha = red / 4 + 192 over the thumbnail.
      const QColor badge(c.badge);
      const int alpha = badge.red() / 4 + 192;
      const int blended = (badge.red() * alpha + background.red() * (255 - alpha) + 127) / 255;
      const QPoint pillEnd(int(at.starsLeft - at.starStep / 4), rowTop + side / 2);
      EXPECT_NEAR(cell.pixelColor(pillEnd).red(), blended, 1) << "the pill's end";
    }
  }
}

// The model's active state and check mark become the state the style draws
// the cell in: the view's own hover, focus and selection give way to them.
TEST_F(ThumbnailCell, TheActiveStateAndCheckMarkSetTheCellsStyleState) {
  using S = QStyle;
  const S::State given = S::State_Enabled | S::State_Active | S::State_Selected | S::State_MouseOver;
  const struct {
    int active;
    bool checked;
    S::State state;
    bool alternate;
  } cases[] = {
      {-1, false, (given & ~S::State_Active) | S::State_Off, false},
      {0, false, S::State_Enabled | S::State_MouseOver, false},
      {1, false, S::State_Enabled | S::State_MouseOver | S::State_On, false},
      {2, false, S::State_Enabled | S::State_Off | S::State_Active, false},
      {3, false, S::State_Enabled | S::State_Off | S::State_Selected, false},
      {4, false, S::State_Enabled | S::State_MouseOver | S::State_Off, false},
      {0, true, S::State_Enabled, true},
      {-1, true, (given & ~(S::State_Active | S::State_MouseOver)) | S::State_Off, true},
  };
  RecordingStyle style;
  QWidget owner;
  owner.setStyle(&style);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << (c.checked ? " checked" : ""));
    set(TMR_ACTIVE_STATE, c.active);
    set(TMR_CHECKED, c.checked);
    const QStyleOptionViewItem drawn = drawnCell(style, owner, given);
    EXPECT_EQ(int(drawn.state & ~S::State_HasFocus), int(c.state)) << std::hex << int(drawn.state);
    EXPECT_EQ(bool(drawn.features & QStyleOptionViewItem::Alternate), c.alternate);
    EXPECT_EQ(drawn.textElideMode, Qt::ElideMiddle);
  }
  owner.setStyle(nullptr);
}

// The check box of the own selection mode sits in the top right corner of
// the cell, checked as the file is.
TEST_F(ThumbnailCell, TheCheckBoxSitsInTheTopRightCornerAndFollowsTheMark) {
  RecordingStyle style;
  QWidget owner;
  owner.setStyle(&style);
  const QSize size = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0));
  QStyleOptionButton button;
  const QSize indicator = style.subElementRect(QStyle::SE_CheckBoxIndicator, &button, &owner).size();
  const QRect cell(QPoint(30, 50), size);
  const struct {
    bool checked, hovered;
    int boxes;
    QStyle::State state;
  } cases[] = {{true, false, 1, QStyle::State_On}, {false, true, 1, QStyle::State_Off}, {false, false, 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checked << c.hovered);
    set(TMR_CHECKED, c.checked);
    style.boxes.clear();
    QImage image(cell.bottomRight().x() + 1, cell.bottomRight().y() + 1, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = QStyle::State_Enabled | (c.hovered ? QStyle::State_MouseOver : QStyle::State_None);
    option.widget = &owner;
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    ASSERT_EQ(int(style.boxes.size()), c.boxes);
    if (!c.boxes) continue;
    const int iw = indicator.width(), ih = indicator.height();
    const int top = size.height() / 3 < ih ? cell.top() + (size.height() - ih) / 2 : cell.top() + ih / 2;
    EXPECT_EQ(style.boxes.front().first, QRect(cell.right() - 3 * iw / 2 + 1, top, iw, ih));
    EXPECT_EQ(int(style.boxes.front().second), int(QStyle::State_Enabled | c.state));
  }
  owner.setStyle(nullptr);
}

// The cell the style draws carries the strip's font, the file name (cut to
// the cell) only when names show under the pictures, the alignment of the
// icon or list mode, the model's background and the cell's own index.
TEST_F(ThumbnailCell, TheDrawnCellCarriesTheNameFontAlignmentAndBackground) {
  RecordingStyle style;
  QWidget owner;
  owner.setStyle(&style);
  params.font.setPointSize(17);
  set(TMR_NAME, "A_VERY_LONG_FILE_NAME_OF_A_RAW_FILE_0001.CR2");
  set(Qt::BackgroundRole, QBrush(QColor(0x12, 0x34, 0x56)));
  const struct {
    int namesMode;
    bool icons;
    bool hasText;
    Qt::Alignment align;
  } cases[] = {{1, true, true, Qt::AlignBottom | Qt::AlignHCenter},
               {1, false, true, Qt::AlignBottom | Qt::AlignLeft},
               {0, true, false, Qt::AlignBottom | Qt::AlignHCenter},
               {2, false, false, Qt::AlignBottom | Qt::AlignLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "names " << c.namesMode << (c.icons ? " icons" : " list"));
    params.filenamesMode = c.namesMode;
    params.showIcons = c.icons;
    const QStyleOptionViewItem drawn = drawnCell(style, owner, QStyle::State_Enabled);
    EXPECT_EQ(drawn.index, model.index(0, 0));
    EXPECT_EQ(drawn.font.pointSize(), 17);
    EXPECT_EQ(int(drawn.displayAlignment), int(c.align));
    EXPECT_EQ(drawn.backgroundBrush.color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(drawn.styleObject, nullptr);
    EXPECT_EQ(bool(drawn.features & QStyleOptionViewItem::HasDisplay), c.hasText);
    const QString name = params.cutFileName("A_VERY_LONG_FILE_NAME_OF_A_RAW_FILE_0001.CR2", params.hMargin);
    EXPECT_EQ(drawn.text, c.hasText ? name : QString());
  }
  owner.setStyle(nullptr);
}

// Without display options the cell is drawn as a plain item: the model's
// own text, cut in the middle, at the base delegate's size.
TEST(ThumbnailCellPlain, WithoutOptionsTheCellIsAPlainItem) {
  QStandardItemModel model(1, 1);
  model.setData(model.index(0, 0), QStringLiteral("plain.cr2"), Qt::DisplayRole);
  KMO_FilmStripItem delegate(nullptr);
  RecordingStyle style;
  QWidget owner;
  owner.setStyle(&style);
  QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 120, 40);
  option.state = QStyle::State_Enabled;
  option.widget = &owner;
  QPainter painter(&image);
  delegate.paint(&painter, option, model.index(0, 0));
  painter.end();
  ASSERT_EQ(style.cells.size(), 1u);
  EXPECT_EQ(style.cells.front().text, QStringLiteral("plain.cr2"));
  EXPECT_EQ(style.cells.front().textElideMode, Qt::ElideMiddle);
  EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)), QStyledItemDelegate().sizeHint(option, model.index(0, 0)));
  owner.setStyle(nullptr);
}

TEST_F(ThumbnailCell, SizeAndTooltipComeFromTheDisplayOptions) {
  EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), params.itemSize());
  params.tooltipFlags = 0x2;
  set(TMR_TITLE, QString());
  EXPECT_EQ(params.getTooltip(model.index(0, 0)), "");
  EXPECT_FALSE(delegate.helpEvent(nullptr, nullptr, QStyleOptionViewItem(), model.index(0, 0)));

  // A tool-tip event over a cell shows the cell's tip and is taken; other
  // help events are left to the base delegate.
  QListView view;
  view.setModel(&model);
  view.resize(300, 200);
  view.show();
  params.tooltipFlags = 0x1;
  const QString tip = params.getTooltip(model.index(0, 0));
  ASSERT_FALSE(tip.isEmpty());
  QHelpEvent toolTip(QEvent::ToolTip, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
  EXPECT_TRUE(delegate.helpEvent(&toolTip, &view, QStyleOptionViewItem(), model.index(0, 0)));
  EXPECT_EQ(QToolTip::text(), tip);
  QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
  EXPECT_FALSE(delegate.helpEvent(&whatsThis, &view, QStyleOptionViewItem(), model.index(0, 0)));
  QToolTip::hideText();
}

}  // namespace
