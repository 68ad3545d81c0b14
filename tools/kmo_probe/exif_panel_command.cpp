// kmo_probe exif-panel FILE --out PNG: the EXIF panel's table for the
// default items of a file, rendered offscreen into an image for a person to
// look at.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>

#include "app/base/kmo_fontinfo.h"
#include "exif/widgets/kmo_exif_data_model.h"
#include "exif/widgets/kmo_exif_data_view.h"
#include "tools/kmo_probe/exif_command.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/widget_commands.h"

namespace kmo_probe {

namespace {

constexpr int kPanelWidth = 560;

// Fills the model and view as the EXIF panel does for a new image.
void showRows(KMO_ExifDataModel& model, KMO_ExifDataView& view, const ExifPanelRows& rows) {
  model.setDataList(rows.rows);
  view.showHeader(!rows.rows.isEmpty());
  view.setSummarySpan(rows.summaryRow);
  model.beginResetModel();
  model.summaryRow = rows.summaryRow;
  model.linkRows = rows.linkRows;
  model.endResetModel();
  view.setLinks(rows.address.isEmpty() ? QSet<int>() : rows.linkRows, rows.address);
  view.undim();
}

}  // namespace

int runExifPanel(const Args& args) {
  QString file, out;
  if (!parseOutArgs(args, true, file, out)) {
    fprintf(stderr, "usage: kmo_probe exif-panel FILE --out PNG\n");
    return 2;
  }
  OffscreenApplication app;
  EXIFInfo record;
  if (!readDisplayRecord(file, record).readable) {
    fprintf(stderr, "kmo_probe exif-panel: cannot read %s\n", qPrintable(file));
    return 1;
  }
  ExifWindowSettings settings;
  const ExifPanelRows rows = exifTableRows(record, settings);

  const kmo_fontinfo_t fonts;
  KMO_ExifDataModel model;
  KMO_ExifDataView view(&model);
  // The panel text font, whose metrics size the label column.
  view.setFont(kmo_interface_font(fonts.sideBarFontSize));
  view.applyStyle({}, {}, fonts, 0);
  view.setFrameStyle(QFrame::NoFrame);
  model.beginResetModel();
  model.fontMetrics = fonts.sideBarMetrics;
  model.calcWidth();
  model.endResetModel();
  showRows(model, view, rows);
  view.resize(kPanelWidth, 100);
  view.setColumnWidth(0, model.nameWidth + fonts.sideBarCharWidth);
  view.resizeRowsToContents();
  int height = view.horizontalHeader()->height() + 4;
  for (int r = 0; r < model.rowCount(); r++) height += view.rowHeight(r);
  view.resize(kPanelWidth, height);
  return saveGrab(view, out, "exif-panel");
}

}  // namespace kmo_probe
