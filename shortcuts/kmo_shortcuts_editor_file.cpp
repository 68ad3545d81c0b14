// The shortcut editor's "Export" and "Load" buttons: the triggers of the
// edited registry written to, and read from, a shortcut layout file.
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "shortcuts/base/shortcut_export.h"
#include "shortcuts/kmo_shortcuts_editor.h"

namespace {

const QString fileFilter = QStringLiteral("Text Files (*.txt)");
const QString openErrorTitle = QStringLiteral("File open error");

}  // namespace

void KMO_ShortcutsEditor::saveToFile() {
  QString path =
      asks->saveFileName(this, QStringLiteral("Save shortcuts layout to file"), QString(), fileFilter, {});
  // An empty path ends the export silently, before a file is touched.
  if (path.isEmpty()) return;
  // "layout" becomes "layout.txt", while a name that already has a suffix, such as "layout.cfg",
  // is kept.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  QFile file(path);
  // Truncate drops the old contents, and Text turns each '\n' into the platform's line ending.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    asks->inform(this, openErrorTitle,
                 QStringLiteral("Cannot create file %1: %2").arg(path, file.errorString()));
    return;
  }
  // The stream is declared after the file, so it is destroyed first and flushes its buffer while
  // the file is still open.
  QTextStream out(&file);
  for (const QString& line : exportLines(shortcuts)) out << line << '\n';
}

void KMO_ShortcutsEditor::loadFromFile() {
  const QString path = asks->openFileName(this, QStringLiteral("Load shortcuts layout from file"), QString(),
                                          fileFilter, QFileDialog::ReadOnly);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    asks->inform(this, openErrorTitle,
                 QStringLiteral("Cannot open file %1: %2").arg(path, file.errorString()));
    return;
  }
  QTextStream in(&file);
  // This check uses up the first line, so `lines` holds only what follows it. A wrong file is
  // refused before the registry is changed.
  if (!hasShortcutsSignature(in.readLine())) {
    asks->inform(this, QStringLiteral("Wrong file contents"),
                 QStringLiteral("Cannot find signature in first line of file %1").arg(path));
    return;
  }
  QStringList lines;
  while (!in.atEnd()) lines.append(in.readLine());
  // The import changes only the dialog's own copy. The lines are rebuilt afterwards because their
  // buttons still show the old triggers.
  importLines(lines, shortcuts);
  refreshAll();
}
