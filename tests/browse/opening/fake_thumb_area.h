/*
 * Stands in for the rows, controller, panels, decoder and settings ports with one object, so code
 * handed these ports works on the same state. A test fills the public fields, runs the code, then
 * reads what was asked for from the recording fields. Queries answer straight from the fields,
 * while commands only leave a record: a scroll does not move the visible ranges, and a decode does
 * not mark rows as complete. A test that needs such a follow-up has to set it itself.
 */
#pragma once
// A thumbnail area without widgets for the filmstrip code: a list of rows
// named /f/img_NNN.cr2, the rows that already hold their data, stubbed view
// ranges and sizes, and a record of every call the code makes.
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/thumb_controller_port.h"
#include "browse/opening/base/thumb_decoder_port.h"
#include "browse/opening/base/thumb_panels_port.h"
#include "browse/opening/base/thumb_rows_port.h"

// Pads the row to three digits, so row 7 gives /f/img_007.cr2. Keep rows below 1000, since
// rowOfName reads back exactly three digits.
inline QString rowName(int row) { return QString("/f/img_%1.cr2").arg(row, 3, 10, QChar('0')); }

struct DecodeCall {
  QList<int> rows;
  unsigned mask;
  unsigned qflags;
};

class FakeThumbArea : public KMO_ThumbRowsPort,
                      public KMO_ThumbControllerPort,
                      public KMO_ThumbPanelsPort,
                      public KMO_ThumbDecoderPort,
                      public KMO_SettingsPort {
 public:
  explicit FakeThumbArea(int count = 0) { setRows(count); }

  // Replaces the paths only; completed rows, visible ranges, the active row and earlier records
  // stay as they were.
  void setRows(int count) {
    paths.clear();
    for (int i = 0; i < count; ++i) paths << rowName(i);
  }
  // The prefix "/f/img_" is seven characters long, so the digits start at index 7. A name without
  // a number there reads as row 0.
  static int rowOfName(const QString& path) { return path.mid(7, 3).toInt(); }

  // --- the model ---
  int rowCount() const override { return paths.size(); }
  // The range holds its first row in x and its last in y, both included, and is cut to the rows
  // that exist. With five rows, 3..9 gives rows 3 and 4, and the default -2..-2 gives none.
  QList<DualFileInfo> filesOfRows(QPoint range, bool all, unsigned mask, bool reversed) const override {
    Q_UNUSED(mask);
    QList<DualFileInfo> files;
    for (int row = qMax(range.x(), 0); row <= qMin(range.y(), paths.size() - 1); ++row) {
      // Unless all rows are asked for, those that already hold their data are left out.
      if (!all && complete.contains(row)) continue;
      const DualFileInfo file{QFileInfo(paths[row])};
      if (reversed) files.prepend(file); else files.append(file);
    }
    return files;
  }
  QString pathOfRow(int row) const override { return row >= 0 && row < paths.size() ? paths[row] : QString(); }
  int rowOfPath(const QString& path) const override {
    return path.isEmpty() ? -1 : paths.indexOf(path);
  }

  // --- the controller and its views ---
  QRect visibleRange() const override {
    QRect r;
    // Packs two row ranges into one rectangle: left and right are the filmstrip's first and last
    // rows, top and bottom the grid's.
    r.setCoords(strip.x(), grid.x(), strip.y(), grid.y());
    return r;
  }
  int activeRow() const override { return active; }
  bool openRequestsQueued() const override { return queued; }
  bool isStandardSelectionMode() const override { return standardMode; }
  QSize filmstripCellSize() const override { return stripCell; }
  QSize gridCellSize() const override { return gridCell; }
  QSize filmstripViewSize() const override { return stripView; }
  int gridViewWidth() const override { return gridWidth; }
  int filmstripScrollBarWidth() const override { return scrollBar; }
  QRect filmstripItemRect(int row) const override { Q_UNUSED(row); return itemRect; }
  // Flags are written as 0 or 1 in these records, and the shared list keeps the order of calls
  // across methods.
  void scrollToCentre(int row, unsigned views) override { calls << QString("centre %1 %2").arg(row).arg(views); }
  void ensureGridRowVisible(int row) override { calls << QString("gridVisible %1").arg(row); }
  void blockThumbSignals(bool block) override { calls << QString("block %1").arg(block); }
  void thumbIndexChanged(int row, bool urgent) override {
    calls << QString("thumbIndexChanged %1 %2").arg(row).arg(urgent);
  }
  void moveToFileByIndex(bool selectInView, int row, bool fast, bool urgent) override {
    calls << QString("move %1 %2 %3 %4").arg(selectInView).arg(row).arg(fast).arg(urgent);
  }
  void setFileActivationState(const QString& path, int state, bool setViewCurrent) override {
    calls << QString("activate '%1' %2 %3").arg(path).arg(state).arg(setViewCurrent);
  }
  void setThumbnailsRequested(int count) override { requested = count; }

  // --- the main window ---
  bool startupComplete() const override { return started; }
  bool filmstripShown() const override { return stripShown; }
  bool gridShown() const override { return gridPage; }
  Qt::DockWidgetArea filmstripDockArea() const override { return area; }
  int filmstripPanelWidth() const override { return panelWidth; }

  // --- the decoder ---
  void setVisibleThumbnails(int count) override { visibleCount = count; }
  void decodeFiles(const QList<DualFileInfo>& files, unsigned mask, unsigned qflags) override {
    DecodeCall call{{}, mask, qflags};
    // Files are turned back into row numbers, in the order handed over, so tests can compare them
    // with rowsBetween.
    for (const DualFileInfo& f : files) call.rows << rowOfName(f.mainFile.filePath());
    decodes << call;
  }

  // --- settings ---
  int intValue(const pref_key_t& key, int def) override { return settings.value(key, def); }
  QString stringValue(const pref_key_t&) override { return {}; }

  QStringList paths;
  QSet<int> complete;  // rows whose data is all there
  QPoint strip{-2, -2};
  QPoint grid{-2, -2};
  int active = -1;
  bool queued = false;
  bool standardMode = false;
  QSize stripCell{100, 100};
  QSize gridCell{150, 150};
  QSize stripView{800, 120};
  int gridWidth = 0;
  int scrollBar = 15;
  QRect itemRect;
  bool started = true;
  bool stripShown = false;
  bool gridPage = false;
  Qt::DockWidgetArea area = Qt::BottomDockWidgetArea;
  int panelWidth = 0;
  QHash<QString, int> settings;

  QStringList calls;
  QList<DecodeCall> decodes;
  // Stays -1 until a count is set; later calls overwrite it, so only the last is kept.
  int visibleCount = -1;
  int requested = -1;
};

// The inclusive row range first..last, less the rows in `minus`.
inline QList<int> rowsBetween(int first, int last, const QSet<int>& minus = {}) {
  // Stays empty when first is greater than last.
  QList<int> rows;
  for (int i = first; i <= last; ++i)
    if (!minus.contains(i)) rows << i;
  return rows;
}
