// Painting one thumbnail cell: the standard cell first (background,
// selection, file name below), then the thumbnail, the overlaid captions,
// the EXIF line, the rating and label, and the check box and badges.
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "panels/kmo_gi_xmp_window.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_film_strip_item.h"
#include "thumbnails/thumb_params.h"

namespace {

// What every painting step of a cell shares. Integer quantities follow the
// cell rectangle; divisions of them truncate toward zero.
struct cell_t {
  // Both references point at the caller's objects, so a cell_t must not outlive the paint call
  // that fills it.
  const thumb_params_t& params;
  const QModelIndex& index;
  int x1, y1, x2, y2, wc, hc;
  int bw, bh;          // thumbnail box (1 x 1 without thumbnails)
  int line;            // caption line height L
  int above;           // room of an EXIF line above the thumbnail
  int overlay;         // room of an EXIF line over the thumbnail
  int top = 0;         // top offset T of the thumbnail box
  double inset = 0;    // horizontal inset of the EXIF line above
  bool selected;
  bool checked;

  QColor color(int i) const { return QColor(params.colors.at(i)); }
  QColor badgeColor() const { return color(selected ? 5 : 4); }
  QColor overlayTextColor() const { return color(selected ? 7 : 6); }
  // Picks one of four entries: 8 plain, 9 selected, 10 checked, 11 selected and checked.
  QColor lineColor() const { return color(8 + (selected ? 1 : 0) + (checked ? 2 : 0)); }
};

// The view's cell state flags from the model's active state and check mark.
void adjustCellState(QStyleOptionViewItem& cell, const QModelIndex& index) {
  // A negative state keeps the view's own selection flag. From 0 up the four flags are cleared and
  // rebuilt from the model, so only state 3 counts as selected, and 0 leaves all four off.
  const int v = index.data(TMR_ACTIVE_STATE).toInt();
  if (v < 0) {
    cell.state &= ~QStyle::State_Active;
    cell.state |= QStyle::State_Off;
  } else {
    cell.state &= ~(QStyle::State_Active | QStyle::State_Selected | QStyle::State_On | QStyle::State_Off);
    if (v == 1) {
      cell.state |= QStyle::State_On;
    } else if (v == 2) {
      cell.state |= QStyle::State_Off | QStyle::State_Active;
      cell.state &= ~QStyle::State_MouseOver;
    } else if (v == 3) {
      cell.state |= QStyle::State_Off | QStyle::State_Selected;
      cell.state &= ~QStyle::State_MouseOver;
    } else if (v > 3) {
      cell.state |= QStyle::State_Off;
    }
  }
  if (index.data(TMR_CHECKED).toBool()) {
    // Alternate normally marks every other row; here it carries the check mark into the standard
    // cell's painting.
    cell.features |= QStyleOptionViewItem::Alternate;
    cell.state &= ~QStyle::State_MouseOver;
  }
  cell.textElideMode = Qt::ElideMiddle;
}

// Also settles top and inset, and shrinks the box to 1 x 1 without icons. The name, EXIF and
// rating steps place themselves by these values, so this step has to run first.
void paintThumbnail(QPainter& painter, cell_t& c) {
  const thumb_params_t& p = c.params;
  if (!p.showIcons) {
    c.top = p.vMargin;
    c.bw = c.bh = 1;
    c.inset = c.line;
    return;
  }
  c.top = p.vMargin + c.bh / 40;
  c.inset = p.hMargin;
  QPixmap picture = p.loadingPixmap;
  if (c.index.data(TMR_HAS_THUMBNAIL).toBool())
    picture = c.index.data(p.useSecondThumbnail ? TMR_SECOND_THUMBNAIL : TMR_THUMBNAIL).value<QPixmap>();
  // With nothing usable to draw, inset stays at the horizontal margin.
  if (picture.isNull() || picture.width() <= 10) return;
  // Sizes are converted to logical units before centring: a pixmap 300 pixels wide at ratio 2
  // takes 150 units, so in a 200 box within a 220 cell it starts at x1 + 10 + 25.
  const double ratio = picture.devicePixelRatio();
  const double w = picture.width() / ratio;
  const double h = picture.height() / ratio;
  painter.drawPixmap(QPointF(c.x1 + (c.wc - c.bw) / 2 + (c.bw - w) / 2, c.y1 + c.top + c.above + (c.bh - h) / 2),
                     picture);
  c.inset = (c.wc - c.bw) / 2;
}

// Width of the pill behind an overlaid text.
int pillWidth(const cell_t& c) { return c.bw - (c.bw > 160 ? c.bw / 5 : 10); }

// A text on a pill across the thumbnail, its top at `y`.
void paintOverlaidText(QPainter& painter, const cell_t& c, QString text, int y) {
  const QFontMetrics& metrics = c.params.metrics;
  const int width = pillWidth(c);
  if (metrics.horizontalAdvance(text) > width - c.line - 2)
    text = metrics.elidedText(text, Qt::ElideMiddle, width - (c.bw > 150 ? c.line - 2 : 3));
  painter.setPen(Qt::NoPen);
  painter.setBrush(c.badgeColor());
  painter.drawRoundedRect(QRectF(c.x1 + (c.wc - width) / 2, y, width, c.line + 2), c.line / 2, c.line / 2);
  // Measured again because eliding may have shortened the text, which is centred by its final
  // width.
  const int textWidth = metrics.horizontalAdvance(text);
  painter.setPen(c.overlayTextColor());
  painter.drawText(QRect(c.x1 + (c.wc - textWidth) / 2, y, textWidth, c.line), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
}

void paintOverlaidName(QPainter& painter, const cell_t& c) {
  const QString text = c.params.cutFileName(c.index.data(TMR_NAME).toString(), c.line);
  // The pill is line + 2 high, so its lower edge ends bh / 40 above the bottom of the thumbnail
  // box, 4 units for a box 160 high.
  paintOverlaidText(painter, c, text, c.y1 + (c.bh + c.above + c.top) - (c.line + 2) - c.bh / 40);
}

void paintExifLine(QPainter& painter, const cell_t& c) {
  const thumb_params_t& p = c.params;
  // The field is added to a role number, so the five EXIF roles must stay consecutive in the
  // model; the clamp keeps an out-of-range option from reading some other role.
  const int field = std::clamp(p.exifFields, 0, 4);
  QString text = c.index.data(TMR_EXIF_EXPOSURE + field).toString();
  if (text.isEmpty()) return;
  if (p.exifDisplay == 2) {
    paintOverlaidText(painter, c, text, c.y1 + c.overlay + c.top - (c.line + 2));
    return;
  }
  const double y = p.showIcons ? 0.625 * (c.above + c.top - c.line) : c.line / 2;
  const int inset = int(c.inset);
  const int width = c.wc - 2 * inset;
  if (p.metrics.horizontalAdvance(text) > width) text = p.metrics.elidedText(text, Qt::ElideMiddle, width);
  painter.setPen(c.lineColor());
  painter.drawText(QRectF(c.x1 + inset, c.y1 + y, width, c.line + 1), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void paintRejected(QPainter& painter, const cell_t& c, int rowY, int label) {
  const QVariant fontRole = c.index.data(Qt::FontRole);
  const QFont font = fontRole.canConvert<QFont>() ? fontRole.value<QFont>() : QFont();
  const QFontMetrics metrics(font);
  const QString text = QStringLiteral("Reject");
  const int h = metrics.height();
  // The font is not put back here, which works because the rating is the last step before paint
  // restores the painter.
  painter.setFont(font);
  painter.setPen(label == 1 ? QColor(Qt::white) : QColor(Qt::red));
  painter.drawText(QPoint(c.x1 + c.wc / 2 - metrics.horizontalAdvance(text) / 2, c.y1 + rowY + h - h / 4), text);
}

void paintRating(QPainter& painter, const cell_t& c) {
  const thumb_params_t& p = c.params;
  // One point carries both values: x is the rating, with -1 for rejected, and y the label, where
  // only values above 0 count.
  const QPoint ratingLabel = c.index.data(TMR_RATING_LABEL).toPoint();
  const int rating = ratingLabel.x();
  const int label = ratingLabel.y();
  const bool small = p.thumbnailBox.width() < 120;
  QPixmap star = small ? p.starFillBlack : p.starContour;
  // The star's height plus 1 serves as the horizontal pitch too. A star 12 high gives a step of 13
  // and a pill 78 wide, leaving 6.5 on either side of five stars.
  const double step = star.height() / star.devicePixelRatio() + 1;
  const int five = int(5 * step);
  // Mode 1 puts the row below the thumbnail, other modes near its top. Adding 39 before dividing
  // by 40 rounds up: a box 161 high gives 5, where bh / 40 gives 4.
  const int rowY = p.ratingMode == 1 ? int(c.line / 4 + (c.bh + 39) / 40 + c.top + c.above + c.bh)
                                     : int((c.bh + 39) / 40 + c.top + c.above + c.overlay);
  const bool marked = rating > 0 || rating == -1;
  // A label gets its pill even on an unrated file; a rating without a label needs one only when it
  // lies over the picture.
  if (label > 0 || (p.ratingMode == 2 && marked)) {
    // Without a label the badge color is made partly transparent by its red part: 0 gives alpha
    // 192, 255 gives 255.
    QColor pill = c.badgeColor();
    if (label > 0)
      pill = QColor(KMO_GI_XMPWindow::getLabelColors(label).colors[3]);
    else
      pill.setAlpha(pill.red() / 4 + 192);
    const double x = p.showIcons ? c.x1 + (c.wc - (five + step)) / 2 : c.x1 + step / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pill);
    painter.drawRoundedRect(QRectF(x, c.y1 + rowY, five + step, step), step / 2, step / 2);
  }
  if (!marked) return;
  QColor ink = p.ratingMode == 2 ? c.overlayTextColor() : c.lineColor();
  if (label > 0) ink = Qt::black;
  const int badgeRed = c.badgeColor().red();
  // Light ink switches to the white stars, at half opacity for a badge red of 0 and full from 128,
  // as QPainter caps opacity at 1. Dark ink keeps the first star and fades only without a label on
  // a bright badge: red 252 gives 0.6.
  if (ink.lightness() >= 118) {
    star = small ? p.starFill : p.starContourWhite;
    painter.setOpacity(badgeRed / 255.0 + 0.5);
  } else if (label <= 0 && badgeRed > 150) {
    painter.setOpacity(1 - (badgeRed - 150) / 255.0);
  }
  if (rating == -1) {
    paintRejected(painter, c, rowY, label);
    return;
  }
  const double x0 = p.showIcons ? (c.wc - five) / 2.0 : step;
  for (int i = 0; i < std::min(rating, 5); ++i) painter.drawPixmap(QPointF(c.x1 + x0 + i * step, c.y1 + rowY), star);
}

// The check box and the badges, on the view's painter with the option as
// the view passed it.
void paintBadges(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                 const thumb_params_t& p) {
  const QRect rect = option.rect;
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  QStyleOptionButton button;
  const QSize indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget).size();
  const int iw = indicator.width();
  const int ih = indicator.height();
  const int hc = rect.height();
  // Low cells centre the box, taller ones hang it half an indicator below the top: with a 16-high
  // indicator, a cell of 30 gives an offset of 7, one of 48 gives 8.
  const int top = hc / 3 < ih ? rect.top() + (hc - ih) / 2 : rect.top() + ih / 2;
  const bool checked = index.data(TMR_CHECKED).toBool();
  // Hover is read from the view's option because adjustCellState strips it from the copy in
  // several states. An unchecked file shows its box only under the pointer.
  if (index.data(TMR_OWN_SELECTION).toBool() && (checked || (option.state & QStyle::State_MouseOver))) {
    QStyleOptionButton box;
    box.rect = QRect(rect.right() - 3 * iw / 2 + 1, top, iw, ih);
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
  }
  if (!p.showLocked) return;
  const int ratio = std::max(1, int(painter->device()->devicePixelRatio()));
  const int y = rect.top() + ih / 2;
  if (index.data(TMR_LOCKED).toBool())
    painter->drawPixmap(rect.right() - p.padlock.width() - 2 * iw / ratio + 1, y, p.padlock);
  // This badge keeps its place left of the padlock's, one padlock width apart, whether or not the
  // padlock is drawn.
  if (index.data(TMR_XMP_OFF).toBool())
    painter->drawPixmap(rect.right() - 2 * p.padlock.width() - p.noEntry.width() - 2 * iw / ratio + 1, y,
                        p.noEntry);
}

bool hasOverlays(const thumb_params_t& p) {
  // The overlay steps index colors up to 11, so a shorter list turns them all off together.
  if (p.colors.size() < 12) return false;
  return p.exifDisplay != 0 || p.ratingMode > 0 || p.filenamesMode == 2;
}

}  // namespace

void KMO_FilmStripItem::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  if (!index.isValid() || !params) {
    QStyleOptionViewItem plain(option);
    plain.textElideMode = Qt::ElideMiddle;
    oldpaint(painter, plain, index);
    return;
  }
  const thumb_params_t& p = *params;
  QStyleOptionViewItem cellOption(option);
  adjustCellState(cellOption, index);
  oldpaint(painter, cellOption, index);

  const int line = p.lineHeight;
  const QRect r = option.rect;
  cell_t c{p, index, r.left(), r.top(), r.right(), r.bottom(), r.width(), r.height(),
           p.thumbnailBox.width(), p.thumbnailBox.height(), line,
           p.exifDisplay == 1 ? line + line / 4 : 0, p.exifDisplay == 2 ? line + line / 4 : 0};
  // Taken from the adjusted copy, so that text and pill colors agree with the background oldpaint
  // has drawn.
  c.selected = cellOption.state & QStyle::State_Selected;
  c.checked = index.data(TMR_CHECKED).toBool();

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setFont(p.font);
  paintThumbnail(*painter, c);
  if (hasOverlays(p)) {
    if (p.filenamesMode == 2) paintOverlaidName(*painter, c);
    if (p.exifDisplay > 0) paintExifLine(*painter, c);
    if (p.ratingMode != 0) paintRating(*painter, c);
  }
  // Font, opacity and antialiasing are dropped before the badges, which the widget's style draws
  // with the view's own settings.
  painter->restore();
  paintBadges(painter, option, index, p);
}
