/*
 * Replaces known placeholders in a path with folders that QStandardPaths reports. The constructor
 * looks the folders up once and compiles one pattern for each, and expand then applies the pairs
 * in table order without changing them.
 */
#include "fileops/base/exe_path_expander.h"

#include <QStandardPaths>

namespace {

struct placeholder_t {
  const char* text;
  QStandardPaths::StandardLocation location;
};

const placeholder_t kPlaceholders[] = {
    {"%localappdata%", QStandardPaths::GenericDataLocation},
    {"%USERPROFILE%", QStandardPaths::HomeLocation},
    {"%HOME%", QStandardPaths::HomeLocation},
};

}  // namespace

// Built during static initialisation, so initialisers of globals in other source files must not
// rely on it.
const exePathExpander_t exePathExpander;

exePathExpander_t::exePathExpander_t() {
  for (const placeholder_t& p : kPlaceholders) {
    const QStringList locations = QStandardPaths::standardLocations(p.location);
    if (locations.isEmpty()) continue;
    pairs_.append({locations.first(),
                   QRegularExpression(QRegularExpression::escape(QString::fromLatin1(p.text)),
                                      QRegularExpression::CaseInsensitiveOption)});
  }
}

QString exePathExpander_t::expand(const QString& path) const {
  QString text = path;
  for (const auto& pair : pairs_) {
    if (!text.contains(QLatin1Char('%'))) continue;
    // The replacement is literal text: a folder name may hold "\\" or "$".
    QString out;
    // Match offsets refer to text, so the result grows in out and replaces text only after the
    // last match. With the home "/home/u", "%HOME%/bin" gives "/home/u", from becomes 6, and
    // "/bin" follows.
    int from = 0;
    auto it = pair.second.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      out += text.midRef(from, m.capturedStart() - from);
      out += pair.first;
      from = m.capturedEnd();
    }
    out += text.midRef(from);
    text = out;
  }
  return text;
}
