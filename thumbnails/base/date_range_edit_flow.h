#pragma once
// Editing one date range from its row in the sort and filter panel: the
// editor is loaded with the range, placed below the clicked point inside
// the allowed area, run modally, and its answer becomes the range.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class KMO_FolderStatsModel;

// What the edit needs of the main window around it.
class KMO_DateRangeEditPort {
 public:
  virtual ~KMO_DateRangeEditPort() = default;
  // Loads the date-range editor with a range and shows it.
  virtual void loadEditor(unsigned code, int from, int to, int mode) = 0;
  virtual QSize editorSize() const = 0;
  // The height of the main window's interface font.
  virtual int fontHeight() const = 0;
  // The screen containing the point, cut to the panel when it floats or to
  // the main window otherwise.
  virtual QRect allowedArea(QPoint globalPos) const = 0;
  // Moves the editor and runs it modally; when accepted, its parameters.
  virtual bool runEditor(QPoint topLeft, QList<int>* params) = 0;
  // Asks for a new filtering pass of the file list.
  virtual void requestFiltering() = 0;
  // Marks the statistics outdated.
  virtual void setStatsDirty() = 0;
};

// Where the editor of `size` goes for a click at `globalPos`.
QPoint dateRangeEditorPosition(QPoint globalPos, QSize size, int fontHeight, const QRect& area);

void editDateRange(unsigned code, QPoint globalPos, KMO_FolderStatsModel& model,
                   KMO_DateRangeEditPort& port);
