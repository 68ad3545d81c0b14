// The display options themselves: caption font, badge icons, theme colours,
// cell size, shortened names and tooltips.
#include "thumbnails/thumb_params.h"

#include <QMenu>
#include <QWidget>

#include "app/base/kmo_fontinfo.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumb_svg.h"

namespace {

// The theme keys of the twelve colours, in list order; entry 3 depends on
// the view.
const char* const colorKeys[12] = {
    "filmstripBackground",        "filmstripSelectedBackground",   "filmstripForeground",
    nullptr,                      "filmstripBadge",                "filmsStripBadgeSel",
    "filmstripForeground",        "filmstripSelectedForeground",   "filmstripForeground",
    "filmgridSelectedForeground", "filmCheckedForeground",         "filmCheckedSelectedForeground",
};

}  // namespace

thumb_params_t::thumb_params_t(bool largeSizes, bool topMenu, int hMargin, int vMargin, QWidget* parent)
    : QObject(parent),
      hMargin(hMargin),
      vMargin(vMargin),
      metrics(font),
      loadingPixmap(kmo_render_svg(QStringLiteral(":/svg/thumb-loading.svg"), QSize(150, 100))) {
  setFontParams();
  makeMenu(largeSizes, topMenu);
}

thumb_params_t::~thumb_params_t() {
  // The menus have no parent widget: the options own them.
  delete topMenu;
  delete filenamesMenu;
  delete ratingMenu;
  delete exifMenu;
  delete sizeMenu;
  delete tooltipsMenu;
}

void thumb_params_t::setFontParams() {
  const int size = kmo_caption_font_size(fontSize, autoFontSize, thumbnailWidth, kmo_caption_measure());
  if (size > 0) font = kmo_caption_font(size);
  metrics = QFontMetrics(font);
  lineHeight = metrics.height();
}

void thumb_params_t::setupIcons() {
  loadingPixmap = kmo_render_svg(QStringLiteral(":/svg/thumb-loading.svg"), thumbnailBox);
  const int side = kmo_badge_side(thumbnailWidth, hMargin, lineHeight);
  const QSize badge(side, side);
  starContour = kmo_render_svg(QStringLiteral(":/svg/star-contour.svg"), badge);
  starFillBlack = kmo_render_svg(QStringLiteral(":/svg/star-fill-black-opaq.svg"), badge);
  starFill = kmo_render_svg(QStringLiteral(":/svg/star-fill-opaq.svg"), badge);
  starContourWhite = kmo_render_svg(QStringLiteral(":/svg/star-contour-white-opaq.svg"), badge);
  padlock = kmo_render_svg(QStringLiteral(":/svg/padlock.svg"), badge);
  noEntry = kmo_render_svg(QStringLiteral(":/svg/no-entry.svg"), badge);
}

void thumb_params_t::applyStyle(const QHash<QString, QString>& theme, const QString& menuStyleSheet,
                                const kmo_fontinfo_t& interfaceFont, int captionSize, bool isGrid) {
  if (topMenu) {
    for (QMenu* menu : {topMenu, filenamesMenu, ratingMenu, exifMenu, sizeMenu, tooltipsMenu})
      if (menu) menu->setStyleSheet(menuStyleSheet);
  }
  autoFontSize = captionSize <= 0;
  fontSize = autoFontSize ? interfaceFont.sideBarFontSize : captionSize;
  colors.clear();
  for (int i = 0; i < 12; ++i) {
    const char* key = colorKeys[i];
    if (!key) key = isGrid ? "filmgridSelectedForeground" : "filmstripSelectedForeground";
    colors << theme.value(QString::fromLatin1(key));
  }
  setFontParams();
  setupIcons();
}

kmo_cell_layout_t thumb_params_t::cellLayout() const {
  kmo_cell_layout_t layout;
  layout.thumbnailBox = thumbnailBox;
  layout.hMargin = hMargin;
  layout.vMargin = vMargin;
  layout.lineHeight = lineHeight;
  layout.showIcons = showIcons;
  layout.filenamesMode = filenamesMode;
  layout.ratingMode = ratingMode;
  layout.exifDisplay = exifDisplay;
  if (!showIcons) layout.sampleNameWidth = metrics.horizontalAdvance(QLatin1String(kmo_cell_sample_name));
  return layout;
}

int thumb_params_t::itemWidth() const { return kmo_cell_width(cellLayout()); }

QSize thumb_params_t::itemSize() const {
  const kmo_cell_layout_t layout = cellLayout();
  return QSize(kmo_cell_width(layout), kmo_cell_height(layout));
}

QString thumb_params_t::cutFileName(const QString& name, int reserve) const {
  if (showIcons) return kmo_cut_file_name(metrics, name, thumbnailBox.width(), reserve);
  return kmo_cut_file_name(metrics, name, itemWidth(), 4 * reserve);
}

QString thumb_params_t::getTooltip(const QModelIndex& index) const {
  kmo_tooltip_parts_t parts;
  parts.name = index.data(TMR_NAME).toString();
  parts.exposure = index.data(TMR_EXIF_EXPOSURE).toString();
  parts.timestamp = index.data(TMR_EXIF_TIMESTAMP).toString();
  parts.camera = index.data(TMR_EXIF_CAMERA).toString();
  parts.title = index.data(TMR_TITLE).toString();
  parts.description = index.data(TMR_DESCRIPTION).toString();
  return kmo_tooltip_text(tooltipFlags, parts);
}
