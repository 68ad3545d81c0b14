#pragma once
// The read-only table view of the exposure statistics: no scroll bars, no
// selection, no focus; it switches between a normal and a dimmed style
// sheet, each applied only when the state changes.
#include <QString>
#include <QTableView>

#include "exif/widgets/kmo_dimmable_sheet.h"

class QAbstractItemModel;
class QMouseEvent;

class KMO_StatsView : public QTableView {
  Q_OBJECT

 public:
  KMO_StatsView(QAbstractItemModel* model, QWidget* parent);

  // Applies the normal (0) or dimmed (1) sheet when the state differs.
  void setSheetState(int state);
  // The sheet of the state shown: normalSheet or dimSheet.
  const QString& shownSheet() const { return sheets.shownSheet(); }

  QString normalSheet;
  QString dimSheet;
  int sheetState = -1;  // -1 none applied yet, 0 normal, 1 dimmed

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  KMO_DimmableSheet sheets{this};
};
