/*
 * Shows the EXIF rows in a read-only table with clickable map links and a copy menu. The panel
 * passes in styles, the summary row and the link rows, and the view keeps its own copy of the link
 * data for mouse clicks. The span set for the summary also steers copying: a row whose first cell
 * spans one column is copied as label and value, a wider one as a single text.
 */
#include "exif/widgets/kmo_exif_data_view.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "exif/widgets/kmo_exif_data_model.h"
#include "exif/widgets/simple_exif_delegate.h"

KMO_ExifDataView::KMO_ExifDataView(KMO_ExifDataModel* model, QWidget* parent) : QTableView(parent) {
  // Must come before the header calls below, which address sections 0 and 1 and need them to
  // exist. The view does not take ownership of the model.
  setModel(model);
  setItemDelegate(new SimpleEXIFDelegate(this));
  setSortingEnabled(false);
  setAutoScroll(false);
  setWordWrap(false);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  showHeader(false);
}

KMO_ExifDataView::~KMO_ExifDataView() = default;

void KMO_ExifDataView::applyStyle(const QHash<QString, QString>& style, const QString& menu,
                                  const kmo_fontinfo_t& font, int) {
  normalStyle = style.value(QStringLiteral("exifTableView"));
  dimStyle = style.value(QStringLiteral("exifTableViewDim"));
  horizontalHeader()->setStyleSheet(normalStyle);
  sheets.apply(normalStyle, dimStyle, false);
  // A new style always starts undimmed, even if the view was dimmed before.
  dimState = 0;
  menuStyle = menu;
  const int h = font.sideBarLineHeight;
  // One and a half text lines in whole pixels: a line height of 15 gives 15 + 7 = 22.
  verticalHeader()->setDefaultSectionSize(h + h / 2);
  fontHeight = h;
}

void KMO_ExifDataView::setSingleColumn(bool single) {
  QHeaderView* header = horizontalHeader();
  if (single) {
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  } else {
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    // Section 1 has to exist here, so the model must already be back in two-column mode.
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  }
  header->setStretchLastSection(true);
}

void KMO_ExifDataView::setSummarySpan(int row) {
  // Removes the span of the former summary row, which would otherwise hide the value cell of a
  // plain row. A negative row leaves the table without spans.
  clearSpans();
  if (row >= 0) setSpan(row, 0, 1, 2);
}

void KMO_ExifDataView::setLinks(const QSet<int>& rows, const QString& address) {
  linkRows = rows;
  linkUrl = address;
}

void KMO_ExifDataView::dim() {
  if (dimState == 1) return;
  sheets.apply(normalStyle, dimStyle, true);
  dimState = 1;
}

void KMO_ExifDataView::undim() {
  if (dimState == 0) return;
  sheets.apply(normalStyle, dimStyle, false);
  dimState = 0;
}

void KMO_ExifDataView::showHeader(bool shown) {
  if (headerState == int(shown)) return;
  // The header is never hidden but shrunk to one pixel. When shown it is half a text line high and
  // at least 10 pixels: a line height of 16 gives 10, one of 24 gives 12.
  horizontalHeader()->setFixedHeight(shown ? std::max(10, fontHeight / 2) : 1);
  headerState = int(shown);
}

QString KMO_ExifDataView::displayText(int row, int column) const {
  return model()->index(row, column).data(Qt::DisplayRole).toString();
}

QString KMO_ExifDataView::itemAsString(const QModelIndex& index) const {
  if (columnSpan(index.row(), 0) == 1)
    return QStringLiteral("%1\t%2").arg(displayText(index.row(), 0), displayText(index.row(), 1));
  return index.data(Qt::DisplayRole).toString();
}

QString KMO_ExifDataView::itemAsLine(const QModelIndex& index, bool wholeTable) const {
  if (!index.isValid()) return {};
  if (columnSpan(index.row(), 0) == 1)
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
        .arg(displayText(index.row(), 0).toHtmlEscaped(), displayText(index.row(), 1).toHtmlEscaped());
  const QString text = index.data(Qt::DisplayRole).toString().toHtmlEscaped();
  // In a whole table the summary must cover both columns of the other rows; copied alone, it is
  // the sole cell.
  return wholeTable ? QStringLiteral("<tr><td colspan=2>%1</td></tr>").arg(text)
                    : QStringLiteral("<tr><td>%1</td></tr>").arg(text);
}

// Offers the same content as HTML and as plain text, so that the receiving program can pick. The
// caller owns the returned object until it hands it to the clipboard.
QMimeData* KMO_ExifDataView::copyData(const QModelIndex& index, CopyScope scope) const {
  QString html, text;
  switch (scope) {
    case CopyCell:
      text = index.data(Qt::DisplayRole).toString();
      html = QStringLiteral("<html><body><table><tr><td>%1</td></tr></table></body></html>").arg(text.toHtmlEscaped());
      break;
    case CopyRow:
      html = QStringLiteral("<html><body><table>%1</table></body></html>").arg(itemAsLine(index, false));
      text = itemAsString(index);
      break;
    case CopyTable:
      html = QStringLiteral("<html><body><table>");
      for (int r = 0; r < model()->rowCount(); r++) {
        const QModelIndex first = model()->index(r, 0);
        html += itemAsLine(first, true);
        // Column 0 is enough to copy a row: the helpers fetch both cells by row number, or the
        // summary text, which the model serves in that column. Each row ends with a line break,
        // the last one too.
        text += itemAsString(first) + QLatin1Char('\n');
      }
      html += QStringLiteral("</table></body></html>");
      break;
  }
  auto* data = new QMimeData;
  data->setHtml(html);
  data->setText(text);
  return data;
}

void KMO_ExifDataView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  // A plain left click on the value cell of a link row opens the address. Clicks with a modifier,
  // on the label or without an address go on to the base class.
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && index.isValid() &&
      linkRows.contains(index.row()) && index.column() == model()->columnCount() - 1 && !linkUrl.isEmpty()) {
    QDesktopServices::openUrl(QUrl(linkUrl));
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void KMO_ExifDataView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (index.isValid()) {
    QMenu menu(this);
    if (!menuStyle.isEmpty()) menu.setStyleSheet(menuStyle);
    // Disabled, so it serves as a heading and cannot be chosen.
    menu.addAction(QStringLiteral("Copy to clipboard:"))->setEnabled(false);
    QAction* cell = menu.addAction(QStringLiteral(" Clicked cell"));
    QAction* row = menu.addAction(QStringLiteral(" Clicked row"));
    QAction* table = menu.addAction(QStringLiteral(" Entire table"));
    // Blocks until the menu closes and gives null if it was dismissed, in which case the clipboard
    // stays as it was.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen) {
      const CopyScope scope = chosen == cell ? CopyCell : chosen == row ? CopyRow : CopyTable;
      if (chosen == cell || chosen == row || chosen == table)
        QApplication::clipboard()->setMimeData(copyData(index, scope));
    }
  }
  // Left unaccepted for the parent widgets.
  QAbstractScrollArea::contextMenuEvent(event);
}

// Refuses every edit trigger, so no editor opens although the model answers EditRole.
bool KMO_ExifDataView::edit(const QModelIndex&, EditTrigger, QEvent*) { return false; }

QItemSelectionModel::SelectionFlags KMO_ExifDataView::selectionCommand(const QModelIndex&, const QEvent*) const {
  // Mouse and keyboard events leave the selection untouched.
  return QItemSelectionModel::NoUpdate;
}
