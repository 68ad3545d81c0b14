/*
 * Computes sizes, fonts and texts for thumbnail cells from plain values. Cell width and height are
 * derived from a layout struct the caller fills in, including the text measurements. Font sizing
 * takes its measuring function as a parameter, and kmo_caption_measure supplies one backed by real
 * fonts. Divisions are on integers and round down.
 */
#include "thumbnails/base/thumb_layout.h"

#include <QStringList>
#include <algorithm>

#include "app/base/kmo_fontinfo.h"

const int kmo_thumb_size_table[13] = {800, 700, 600, 500, 400, 350, 300, 250, 200, 150, 125, 100, 75};

namespace {
constexpr int sizeChoiceCount = 11;
}  // namespace

QVector<int> kmo_thumb_size_choices(bool largeSizes) {
  // The small view starts at index 2, giving 600 down to 75; the large one gives 800 down to 125.
  const int first = largeSizes ? 0 : 13 - sizeChoiceCount;
  return QVector<int>(kmo_thumb_size_table + first, kmo_thumb_size_table + first + sizeChoiceCount);
}

const kmo_thumb_instance_t kmo_thumb_grid_instance = {true, true, 10, 12, "Grid", 200, 300, 1, true};
const kmo_thumb_instance_t kmo_thumb_filmstrip_instance = {false, false, 3, 3, "Filmstrip", 100, 150, 0, false};

int kmo_thumb_instance_t::defaultWidthFor(int availableScreenHeight) const {
  return availableScreenHeight >= 1000 ? tallScreenWidth : defaultWidth;
}

int kmo_grid_hmargin(int setting, int thumbnailWidth) {
  // The floor is applied last and wins over the third: a setting of 40 at width 75 gives 25, but
  // at width 24 the third is 8 and the result is 10.
  return std::max(std::min(setting, thumbnailWidth / 3), 10);
}

QSize kmo_thumb_box(int width, bool square) { return QSize(width, square ? width : 2 * width / 3); }

const char* const kmo_cell_sample_name = "ZEISS_OTUS_28MM_f_1_4_CANON_EO";

int kmo_caption_line(int lineHeight) { return lineHeight + lineHeight / 4; }

int kmo_cell_width(const kmo_cell_layout_t& layout) {
  if (!layout.showIcons) return layout.sampleNameWidth + 2 * layout.hMargin;
  const int boxWidth = layout.thumbnailBox.width();
  // A box 200 wide with margin 10 gives 200 + 20 + 10 = 230; above 200 the extra gap grows as a
  // twentieth of the box.
  return boxWidth + 2 * layout.hMargin + std::max(10, boxWidth / 20);
}

int kmo_cell_height(const kmo_cell_layout_t& layout) {
  const int line = kmo_caption_line(layout.lineHeight);
  int height;
  if (layout.showIcons) {
    const int boxHeight = layout.thumbnailBox.height();
    // For a box 133 high, margin 12 and line height 16, this gives 133 + 6 + 24 = 163. Name and
    // rating lines of 20 each bring it to 203.
    height = boxHeight + boxHeight / 20 + 2 * layout.vMargin;
    if (layout.filenamesMode == 1) height += line;
    if (layout.ratingMode == 1) height += line;
  } else {
    // Without thumbnails the name is always a line of its own and an
    // overlaid rating has nothing to lie over.
    height = 3 * layout.vMargin + line;
    if (layout.ratingMode != 0) height += line;
  }
  if (layout.exifDisplay == 1) height += line;
  return height;
}

int kmo_caption_font_size(int fontSize, bool autoFontSize, int thumbnailWidth, int current,
                          const kmo_text_measure_t& measure) {
  if (!autoFontSize) return fontSize;
  const QString wide = QStringLiteral("wwwwwwww.raw");
  // Growth requires two and a half sample widths to fit. The upper bound is exclusive, so a base
  // of 10 tries sizes up to 15.
  if (5 * measure(fontSize, wide) / 2 < thumbnailWidth) {
    // Room to grow: the largest size up to 8/5 of the base whose sample
    // still fits, taking the first one that no longer does.
    int taken = fontSize;
    for (int s = fontSize; s < 8 * fontSize / 5; ++s) {
      taken = s;
      if (5 * measure(s, wide) / 2 > thumbnailWidth) break;
    }
    return taken;
  }
  if (fontSize < 7) return current;
  // Too wide: shrink, but never below 7 points.
  const QString digits = QStringLiteral("wwwwwwww.111");
  int taken = fontSize;
  // Shrinking compares a single sample width, so there is a middle band where the base stays: at
  // width 200, samples measuring 90 are too wide to grow (225) yet fit at once here. If nothing
  // fits, the result is 7.
  for (int s = fontSize; s >= 7; --s) {
    taken = s;
    if (measure(s, digits) < thumbnailWidth) break;
  }
  return taken;
}

QFont kmo_caption_font(int pointSize) {
  QFont font(kmo_interface_font_family());
  // Qt rejects point sizes of zero or less, hence the floor of 1.
  font.setPointSize(std::max(pointSize, 1));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

kmo_text_measure_t kmo_caption_measure() {
  return [](int pointSize, const QString& text) {
    return QFontMetrics(kmo_caption_font(pointSize)).horizontalAdvance(text);
  };
}

QString kmo_cut_file_name(const QFontMetrics& metrics, const QString& name, int available, int reserve) {
  if (metrics.horizontalAdvance(name) < available - reserve) return name;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // Names without a dot, or with only a leading one like ".raw", stay whole even when too wide.
  // The shortened name is not measured again.
  if (dot < 1) return name;
  return name.left(dot);
}

QString kmo_tooltip_text(unsigned flags, const kmo_tooltip_parts_t& parts) {
  QStringList shown;
  if (flags & KMO_TT_FILENAME) shown << parts.name;
  if (flags & KMO_TT_SHOOTING) shown << parts.exposure;
  if (flags & KMO_TT_DATE) shown << parts.timestamp;
  if (flags & KMO_TT_CAMERA) shown << parts.camera;
  // The joined text contains tags, so the title is escaped to keep a "<" in it literal. Unlike the
  // four texts above, an empty title or description adds no paragraph.
  if ((flags & KMO_TT_TITLE) && !parts.title.isEmpty())
    shown << QStringLiteral("<b>%1</b>").arg(parts.title.toHtmlEscaped());
  if ((flags & KMO_TT_DESCRIPTION) && !parts.description.isEmpty()) shown << parts.description.toHtmlEscaped();
  return shown.join(QStringLiteral("<p>"));
}

int kmo_badge_side(int thumbnailWidth, int hMargin, int lineHeight) {
  const int byWidth = (thumbnailWidth + hMargin) / 8;
  const int byLine = 4 * lineHeight / 5;
  return byWidth <= byLine ? byWidth : byLine + 1;
}
