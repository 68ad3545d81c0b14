/*
 * Builds a window of fixed size that names the new version, and turns each button press into the
 * dialog's result code.
 */
#include "widgets/kmo_update_notification.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

KMO_UpdateNotification::KMO_UpdateNotification(QString version, QWidget* parent) : QDialog(parent), layout(this) {
  setWindowTitle(QStringLiteral("Kelmora: new version available"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
  setMinimumSize(440, 120);
  setMaximumSize(440, 120);
  QPalette colours = palette();
  // Only a light theme gets the white background: a window lightness of 240 turns white, while a
  // dark 50 keeps its colour, so that the theme's light text stays readable.
  if (colours.color(QPalette::Active, QPalette::Window).lightness() > QColor(Qt::gray).lightness()) {
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(colours);
  }
  setAutoFillBackground(true);
  message = new QLabel(QStringLiteral("Kelmora update (<b>%1</b>) available.").arg(version), this);
  downloadButton = new QPushButton(QStringLiteral("Open download page"), this);
  skipButton = new QPushButton(QStringLiteral("Skip"), this);
  layout.addWidget(message, 0, 0, 1, 4);
  layout.addWidget(downloadButton, 1, 1, 1, 2);
  layout.addWidget(skipButton, 1, 3);
  connect(downloadButton, &QPushButton::pressed, this, &KMO_UpdateNotification::DownloadPressed);
  connect(skipButton, &QPushButton::pressed, this, &KMO_UpdateNotification::skipPressed);
}

void KMO_UpdateNotification::DownloadPressed() { done(1); }

// Zero is also QDialog's Rejected, so Escape counts as Skip.
void KMO_UpdateNotification::skipPressed() { done(0); }
