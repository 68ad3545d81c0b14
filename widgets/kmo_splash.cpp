/*
 * Builds the borderless logo window and keeps its look matched to a palette. The constructor first
 * sets it up with the light logo and border, then ends with setpix(), which picks the final
 * variant; setpix() can be called again when the palette changes. The site link is opened from
 * here, while the licensing link is only passed on as a signal. Dismiss, Escape and keypad Enter
 * all finish with the accepted result.
 */
#include "widgets/kmo_splash.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "help/base/help_links.h"
#include "widgets/kmo_url_opener.h"
#include "vocab/feature_detector.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerLogoResources() { Q_INIT_RESOURCE(logo); }

namespace {
const char* const lightBorder = "QDialog {border: 4px solid black;}";
const char* const darkBorder = "QDialog {border: 4px solid gray;}";

// Without a primary screen a 1024 by 768 area is assumed, so the size and position sums still have
// something to work with.
QRect primaryScreenGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QString infoHtml(int fontSize, const QString& backend) {
  // The smaller lines use nine tenths of the font size, rounded down: 11 points give 9.
  const int small = int(fontSize * 0.9);
  return QStringLiteral(
             "<html><body style=\" white-space: pre-wrap; font-family:Tahoma,Sans Serif; font-style:normal; "
             "text-decoration:none;\"><div style=\"margin-left:10px; margin-right:10px;\">"
             "<p align=center style=\"margin-bottom:2px; font-size:%1pt;\"><a href=\"%2\">%3</a></p>"
             "<p align=center style=\"margin-bottom:2px; font-size:%4pt;\">Copyright Corvid LLC. All rights reserved.</p>"
             "<p align=center style=\"font-size:%4pt;\">%5</p></div></body></html>")
      .arg(fontSize)
      .arg(splashSiteUrl().toString().toHtmlEscaped(), QString::fromLatin1(kmo_site_host))
      .arg(small)
      .arg(splashVersionLine(backend));
}
}  // namespace

KMO_splash::KMO_splash(int fontSize, int backend, bool startupLog, bool withDismiss, const QPalette& palette,
                       QWidget* parent)
    : QDialog(parent), fontSize(fontSize) {
  if (startupLog) qDebug() << "STARTUP: creating splash";
  const QRect screen = primaryScreenGeometry();
  if (startupLog) qDebug() << "STARTUP: splash desktop geometry queried";
  layout = new QGridLayout(this);
  setLayout(layout);
  QFont bold(QStringLiteral("Tahoma"), 9);
  bold.setBold(true);
  const int lineHeight = QFontMetrics(bold).height();
  const int width = splashWidth(screen.width());
  // Room for 16 text lines plus 260 pixels: a line height of 15 gives 500.
  const int height = 16 * lineHeight + 260;
  // Must come before the ":logo/" paths are used. Resources linked in from a static library are
  // not found until they are registered this way.
  registerLogoResources();
  lightLogo = QIcon(QStringLiteral(":logo/KMO_2_logo_4manual_500x248.svg"));
  darkLogo = QIcon(QStringLiteral(":logo/KMO_2_logo_4manual_500x248_dark.svg"));
  if (startupLog) qDebug() << "STARTUP: SVG files parsed";
  setFixedSize(width, height);
  // This replaces all the window flags, so the window has no title bar to close it with.
  setWindowFlags(Qt::SplashScreen);
  setStyleSheet(QString::fromLatin1(lightBorder));

  logoLabel = new QLabel(this);
  logoLabel->setAlignment(Qt::AlignCenter);
  logoLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A provisional picture; setpix() at the end replaces it with one for the palette and the
  // label's size.
  logoLabel->setPixmap(lightLogo.pixmap(500, 240));
  layout->addWidget(logoLabel, 0, 0, 1, 5);

  infoLabel = new QLabel(this);
  // The site link opens through the program's opener, like every link.
  connect(infoLabel, &QLabel::linkActivated, this,
          [](const QString& link) { kmo_open_url(QUrl(link, QUrl::TolerantMode)); });
  infoLabel->setPalette(palette);
  infoLabel->setText(infoHtml(fontSize, backendName(backend)));
  layout->addWidget(infoLabel, 1, 0, 1, 5);

  linkLabel = new QLabel(QStringLiteral("<a href=#>Licensing Information</a>"), this);
  linkLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(linkLabel, 2, 0, 1, 5);
  // A signal joined to a signal: the link's "#" target is dropped and nothing is opened here.
  connect(linkLabel, &QLabel::linkActivated, this, &KMO_splash::licenseRequested);
  if (startupLog) {
    qDebug() << "STARTUP: splash mostly complete";
    qDebug() << "STARTUP: splash almost complete";
  }

  dismissButton = new QPushButton(QStringLiteral("Dismiss"), this);
  dismissButton->setMaximumWidth(100);
  dismissButton->setDefault(true);
  layout->addWidget(dismissButton, 3, 2, Qt::AlignCenter);
  connect(dismissButton, &QPushButton::clicked, this, &QDialog::accept);
  // The button is always made and merely hidden, so dismissButton is never null and can be shown
  // later.
  if (!withDismiss) dismissButton->hide();

  // Centred only when it fits in both directions; otherwise the position is left to the window
  // system. At height 500 on a screen 1080 high the top is at 290.
  if (width < screen.width() && height < screen.height())
    move((screen.width() - width) / 2, (screen.height() - height) / 2);
  if (startupLog) qDebug() << "STARTUP: splash created";
  layout->update();
  adjustSize();
  if (startupLog) qDebug() << "STARTUP: splash icon adjustments";
  // Comes last because it uses both the logo and the info label, which must exist by then.
  setpix(palette);
}

QString KMO_splash::backendName(int backend) {
  // The flag is true only when the processor has AVX2 and the operating system supports AVX state
  // as well.
  return splashBackendName(backend, cpuFeatures.HW_AVX2 && cpuFeatures.OS_AVX);
}

void KMO_splash::setpix(const QPalette& palette) {
  const QSize size = logoLabel->size();
  // Qt::gray has lightness 162, so a window colour of #f0f0f0 (240) counts as light and #353535
  // (53) as dark; an equal value counts as dark.
  const bool light = palette.color(QPalette::Active, QPalette::Window).lightness() > QColor(Qt::gray).lightness();
  logoLabel->setPixmap((light ? lightLogo : darkLogo).pixmap(size));
  setStyleSheet(QString::fromLatin1(light ? lightBorder : darkBorder));
  qDebug() << (light ? "Using light icon for splash" : "Using dark icon for splash") << size;
  infoLabel->setPalette(palette);
}

int KMO_splash::run() { return exec(); }

void KMO_splash::OKpressed() { done(1); }

void KMO_splash::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter is handled here so that it closes the window even while Dismiss is hidden. The
  // main Return key goes on to QDialog, which clicks the default button only if it is visible.
  const bool keypadEnter = event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier);
  if (keypadEnter || event->key() == Qt::Key_Escape) {
    // Escape is caught before QDialog sees it, which would end with the rejected result instead.
    done(QDialog::Accepted);
    return;
  }
  QDialog::keyPressEvent(event);
}
