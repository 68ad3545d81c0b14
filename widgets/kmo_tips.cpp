/*
 * Shows PDF pages as images in a label, with a combo box as the single record of the current tip.
 * The arrow buttons only move the combo box; its index signal runs indexChanged, which sets the
 * buttons and has loadTip render the page. Nothing is read until showEvent first calls
 * createPDFViewer, so documentFolder, documentName and indexPath must be set before that and have
 * no effect later. Hiding keeps the loaded document for the next showing.
 */
#include "widgets/kmo_tips.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextStream>

#include <algorithm>
#include <cmath>

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerTipsResources() { Q_INIT_RESOURCE(help); }

namespace {

// The first non-empty TAB-separated field of an index line when it is long
// enough to be a title; empty otherwise.
QString indexTitle(const QString& line) {
  // Empty fields are dropped before the choice: a line of TAB, "Colour view", TAB, "7" gives
  // "Colour view". A first field of four characters rejects the line, whatever follows it.
  const QStringList parts = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.first().size() < 5) return QString();
  return parts.first();
}

// Scroll bars and minimum size of the page area for the primary screen.
void fitPageArea(QScrollArea* area) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the size is invalid (-1 by -1), so neither test holds and the area keeps its
  // defaults.
  const QSize size = screen ? screen->size() : QSize();
  const bool tall = size.height() > 740;
  const bool wide = size.width() > 1200;
  if (tall && wide) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMinimumSize(802, 602);
  } else if (tall) {
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMinimumHeight(623);
  } else if (wide) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMinimumWidth(823);
  }
}

}  // namespace

KMO_Tips::KMO_Tips(bool showAtStartup, int startTip, int dialogsFont, const QString& dialogStyle, QWidget* parent)
    : QDialog(parent), startTip(startTip) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(false);

  mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);
  pageArea = new QScrollArea(this);
  pageArea->setContentsMargins(0, 0, 0, 0);
  pixelRatio = float(devicePixelRatio());
  pageLabel = new QLabel(pageArea);
  // loadTip renders to this label's size and makeDropdownStyle scales from its height, so changing
  // it changes both.
  pageLabel->setFixedSize(800, 600);
  pageLabel->setWordWrap(true);
  pageArea->setWidget(pageLabel);
  mainLayout->addWidget(pageArea);
  // The list, the start-up box and the close button are still null here. The call is harmless
  // because the window is not visible yet: the style is only stored, and showEvent applies it.
  applyDialogStyle(dialogsFont, dialogStyle);
  // Leaves room for the page and ten text lines: with a font height of 16, 760 pixels.
  setMaximumHeight(10 * fontMetrics().height() + 600);
  setMaximumWidth(800);
  fitPageArea(pageArea);

  navigationRow = new QWidget(this);
  navigationLayout = new QHBoxLayout(navigationRow);
  navigationLayout->setAlignment(Qt::AlignCenter);
  prevButton = new QPushButton(QIcon(QStringLiteral(":/svg/file-prev.svg")), QString(), navigationRow);
  prevButton->setToolTip(tr("Previous tip"));
  tipList = new QComboBox(navigationRow);
  nextButton = new QPushButton(QIcon(QStringLiteral(":/svg/file-next.svg")), QString(), navigationRow);
  nextButton->setToolTip(tr("Next tip"));
  nextButton->setDefault(true);
  const int buttonWidth = int(fontMetrics().height() * 1.2);
  prevButton->setFixedWidth(buttonWidth);
  nextButton->setFixedWidth(buttonWidth);
  navigationLayout->addWidget(prevButton);
  navigationLayout->addWidget(tipList);
  navigationLayout->addWidget(nextButton);
  mainLayout->addWidget(navigationRow);

  bottomRow = new QWidget(this);
  bottomLayout = new QHBoxLayout(bottomRow);
  bottomLayout->setAlignment(Qt::AlignRight);
  startupBox = new QCheckBox(tr("Open tips at startup"), bottomRow);
  startupBox->setChecked(showAtStartup);
  closeButton = new QPushButton(tr("Close"), bottomRow);
  bottomLayout->addWidget(startupBox);
  bottomLayout->addWidget(closeButton);
  mainLayout->addWidget(bottomRow);

  // The signal has an int and a QString form in Qt 5, so the overload has to be named.
  connect(tipList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KMO_Tips::indexChanged);
  connect(prevButton, &QPushButton::clicked, this, &KMO_Tips::prevTip);
  connect(nextButton, &QPushButton::clicked, this, &KMO_Tips::nextTip);
  connect(closeButton, &QPushButton::clicked, this, &KMO_Tips::closeDialog);
}

KMO_Tips::~KMO_Tips() = default;

void KMO_Tips::applyDialogStyle(int dialogsFont, const QString& style) {
  // An empty style stands for "no style given" and makes both users of it fall back on
  // makeDropdownStyle.
  dialogStyle = dialogsFont >= 1 ? style : QString();
  if (isVisible()) {
    const QString sheet = dialogStyle.isEmpty() ? makeDropdownStyle() : dialogStyle;
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget* control : {static_cast<QWidget*>(tipList), static_cast<QWidget*>(closeButton),
                             static_cast<QWidget*>(startupBox)})
      control->setStyleSheet(sheet);
  }
}

