#pragma once
// The widget-free arithmetic of a thumbnail view's display options: the
// size choices, the thumbnail box, the size of one cell, the caption font
// steps, the shortened caption name and the tooltip text. The display
// options object of each view and its item delegate call these; tests
// drive them without a window.
#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>

// Every thumbnail size the views offer, largest first. The grid offers the
// first eleven, the filmstrip the last eleven.
extern const int kmo_thumb_size_table[13];
// The size choices of one view's "Thumbnail size" menu, in menu order.
QVector<int> kmo_thumb_size_choices(bool largeSizes);

// The fixed data of one of the two thumbnail views.
struct kmo_thumb_instance_t {
  bool largeSizes;
  bool topMenu;
  int hMargin;
  int vMargin;
  const char* keyPrefix;    // settings keys begin with it ("Grid", "Filmstrip")
  int defaultWidth;         // on a screen below 1000 available pixels
  int tallScreenWidth;      // on a screen of 1000 available pixels or more
  int defaultExifDisplay;   // 0 not shown, 1 above, 2 over the thumbnail
  bool defaultShowLocked;

  int defaultWidthFor(int availableScreenHeight) const;
};
extern const kmo_thumb_instance_t kmo_thumb_grid_instance;
extern const kmo_thumb_instance_t kmo_thumb_filmstrip_instance;

// The grid's horizontal margin from the "GridHMargin" setting: at most a
// third of the thumbnail width, then at least 10.
int kmo_grid_hmargin(int setting, int thumbnailWidth);

// The box a thumbnail is fitted into: as high as wide when square, else two
// thirds of the width.
QSize kmo_thumb_box(int width, bool square);

// The options that decide the size of a cell.
struct kmo_cell_layout_t {
  QSize thumbnailBox;
  int hMargin = 0;
  int vMargin = 0;
  int lineHeight = 0;
  bool showIcons = true;
  int filenamesMode = 1;
  int ratingMode = 1;
  int exifDisplay = 0;
  // Advance width of the sample name in the caption font (cells without
  // thumbnails are that wide).
  int sampleNameWidth = 0;
};
// The sample caption that sets the width of a cell without a thumbnail.
extern const char* const kmo_cell_sample_name;
int kmo_cell_width(const kmo_cell_layout_t& layout);
int kmo_cell_height(const kmo_cell_layout_t& layout);
// One caption line: the line height and a quarter of it.
int kmo_caption_line(int lineHeight);

// Caption font choice. `measure(pointSize, text)` answers the advance
// width of `text` in the caption family at that size.
using kmo_text_measure_t = std::function<int(int pointSize, const QString& text)>;
// The caption font size for a thumbnail width: `fontSize` itself without
// automatic sizing; grown while there is room, shrunk to no less than 7 pt
// while too wide; `current` when automatic, too wide and below 7 pt.
int kmo_caption_font_size(int fontSize, bool autoFontSize, int thumbnailWidth, int current,
                          const kmo_text_measure_t& measure);
// The caption font at a point size: the interface family, default weight,
// upright.
QFont kmo_caption_font(int pointSize);
// Measures with real caption fonts.
kmo_text_measure_t kmo_caption_measure();

// A display name shortened for a caption: cut at its last "." when it is
// at least `available - reserve` wide and has a "." after its first
// character; unchanged otherwise.
QString kmo_cut_file_name(const QFontMetrics& metrics, const QString& name, int available, int reserve);

// Tooltip bits: which texts a cell's tooltip shows.
enum : unsigned {
  KMO_TT_FILENAME = 0x1,
  KMO_TT_TITLE = 0x2,
  KMO_TT_DESCRIPTION = 0x4,
  KMO_TT_SHOOTING = 0x8,
  KMO_TT_DATE = 0x10,
  KMO_TT_CAMERA = 0x20,
};
// The texts a tooltip is made of.
struct kmo_tooltip_parts_t {
  QString name;
  QString exposure;
  QString timestamp;
  QString camera;
  QString title;
  QString description;
};
// The tooltip text for the chosen bits; empty when nothing is shown.
QString kmo_tooltip_text(unsigned flags, const kmo_tooltip_parts_t& parts);

// The badge side: an eighth of width plus margin, or four fifths of a
// caption line (plus one) when that is smaller.
int kmo_badge_side(int thumbnailWidth, int hMargin, int lineHeight);
