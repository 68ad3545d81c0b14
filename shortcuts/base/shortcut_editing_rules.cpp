/*
 * Decides whether a saved editor window geometry can be used again and words the question about
 * shared keys, working purely on its arguments.
 */
#include "shortcuts/base/shortcut_editing_rules.h"

QRect checkedEditorGeometry(const QRect& saved, const QList<QRect>& screens) {
  if (saved.width() < 101) return {};
  for (const QRect& screen : screens) {
    const QRect overlap = saved.intersected(screen);
    // Each screen is judged alone: a window showing 150 pixels on each of two screens fails.
    if (overlap.width() > 200 && overlap.height() > 100) return saved;
  }
  return {};
}

bool editorGeometryFits(const QRect& saved, int mWidth, int lineHeight) {
  // All bounds are exclusive: an "M" width of 10 and a line height of 16 demand a width of 401 to
  // 999 and a height of 321 to 799.
  return saved.width() > 40 * mWidth && saved.width() < 100 * mWidth && saved.height() > 20 * lineHeight &&
         saved.height() < 50 * lineHeight;
}

QString duplicateKeysQuestion(const QMap<QString, QStringList>& duplicates) {
  QString text = QStringLiteral("Duplicate shortcuts assignment found:<p>");
  for (auto it = duplicates.cbegin(); it != duplicates.cend(); ++it)
    text += QStringLiteral("<b>%1</b> assigned to: %2<br>").arg(it.key(), it.value().join(QStringLiteral(", ")));
  return text + QStringLiteral(
                    "<p>Do you want to run keyboard shortcut editor again to fix this?<p>If not, conflicting "
                    "shortcut will be ignored.");
}
