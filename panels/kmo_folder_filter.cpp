/*
 * Lays out a reset button, an up button and a text label in one row and restyles them on request.
 * Each button's click is wired straight to a signal of the class, so the strip never changes the
 * folder by itself; the result comes back as text through setFilterFolder.
 */
#include "panels/kmo_folder_filter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

#include "panels/style_sheet.h"

KMO_FolderFilter::KMO_FolderFilter(QWidget* parent) : QLabel(parent) {
  setMargin(0);
  layout = new QHBoxLayout(this);
  layout->setMargin(0);
  layout->setContentsMargins(0, 0, 0, 0);
  resetButton = new QPushButton(this);
  resetButton->setFocusPolicy(Qt::NoFocus);
  resetButton->setToolTip(tr("Reset folder filtering"));
  upButton = new QPushButton(this);
  upButton->setFocusPolicy(Qt::NoFocus);
  upButton->setToolTip(tr("Up one level"));
  messageLabel = new QLabel(QStringLiteral("Filtered nah"), this);
  layout->addWidget(resetButton);
  layout->addWidget(upButton);
  layout->addWidget(messageLabel);
  layout->addStretch(100);
  connect(resetButton, &QPushButton::clicked, this, &KMO_FolderFilter::clearPressed);
  connect(upButton, &QPushButton::clicked, this, &KMO_FolderFilter::upPressed);
}

void KMO_FolderFilter::applyStyle(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, int tone) {
  const int h = font.sideBarLineHeight;
  // Integer arithmetic throughout: a line height of 16 gives a strip of 27 pixels, a reset button
  // of 23 by 15 and an up button of 23 by 14.
  setFixedHeight(5 * h / 4 + 7);
  const QString buttonStyle = style.value(QStringLiteral("folderFilterButton"));
  kmo_setStyleSheet(resetButton, buttonStyle);
  resetButton->setFixedSize(h + 7, h - 1);
  kmo_setStyleSheet(upButton, buttonStyle);
  upButton->setFixedSize(h + 7, h - 2);
  kmo_setStyleSheet(messageLabel, style.value(QStringLiteral("folderFilterMessage")));
  const QString suffix = tone < 119 ? QStringLiteral("-white") : QString();
  kmo_setIconFile(upButton, QStringLiteral(":/svg/up-filter%1.svg").arg(suffix));
  kmo_setIconFile(resetButton, QStringLiteral(":/svg/cancel-filter%1.svg").arg(suffix));
}

void KMO_FolderFilter::setFilterFolder(const QString& folder) {
  const QString shown = QDir::toNativeSeparators(folder);
  messageLabel->setText(shown);
  // Paths under 4 characters, such as a bare drive root, get an empty string, which removes the
  // tool tip left from the previous folder.
  messageLabel->setToolTip(shown.size() >= 4 ? tr("Folder tree limited to <b>%1</b>").arg(shown) : QString());
}
