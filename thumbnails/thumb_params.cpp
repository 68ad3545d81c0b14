/*
 * Sizes one thumbnail cell by handing the result of cellLayout() to the shared width and height
 * arithmetic, and nothing is cached, so each size query asks for the layout again.
 */
#include "thumbnails/thumb_params.h"

#include <QWidget>

#include "app/base/kmo_fontinfo.h"
#include "app/base/kmo_settings.h"

// The member font is declared before metrics in the class, so it is already constructed when
// metrics is built from it; swapping the two declarations would break that. QFontMetrics does not
// follow later changes to the font, so metrics has to be assigned anew whenever font changes.
thumb_params_t::thumb_params_t(bool largeSizes, bool topMenu, int hMargin, int vMargin, QWidget* parent)
    : QObject(parent), hMargin(hMargin), vMargin(vMargin), metrics(font) {
  setFontParams();
  makeMenu(largeSizes, topMenu);
}

thumb_params_t::~thumb_params_t() = default;

void thumb_params_t::makeMenu(bool, bool) {}
void thumb_params_t::initFromSettings(KMO_Settings&, int, const QString&, int, int) {}
void thumb_params_t::applyStyle(const QHash<QString, QString>&, const QString&, const kmo_fontinfo_t&, int, bool) {}
void thumb_params_t::setFontParams() {}
void thumb_params_t::setupIcons() {}
int thumb_params_t::itemWidth() const { return kmo_cell_width(cellLayout()); }
// _getVisibleRange() of the view probes for visible rows with this size.
QSize thumb_params_t::itemSize() const { return QSize(itemWidth(), kmo_cell_height(cellLayout())); }
QString thumb_params_t::cutFileName(const QString& name, int) const { return name; }
QString thumb_params_t::getTooltip(const QModelIndex&) const { return QString(); }
kmo_cell_layout_t thumb_params_t::cellLayout() const { return kmo_cell_layout_t(); }
void thumb_params_t::changeThumbSize() {}
void thumb_params_t::changeSquare() {}
void thumb_params_t::changeDisplayIcon() {}
void thumb_params_t::changeShowFilenames() {}
void thumb_params_t::changeShowRating() {}
void thumb_params_t::changeExifMode() {}
void thumb_params_t::changeExifDisplay() {}
void thumb_params_t::changeShowToolTips() {}
void thumb_params_t::changeLockedDisplay() {}
