/*
 * Hands installed documents to the URL opener and generates the HTML table of actions and keys.
 * The table is built in two passes: ids are first filtered and grouped by chapter, then written
 * chapter by chapter between a head and a bottom text taken from the compiled-in resources. Output
 * goes through a QSaveFile, so a failed write leaves an earlier table as it was.
 */
#include "widgets/help_documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include "widgets/kmo_url_opener.h"
#include "shortcuts/base/kmo_shortcuts.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerHelpResources() { Q_INIT_RESOURCE(help); }

const char* const kmo_keys_table_name = "kelmora-keys.html";

namespace {

// The chapter whose actions are listed only when their program is set up.
constexpr int kBatchProgramsChapter = 18;

// A resource that cannot be opened gives an empty text, so the table is then written without that
// part.
QString resourceText(const char* path) {
  registerHelpResources();
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// Strips the corner and triangle symbols from the chapter name, leaving the words for the heading
// row.
QString chapterTitle(int chapter) {
  QString title = KMO_Shortcuts::helpChapters.value(chapter);
  title.remove(QChar(0x2514));
  title.remove(QChar(0x25B6));
  return title;
}

}  // namespace

QString private_help_folder() {
  // Being static, the folder is made at the first call, and later calls return the same path.
  static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("kelmora-help-XXXXXX")));
  return folder.isValid() ? folder.path() : QString();
}

bool open_help_document(const QDir& folder, const QString& fileName) {
  const QFileInfo file(folder.filePath(fileName));
  if (!file.isFile() || !file.isReadable()) return false;
  return kmo_open_url(QUrl::fromLocalFile(file.absoluteFilePath()));
}

QStringList keys2text(const QList<KMO_UserEvent>& events) {
  QStringList texts;
  for (const KMO_UserEvent& event : events) texts << event.toFullString(QKeySequence::NativeText).toHtmlEscaped();
  return texts;
}

QString writeShortcutsTable(const QString& folder, const KMO_Shortcuts& shortcuts, quint32 featureBits,
                            const std::function<bool(const QString& id)>& batchProgramShown) {
  // Within a chapter the actions keep the order of shortcuts.ids.
  QMap<int, QStringList> chapters;
  for (const QString& id : shortcuts.ids) {
    const KMO_ShortcutItem item = shortcuts.items.value(id);
    if (item.helpChapter < 0) continue;
    // All bits of the mask are needed: mask 6 with feature bits 2 leaves the action out, while
    // mask 0 always passes.
    if (item.groupMask != 0 && (item.groupMask & featureBits) != item.groupMask) continue;
    chapters[item.helpChapter] << id;
  }

  const QString path = QDir(folder).filePath(QString::fromLatin1(kmo_keys_table_name));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  QTextStream out(&file);
  // Set before the first output, since text already written would have used the locale's codec.
  out.setCodec("UTF-8");
  out << resourceText(":/htmls/keytable-head.html");
  out << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"7\"><tbody>\n"
         "<tr bgcolor=\"#B1B1B1\"><th align=\"center\">Action</th><th>Key Sequence(s)</th></tr>\n";
  for (int chapter = 0; chapter < KMO_Shortcuts::helpChapters.size(); ++chapter) {
    if (!chapters.contains(chapter)) continue;
    out << "<tr><td colspan=2 align=center bgcolor=\"#DCDCDC\"><b>" << chapterTitle(chapter) << "</b></td></tr>\n";
    for (const QString& id : chapters.value(chapter)) {
      // An unset callback counts as "not shown" for this chapter.
      if (chapter == kBatchProgramsChapter && !(batchProgramShown && batchProgramShown(id))) continue;
      if (!shortcuts.items.contains(id)) continue;
      const KMO_ShortcutItem& item = shortcuts.items[id];
      // Titles carry the user's own label and program names.
      out << "<tr><td>" << item.title.toHtmlEscaped() << "</td><td>";
      // keys2text has already escaped the keys; escaping again here would show entities to the
      // reader.
      for (const QString& key : keys2text(item.events)) out << "<span class=\"key\">" << key << "</span>";
      if (item.events.isEmpty()) out << "<i>no shortcuts set</i>";
      out << "</td></tr>\n";
    }
  }
  out << "</tbody></table>\n";
  out << resourceText(":/htmls/keytable-bottom-mac.html");
  out << "</body></html>\n";
  // The stream buffers its text, so it must be flushed before its status is checked and the file
  // is committed; otherwise the end of the table could be missing.
  out.flush();
  if (out.status() != QTextStream::Ok || !file.commit()) return QString();
  return path;
}
