#pragma once
// The EXIF panel's table view: opens the map link of a link row on a click
// and copies a cell, a row or the whole table to the clipboard as HTML and
// plain text.
#include <QHash>
#include <QSet>
#include <QString>
#include <QTableView>

#include "app/base/kmo_fontinfo.h"
#include "exif/widgets/kmo_dimmable_sheet.h"

class KMO_ExifDataModel;
class QMimeData;

class KMO_ExifDataView : public QTableView {
  Q_OBJECT

 public:
  // What the context menu copies.
  enum CopyScope { CopyCell, CopyRow, CopyTable };

  QSet<int> linkRows;  // rows whose last-column cell opens linkUrl
  int fontHeight = 10;
  QString linkUrl;
  QString normalStyle;
  QString dimStyle;
  QString menuStyle;
  int headerState = -1;  // 1 shown, 0 collapsed to one pixel
  int dimState = -1;     // 1 dimStyle applied, 0 normalStyle applied

  KMO_ExifDataView(KMO_ExifDataModel* model, QWidget* parent = nullptr);
  ~KMO_ExifDataView() override;

  void applyStyle(const QHash<QString, QString>& style, const QString& menuStyle, const kmo_fontinfo_t& font, int);
  void setSingleColumn(bool single);
  void setSummarySpan(int row);
  // A row as plain text (label, tab, value) and as an HTML table row.
  QString itemAsString(const QModelIndex& index) const;
  QString itemAsLine(const QModelIndex& index, bool wholeTable) const;

  void setLinks(const QSet<int>& rows, const QString& address);
  void dim();
  void undim();
  // The sheet of the state shown: normalStyle or dimStyle.
  const QString& shownStyle() const { return sheets.shownSheet(); }
  void showHeader(bool shown);

  // The HTML and text the context menu puts on the clipboard.
  QMimeData* copyData(const QModelIndex& index, CopyScope scope) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  QString displayText(int row, int column) const;

  KMO_DimmableSheet sheets{this};
};