QString KMO_Tips::makeDropdownStyle() const {
  const int pageHeight = pageLabel->height() + 1;
  const int lineHeight = QFontMetrics(QFont(QStringLiteral("Tahoma"), 8)).height() + 1;
  // The size grows with the page and shrinks as the 8 point sample line gets taller. For a 600
  // pixel label and a sample height of 13: 601 / 45 is about 13.36, 14 * 0.125 is 1.75, and their
  // quotient 7.6 is cut to 7, giving "7pt". The clamp keeps the result within 5 to 40.
  const float size = (float(pageHeight) / 45.0f) / (float(lineHeight) * 0.125f);
  return QStringLiteral("QWidget {font-size: %1pt;}").arg(std::clamp(int(size), 5, 40));
}

void KMO_Tips::createPDFViewer(int firstTip) {
  // The pointer marks the work as done, even when the load failed, so a later showing does not try
  // again.
  if (document) return;
  document = new QPdfDocument(this);
  document->load(QDir(documentFolder).filePath(documentName));
  pageCount = document->pageCount();

  registerTipsResources();
  QFile index(indexPath);
  if (index.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&index);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
      const QString title = indexTitle(in.readLine());
      if (title.isEmpty()) continue;
      // Tested before the title is added, so the list ends at one title more than there are pages:
      // with 3 pages a fourth title is kept, and loadTip shows page 3 for it.
      const bool listFull = titles.size() >= pageCount;
      titles << title;
      if (listFull) break;
    }
  }
  if (titles.isEmpty()) return;
  // Filling an empty combo box selects its first entry, and the next call may select another.
  // Blocked signals keep each from rendering a page; the one wanted is loaded below.
  tipList->blockSignals(true);
  tipList->addItems(titles);
  const int first = std::clamp(firstTip, 0, int(titles.size()) - 1);
  tipList->setCurrentIndex(first);
  tipList->blockSignals(false);
  loadTip(first);
}

void KMO_Tips::loadTip(int index) {
  // The count test also guards the title lookup at the end: without titles its clamp would have an
  // upper bound of -1, below the lower one.
  if (index < 0 || !document || tipList->count() == 0) return;
  const int ratio = int(pixelRatio);
  const QSize renderSize(int(std::lround(pageLabel->width() * ratio)), int(std::lround(pageLabel->height() * ratio)));
  int page = index >= pageCount ? pageCount - 1 : index;
  // A document without pages gives -1 above.
  if (page < 0) page = 0;
  QPixmap pixmap = QPixmap::fromImage(document->render(page, renderSize));
  // Tells Qt that the image has more pixels than its shown size: at ratio 2 a 1600 by 1200 image
  // fills the 800 by 600 label.
  if (pixelRatio > 1.1f) pixmap.setDevicePixelRatio(pixelRatio);
  pageLabel->setPixmap(pixmap);
  setWindowTitle(QStringLiteral("Tip: %1").arg(titles.value(std::clamp(index, 0, int(titles.size()) - 1))));
}

// The arrow buttons are enabled while there is a tip before or after the
// current one.
void KMO_Tips::indexChanged(int index) {
  prevButton->setEnabled(index > 0);
  nextButton->setEnabled(index + 1 < tipList->count());
  loadTip(index);
}

void KMO_Tips::prevTip() {
  if (tipList->currentIndex() > 0)
    tipList->setCurrentIndex(tipList->currentIndex() - 1);
}

void KMO_Tips::nextTip() {
  // An empty list has current index -1 and count 0, so nothing moves there either.
  if (tipList->currentIndex() + 1 < tipList->count())
    tipList->setCurrentIndex(tipList->currentIndex() + 1);
}

// closing is not emitted here because hideEvent does it.
void KMO_Tips::closeDialog() { hide(); }

void KMO_Tips::closeEvent(QCloseEvent* event) {
  // QDialog's close handling hides a visible window, which brings hideEvent and a second closing,
  // so receivers must bear the signal twice for one close.
  emit closing();
  QDialog::closeEvent(event);
}

void KMO_Tips::showEvent(QShowEvent* event) {
  if (!document) createPDFViewer(startTip);
  // Set at each showing, since applyDialogStyle only stores a style given while the window is
  // hidden.
  const QString sheet = dialogStyle.isEmpty() ? makeDropdownStyle() : dialogStyle;
  for (QWidget* control :
       {static_cast<QWidget*>(tipList), static_cast<QWidget*>(closeButton), static_cast<QWidget*>(startupBox)})
    control->setStyleSheet(sheet);
  QDialog::showEvent(event);
}

void KMO_Tips::hideEvent(QHideEvent* event) {
  emit closing();
  QDialog::hideEvent(event);
}
