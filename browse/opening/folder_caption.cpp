/*
 * Shortens a caption by its measured width in the given font.
 */
#include "browse/opening/folder_caption.h"

#include <QFontMetrics>

QString fitFolderCaption(const QString& text, const QFont& font, int pageWidth) {
  // Multiplying first matters in whole numbers: a width of 1000 gives 666, whereas 2 / 3 alone
  // would be 0.
  return QFontMetrics(font).elidedText(text, Qt::ElideMiddle, pageWidth * 2 / 3);
}
