#pragma once
// Where the user was in the thumbnail list, kept across an operation that
// rebuilds or reorders it (a folder read again, a new filter or sort order,
// another thumbnail size): the current file, the file after it, the files
// visible around it in the grid and in the filmstrip, and the relative place
// in the list. Afterwards the best place that still exists is restored: the
// same file, else the next one, else the nearest remembered visible file,
// else the same relative place.
#include <QList>
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_ThumbControllerPort;
class KMO_ThumbPanelsPort;
class KMO_ThumbRowsPort;

// Bits of the answer of the remember operations.
enum : unsigned {
  KMO_FPM_CURRENT = 0x1,         // a current file was remembered
  KMO_FPM_DONE = 0x2,            // always set
  KMO_FPM_NEXT = 0x4,            // a next file was remembered
  KMO_FPM_RELATIVE_ROW = 0x8,    // the relative place comes from the current row
  KMO_FPM_GRID_AROUND = 0x10,    // the grid list was built around the current row
  KMO_FPM_RELATIVE_GRID = 0x20,  // the relative place comes from the grid's visible rows
  KMO_FPM_STRIP_AROUND = 0x40,   // the filmstrip list was built around the current row
};

// The remembered place.
struct KMO_FilmstripPosition {
  QString currentFile;
  QString nextFile;
  int rowCount = -1;
  QList<DualFileInfo> gridList;       // nearest to the current file first
  QList<DualFileInfo> filmstripList;  // the same for the filmstrip, or the fallback window
  float relativePosition = -1.0f;     // remembered row / row count
};

class KMO_FilmstripPositionMemory {
 public:
  KMO_FilmstripPositionMemory(KMO_ThumbPanelsPort& panels, KMO_ThumbControllerPort& controller,
                              KMO_ThumbRowsPort& rows);

  // Remembers the place around the active row.
  unsigned rememberCurrentFilmstripPosition();
  // Remembers a place the caller chooses; an invalid row (-1) or an empty
  // path keeps the current file remembered before.
  unsigned rememberCurrentFilmstripPosition2(int row, const QString& path, const QString& nextPath);
  // Builds the two lists of visible files and, when still missing, the
  // relative place from the visible rows.
  void rememberCurrentFilmstripPositionTail(int row, unsigned& word);
  // Selects the best remembered place that still exists.
  void restoreCurrentFilmstripPosition(bool preferCurrent);

  // Forgets the place; a partial clear keeps the current file.
  void clear(bool full);
  const KMO_FilmstripPosition& position() const { return remembered; }

 private:
  // The next file, the row count and the relative place, then the lists;
  // the finished word.
  unsigned rememberNextAndPlace(int row, const QString& next, const char* caller, unsigned word);
  // Rows first..last in row order, then rows aroundFirst..row in reverse
  // order when `row` lies inside; just first..last otherwise. True when
  // built around the row.
  bool listAround(int row, int first, int last, QList<DualFileInfo>& list) const;
  // The row of the relative place in a list of `count` rows.
  int relativeRow(int count) const;
  // The first entry of a list still in the model: its row, and its place in
  // the list in `at`; -1 when none is.
  int firstListed(const QList<DualFileInfo>& list, int* at) const;
  void select(int row);
  void setRelativeFromRange(int first, int last, int count);

  KMO_ThumbPanelsPort& panels;
  KMO_ThumbControllerPort& controller;
  KMO_ThumbRowsPort& rows;
  KMO_FilmstripPosition remembered;
};
