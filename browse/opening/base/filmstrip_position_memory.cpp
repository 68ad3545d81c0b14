// Filmstrip position memory: remembering the user's place and restoring it.
#include "browse/opening/base/filmstrip_position_memory.h"

#include <QDebug>
#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <cmath>
#include <limits>

#include "browse/opening/base/thumb_controller_port.h"
#include "browse/opening/base/thumb_panels_port.h"
#include "browse/opening/base/thumb_rows_port.h"

namespace {

// Every row counts, whatever its metadata holds.
constexpr unsigned allRowsMask = 15488;
// Rows on each side of the current row in the fallback window.
constexpr int fallbackReach = 15;

}  // namespace

KMO_FilmstripPositionMemory::KMO_FilmstripPositionMemory(KMO_ThumbPanelsPort& panels,
                                                         KMO_ThumbControllerPort& controller, KMO_ThumbRowsPort& rows)
    : panels(panels), controller(controller), rows(rows) {}

void KMO_FilmstripPositionMemory::clear(bool full) {
  if (full) remembered.currentFile.clear();
  remembered.nextFile.clear();
  remembered.gridList.clear();
  remembered.filmstripList.clear();
  remembered.rowCount = -1;
  remembered.relativePosition = -1.0f;
}

unsigned KMO_FilmstripPositionMemory::rememberCurrentFilmstripPosition() {
  clear(false);
  unsigned word = KMO_FPM_DONE;
  const int cur = controller.activeRow();
  if (cur >= 0) {
    remembered.currentFile = rows.pathOfRow(cur);
    qDebug() << "rememberCurrentFilmstripPosition: remembered current file" << remembered.currentFile;
    word |= KMO_FPM_CURRENT;
  }
  const int count = rows.rowCount();
  const QString next = cur >= 0 && cur < count - 1 ? rows.pathOfRow(cur + 1) : QString();
  return rememberNextAndPlace(cur, next, "rememberCurrentFilmstripPosition", word);
}

unsigned KMO_FilmstripPositionMemory::rememberCurrentFilmstripPosition2(int row, const QString& path,
                                                                       const QString& nextPath) {
  clear(false);
  unsigned word = KMO_FPM_DONE;
  if (row >= 0 && !path.isEmpty()) {
    qDebug() << "rememberCurrentFilmstripPosition2: forcing position to" << row << path;
    remembered.currentFile = path;
    word |= KMO_FPM_CURRENT;
  }
  return rememberNextAndPlace(row, nextPath, "rememberCurrentFilmstripPosition2", word);
}

unsigned KMO_FilmstripPositionMemory::rememberNextAndPlace(int row, const QString& next, const char* caller,
                                                           unsigned word) {
  remembered.rowCount = rows.rowCount();
  if (!next.isEmpty()) {
    remembered.nextFile = next;
    word |= KMO_FPM_NEXT;
    qDebug().noquote() << QString::fromLatin1(caller) + ": remembered next file" << next;
  }
  if (row >= 0 && remembered.rowCount > 0) {
    remembered.relativePosition = float(row) / float(remembered.rowCount);
    qDebug() << "rememberCurrentFilmstripPosition: remembered avgPos" << remembered.relativePosition;
    word |= KMO_FPM_RELATIVE_ROW;
  }
  rememberCurrentFilmstripPositionTail(row, word);
  return word;
}

bool KMO_FilmstripPositionMemory::listAround(int row, int first, int last, QList<DualFileInfo>& list) const {
  if (row < first || row > last) {
    list = rows.filesOfRows(QPoint(first, last), true, allRowsMask, false);
    return false;
  }
  list = rows.filesOfRows(QPoint(row, last), true, allRowsMask, false);
  list += rows.filesOfRows(QPoint(first, row), true, allRowsMask, true);
  return true;
}

// The centre of the visible rows as a share of the list. The middle of the
// range, so that a view scrolled far down is remembered far down.
void KMO_FilmstripPositionMemory::setRelativeFromRange(int first, int last, int count) {
  remembered.relativePosition = float(first + last + 1) / float(2 * count);
}

