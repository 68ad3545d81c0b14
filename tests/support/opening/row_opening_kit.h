#pragma once
// A displayed list of /p/0.dng, /p/1.dng, ... in the thumbnail views, with
// the road's opening by path over fake ports, for the paging to open rows
// through both. Every opening ends at the fake file-name cache, which knows
// no file: each file opened is one request there, read back as a move to
// its row. The list's active row follows the file opened last.
#include <QString>
#include <QStringList>

#include "browse/opening/base/kmo_open_by_row_port.h"
#include "browse/opening/base/open_request_flags.h"
#include "tests/support/opening/open_request_kit.h"

namespace kmo::test {

class RowOpeningKit : public OpenRequestKit, public KMO_OpenByRowPort {
 public:
  explicit RowOpeningKit(int rows = 5, int active = 0) : rows(rows), active(active) {}

  static QString pathOf(int row) { return QStringLiteral("/p/%1.dng").arg(row); }
  static int rowOf(const QString& path) {
    bool ok = false;
    const int row = path.mid(3, path.size() - 7).toInt(&ok);
    return ok && path == pathOf(row) ? row : -1;
  }

  int rowCount() override { return rows; }
  QString pathOfRow(int row) override { return pathOf(row); }
  bool ownSelection(int) override { return own; }
  void clearFiles() override { views << QStringLiteral("clearFiles"); }
  bool gridShown() override { return grid; }
  void moveGridCursor(int row) override { views << QStringLiteral("moveGridCursor %1").arg(row); }
  void selectRow(int row) override { views << QStringLiteral("selectRow %1").arg(row); }

  // The row of the file opened last; before any, the one set.
  int activeRow() {
    for (; seen_ < fileCache.requests.size(); ++seen_) active = rowOf(fileCache.requests[seen_].file);
    return active;
  }
  // The files opened since the last call, each as "<row> <direction>".
  QStringList takeMoves() {
    QStringList moves;
    for (; taken_ < fileCache.requests.size(); ++taken_) {
      const FakeFileNameCache::Request& r = fileCache.requests[taken_];
      moves << QStringLiteral("%1 %2").arg(rowOf(r.file)).arg(r.dir);
    }
    return moves;
  }
  // Every file opened, each as "<path> <direction>" and the kind of
  // opening the request asks for: "page" for a page step to its row,
  // "reload" and "redecode", or "open" for a plain one.
  QStringList openings() const {
    QStringList all;
    for (const FakeFileNameCache::Request& r : fileCache.requests) {
      QString kind;
      if (r.flags & open_flags::IndexStepRequest) kind += QStringLiteral(" page");
      if (r.flags & open_flags::ReloadRequest) kind += QStringLiteral(" reload");
      if (r.flags & open_flags::RedecodeRequest) kind += QStringLiteral(" redecode");
      all << QStringLiteral("%1 %2").arg(r.file).arg(r.dir) +
                 (kind.isEmpty() ? QStringLiteral(" open") : kind);
    }
    return all;
  }

  int rows;
  int active;
  bool own = false;
  bool grid = false;
  // What the thumbnail views were asked to do, in order.
  QStringList views;

 private:
  int seen_ = 0;
  int taken_ = 0;
};

}  // namespace kmo::test
