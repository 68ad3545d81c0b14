// The status pictures shown in place of a thumbnail that could not be made.
#include <QFile>
#include <QIcon>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_svg_icon_engine.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerSvgResources() { Q_INIT_RESOURCE(svg); }

namespace {

void initSvgResources() {
  static const bool registered = (registerSvgResources(), true);
  (void)registered;
}

QSize squareOf(QSize size) {
  const int side = qMin(size.width(), size.height());
  return QSize(side, side);
}

// Replaces the picture a shared pixmap shows, so that every holder of the
// pointer sees the new one.
void assignPixmap(QSharedPointer<QPixmap>& target, const QPixmap& picture) {
  if (target)
    *target = picture;
  else
    target = QSharedPointer<QPixmap>::create(picture);
}

}  // namespace

void KMO_MetadataDecoder::renderIconPair(icon_pair_t& pair, const QString& resource, QSize first, QSize second) {
  QIcon icon(new KMO_SVGIconEngine(readFile(resource, fontColor, signColor)));
  assignPixmap(pair.first, icon.pixmap(first, QIcon::Normal, QIcon::Off));
  assignPixmap(pair.second, icon.pixmap(second, QIcon::Normal, QIcon::Off));
}

void KMO_MetadataDecoder::setIcons() {
  if (fontColor.isEmpty() || signColor.isEmpty()) return;
  initSvgResources();
  const QSize first = squareOf(thumbSize);
  const QSize second = squareOf(secondSize);
  renderIconPair(warningIcons, QStringLiteral(":/svg/warning-thumb-text.svg"), first, second);
  renderIconPair(notSupportedIcons, QStringLiteral(":/svg/file-not-supported.svg"), first, second);
  renderIconPair(tooBigIcons, QStringLiteral(":/svg/toobig-thumb-text.svg"), first, second);
  renderIconPair(errorIcons, QStringLiteral(":/svg/error-thumb-text.svg"), first, second);
}

QByteArray KMO_MetadataDecoder::readFile(const QString& path, const QString& fontText, const QString& signText) {
  initSvgResources();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray bytes = file.readAll();
  // The text ends at the first zero byte, as a C string would.
  QString text = QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
  text.replace(QLatin1String("%%SIGN%%"), signText);
  text.replace(QLatin1String("%%FONT%%"), fontText);
  return text.toLatin1();
}
