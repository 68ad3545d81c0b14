/*
 * Feeds rows of names and values into a model and keeps the table view's header, spans and links
 * matched to them. updateExif() replaces the data and redraws, dimExif() dims the view, and
 * clearExif() empties it. Hiding through the two visibility setters freezes the container's
 * height; the next show event releases it through a queued signal.
 */
#include "panels/kmo_exif_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QSizeGrip>

#include "exif/widgets/kmo_exif_data_view.h"

KMO_ExifWindow::KMO_ExifWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                               QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(tr("EXIF"), style, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true, action,
                     parent, flags),
      model(this) {
  container = new QWidget(this);
  container->setFocusPolicy(Qt::NoFocus);
  container->setContentsMargins(4, 0, 0, 0);
  setWidget(container);
  view = new KMO_ExifDataView(&model, this);
  view->setFrameShape(QFrame::NoFrame);
  view->setFocusPolicy(Qt::NoFocus);

  auto* layout = new QVBoxLayout(container);
  layout->addWidget(view, 1);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(0);
  if (sizeGrip)
    layout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);

  // The view and model must exist by now, as this puts both into their empty state.
  clearExif();
  // Queued, so the height is released only after control returns to the event loop; a direct call
  // would release it inside the show event.
  connect(this, &KMO_ExifWindow::doUnfixHeight, this, &KMO_ExifWindow::unfixHeight, Qt::QueuedConnection);
}

KMO_ExifWindow::~KMO_ExifWindow() = default;

void KMO_ExifWindow::applyStyle(const QHash<QString, QString>& style, const QString& menuStyleSheet,
                                const kmo_fontinfo_t& font, int tone) {
  // The base class goes first: it stores the new styles and calls dockMayChanged(), which reaches
  // this class's override.
  KMO_DockWidget::applyStyle(style, menuStyleSheet, font, tone);
  container->setStyleSheet(style.value(QStringLiteral("exifContainerBackground")));
  view->applyStyle(style, menuStyleSheet, font, tone);
  view->setFrameShape(QFrame::NoFrame);
  model.fontMetrics = font.sideBarMetrics;
  model.beginResetModel();
  model.calcWidth();
  model.endResetModel();
  drawMe();
}

void KMO_ExifWindow::undim() {
  view->undim();
  view->viewport()->update();
}

void KMO_ExifWindow::drawMe() {
  // An empty reset changes no data but makes the attached view read everything again.
  model.beginResetModel();
  model.endResetModel();
  undim();
}

void KMO_ExifWindow::clearExif() {
  model.beginResetModel();
  model.rows.clear();
  // -1 stands for no summary row. The spans are cleared below, and a later updateExif() with a
  // real summary row differs from -1 and so sets its span again.
  model.summaryRow = -1;
  model.endResetModel();
  view->clearSpans();
  view->showHeader(false);
  view->setLinks({}, QString());
  view->dim();
  model.beginResetModel();
  model.endResetModel();
  undim();
}

void KMO_ExifWindow::reinitExifView(int summaryRow, const QSet<int>& linkRows) {
  view->setSummarySpan(summaryRow);
  model.beginResetModel();
  model.summaryRow = summaryRow;
  model.linkRows = linkRows;
  model.endResetModel();
}

void KMO_ExifWindow::updateExif(const QList<QPair<QString, QString>>& rows, int summaryRow,
                                const QSet<int>& linkRows, const QString& linkTarget) {
  model.setDataList(rows);
  view->showHeader(!rows.isEmpty());
  // Images with the same summary row and link rows skip this step and only have their data
  // replaced.
  if (summaryRow != model.summaryRow || linkRows != model.linkRows)
    reinitExifView(summaryRow, linkRows);
  // Links need both rows and a target; if either is missing, an empty set goes to the view.
  view->setLinks(!linkRows.isEmpty() && !linkTarget.isEmpty() ? linkRows : QSet<int>(), linkTarget);
  drawMe();
}

void KMO_ExifWindow::dimExif() { view->dim(); }

void KMO_ExifWindow::setSingleColumn(bool single) {
  model.beginResetModel();
  model.singleColumn = single;
  model.endResetModel();
  view->setSingleColumn(single);
}

QByteArray KMO_ExifWindow::headerState() const { return view->horizontalHeader()->saveState(); }

void KMO_ExifWindow::restoreHeaderState(const QByteArray& state) { view->horizontalHeader()->restoreState(state); }

// Acts only when a panel that is wanted, free of hide causes and visible is about to be hidden. It
// must run before the base setters, which change the very flags tested here. A 400 px container
// gets minimum and maximum height 400, the equality showEvent() looks for.
void KMO_ExifWindow::fixHeightBeforeHide(bool visible) {
  if (!visible && manualVisible && hideCauses == 0 && isVisible())
    container->setFixedHeight(container->height());
}

void KMO_ExifWindow::setManualVisible(bool visible) {
  fixHeightBeforeHide(visible);
  KMO_DockWidget::setManualVisible(visible);
}

void KMO_ExifWindow::setProgramVisible(bool visible, KMO_DW_HideCause cause) {
  fixHeightBeforeHide(visible);
  KMO_DockWidget::setProgramVisible(visible, cause);
}

// The height fixed before hiding is released once the shown panel has been
// laid out again.
void KMO_ExifWindow::showEvent(QShowEvent* event) {
  KMO_DockWidget::showEvent(event);
  if (container->minimumHeight() == container->maximumHeight())
    emit doUnfixHeight();
}

void KMO_ExifWindow::unfixHeight() {
  container->setMinimumHeight(0);
  // A maximum that differs from the minimum of 0 also ends the fixed state, so the next show does
  // not emit the signal again.
  container->setMaximumHeight(65535);
}

// The flag makes a nested call return at once, should showing the container or restyling lead back
// here.
void KMO_ExifWindow::dockMayChanged() {
  if (inDockMayChanged)
    return;
  inDockMayChanged = true;
  container->setVisible(true);
  KMO_DockWidget::dockMayChanged();
  inDockMayChanged = false;
}