void KMO_FilmstripPositionMemory::rememberCurrentFilmstripPositionTail(int row, unsigned& word) {
  const QRect range = controller.visibleRange();
  const int count = remembered.rowCount;
  const int gFirst = range.top(), gLast = range.bottom();
  const int fFirst = range.left(), fLast = range.right();
  if (gFirst >= 0) {
    if (listAround(row, gFirst, gLast, remembered.gridList)) word |= KMO_FPM_GRID_AROUND;
    if (remembered.relativePosition < 0 && count > 0) {
      setRelativeFromRange(gFirst, gLast, count);
      word |= KMO_FPM_RELATIVE_GRID;
    }
  }
  if (fFirst >= 0) {
    if (listAround(row, fFirst, fLast, remembered.filmstripList)) word |= KMO_FPM_STRIP_AROUND;
    if (remembered.relativePosition < 0 && count > 0) setRelativeFromRange(fFirst, fLast, count);
  }
  if (remembered.gridList.isEmpty() && remembered.filmstripList.isEmpty()) {
    remembered.filmstripList =
        rows.filesOfRows(QPoint(row, qMin(row + fallbackReach, count - 1)), true, allRowsMask, false);
    remembered.filmstripList += rows.filesOfRows(QPoint(qMax(row - fallbackReach, 0), qMax(row - 1, 0)), true,
                                                 allRowsMask, true);
  }
}

int KMO_FilmstripPositionMemory::relativeRow(int count) const {
  const double product = std::floor(double(count) * double(remembered.relativePosition));
  if (!(product >= 0.0 && product <= double(std::numeric_limits<int>::max()))) return 0;
  return qBound(0, int(product), count - 1);
}

int KMO_FilmstripPositionMemory::firstListed(const QList<DualFileInfo>& list, int* at) const {
  for (int i = 0; i < list.size(); ++i) {
    const int row = rows.rowOfPath(list[i].mainFile.filePath());
    if (row >= 0) {
      *at = i;
      return row;
    }
  }
  return -1;
}

void KMO_FilmstripPositionMemory::select(int row) {
  if (controller.isStandardSelectionMode()) controller.thumbIndexChanged(row, true);
  controller.moveToFileByIndex(false, row, false, true);
}

void KMO_FilmstripPositionMemory::restoreCurrentFilmstripPosition(bool preferCurrent) {
  const int count = rows.rowCount();
  if (count <= 1) {
    if (count == 1) select(0);
    clear(true);
    qDebug() << "restoreCurrentFilmstripPosition no or single file";
    return;
  }
  if (preferCurrent) {
    const int current = remembered.currentFile.isEmpty() ? -1 : rows.rowOfPath(remembered.currentFile);
    if (current >= 0) {
      qDebug() << "restoreCurrentFilmstripPosition able to find current file" << remembered.currentFile;
      select(current);
      clear(true);
      return;
    }
    const int next = remembered.nextFile.isEmpty() ? -1 : rows.rowOfPath(remembered.nextFile);
    if (next >= 0) {
      qDebug() << "restoreCurrentFilmstripPosition able to find next file" << remembered.nextFile;
      select(next);
      clear(true);
      return;
    }
  }
  bool scrolled = false;
  int at = -1;
  if (panels.gridShown()) {
    const int row = firstListed(remembered.gridList, &at);
    if (row >= 0) {
      qDebug() << "restoreCurrentFilmstripPosition positioned to gridVisible"
               << remembered.gridList[at].mainFile.filePath() << "at" << at;
      select(row);
      return;
    }
    if (remembered.relativePosition >= 0) {
      const int place = relativeRow(count);
      qDebug() << "restoreCurrentFilmstripPosition positioned to gridVisible at index" << place;
      controller.setFileActivationState(QString(), 0, false);
      controller.scrollToCentre(place, KMO_TV_FILMSTRIP | KMO_TV_GRID);
      scrolled = true;
    }
  }
  const int row = firstListed(remembered.filmstripList, &at);
  if (row >= 0) {
    qDebug() << "restoreCurrentFilmstripPosition positioned to stripVisible"
             << remembered.filmstripList[at].mainFile.filePath() << "at" << at;
    select(row);
    return;
  }
  if (scrolled || remembered.relativePosition < 0) return;
  const int place = relativeRow(count);
  qDebug() << "restoreCurrentFilmstripPosition positioned to gridVisible at index" << place;
  controller.setFileActivationState(QString(), 0, false);
  select(place);
}
