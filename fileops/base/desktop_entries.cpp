/*
 * Turns application entry files into a list of installed image programs. kmo_findImagePrograms
 * drives the rest: it has kmo_readApplicationEntries collect and parse the files, filters the
 * parsed entries, splits each remaining command line and resolves its first word to a program
 * path. Folder order matters throughout, because an earlier folder wins for an entry id and again
 * for a program path. No state is kept between calls, and the caller's isProgram decides what
 * counts as a program.
 */
#include "fileops/base/desktop_entries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Undoes the escapes of a value.
QString unescape(const QString& value) {
  // One pass from left to right, so a character produced by an escape never starts another one:
  // a\\s becomes a\s, not a followed by a blank.
  QString out;
  out.reserve(value.size());
  for (int i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    // A backslash at the very end has nothing to escape and is kept.
    if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
      out += c;
      continue;
    }
    const QChar next = value.at(++i);
    switch (next.unicode()) {
      case 's':
        out += QLatin1Char(' ');
        break;
      case 'n':
        out += QLatin1Char('\n');
        break;
      case 't':
        out += QLatin1Char('\t');
        break;
      case 'r':
        out += QLatin1Char('\r');
        break;
      case '\\':
        out += QLatin1Char('\\');
        break;
      default:
        // Unknown escapes (and "\;" in lists) keep their character.
        out += QLatin1Char('\\');
        out += next;
        break;
    }
  }
  return out;
}

// A list value: parts separated by ';' (not by "\;"), each unescaped;
// empty parts dropped.
QStringList listValue(const QString& value) {
  // Splitting works on the raw text, before unescape sees a part. The value a\;b;;c; gives "a;b"
  // and "c".
  QStringList parts;
  QString part;
  for (int i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == QLatin1Char('\\') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char(';')) {
      part += QLatin1Char(';');
      ++i;
    } else if (c == QLatin1Char(';')) {
      if (!part.isEmpty()) parts << unescape(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The last part needs no closing ';'.
  if (!part.isEmpty()) parts << unescape(part);
  return parts;
}

bool boolValue(const QString& value) {
  // Only the exact lower-case word counts; "True" and "1" read as false.
  return value.trimmed() == QLatin1String("true");
}

bool hasImageType(const QStringList& types) {
  return std::any_of(types.cbegin(), types.cend(), [](const QString& t) {
    return t.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
  });
}

}  // namespace

// Fields are assigned only inside the group, so a false return leaves entry untouched. Keys
// missing from the text keep the caller's values, and a repeated key overwrites the earlier one.
// Values are trimmed before they are unescaped, so a blank written as \s at either end of a name
// survives.
bool kmo_parseDesktopEntry(const QByteArray& text, kmo_desktop_entry_t& entry) {
  bool inGroup = false;
  bool found = false;
  for (const QByteArray& raw : text.split('\n')) {
    // Trimming also removes the '\r' of CRLF line ends.
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Any other header closes the group, so the Name and Exec of a further group cannot
      // overwrite the main ones.
      inGroup = line == QLatin1String("[Desktop Entry]");
      found = found || inGroup;
      continue;
    }
    if (!inGroup) continue;
    const int eq = line.indexOf(QLatin1Char('='));
    // -1 means no '=', 0 an empty key. The first '=' splits the line, so "Exec=app --mode=view"
    // keeps "app --mode=view" whole.
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    // Translated values ("Name[de]") are not the entry's own name.
    if (key.contains(QLatin1Char('['))) continue;
    if (key == QLatin1String("Type"))
      entry.type = unescape(value);
    else if (key == QLatin1String("Name"))
      entry.name = unescape(value);
    else if (key == QLatin1String("Exec"))
      entry.exec = unescape(value);
    else if (key == QLatin1String("TryExec"))
      entry.tryExec = unescape(value);
    else if (key == QLatin1String("MimeType"))
      entry.mimeTypes = listValue(value);
    else if (key == QLatin1String("Categories"))
      entry.categories = listValue(value);
    else if (key == QLatin1String("Hidden"))
      entry.hidden = boolValue(value);
    else if (key == QLatin1String("NoDisplay"))
      entry.noDisplay = boolValue(value);
  }
  return found;
}

// Expects text already unescaped by kmo_parseDesktopEntry; the quoting undone here is a second
// layer. For example, view "my file" %U gives the two arguments view and my file.
QStringList kmo_desktopExecArguments(const QString& exec) {
  QStringList args;
  QString current;
  bool inQuotes = false;
  bool started = false;  // a quoted empty argument still counts
  for (int i = 0; i < exec.size(); ++i) {
    const QChar c = exec.at(i);
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        // Ends the quoted stretch, not the argument: a"b c"d is the single argument ab cd.
        inQuotes = false;
      } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                 QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
        // Within quotes a backslash escapes only a double quote, backquote, dollar sign or
        // backslash; before other characters it stands for itself.
        current += exec.at(++i);
      } else {
        current += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      inQuotes = true;
      started = true;
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      // started is false after the first blank of a run, so further blanks add no empty arguments.
      if (started) args << current;
      current.clear();
      started = false;
    } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
      // The code letter is consumed without setting started: a lone %U adds no argument, while
      // --file=%f leaves --file= behind.
      const QChar code = exec.at(++i);
      // "%%" is a percent sign; every other field code stands for what the
      // launching desktop fills in, which the program list does not use.
      if (code == QLatin1Char('%')) {
        current += code;
        started = true;
      }
    } else {
      current += c;
      started = true;
    }
  }
  if (inQuotes) return {};
  if (started) args << current;
  return args;
}

QStringList kmo_applicationFolders(const QString& xdgDataHome, const QString& xdgDataDirs,
                                   const QString& home) {
  QStringList bases;
  const QString dataHome = xdgDataHome.isEmpty() ? home + QStringLiteral("/.local/share") : xdgDataHome;
  bases << dataHome;
  const QString dirs = xdgDataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : xdgDataDirs;
  bases << dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  QStringList folders;
  for (const QString& base : bases) {
    if (!QDir::isAbsolutePath(base)) continue;
    const QString folder = QDir::cleanPath(base + QStringLiteral("/applications"));
    // Compared after cleanPath, so "/usr/share" and "/usr/share/" count as one folder, at its
    // first position.
    if (!folders.contains(folder)) folders << folder;
  }
  return folders;
}

QStringList kmo_searchPathFolders(const QString& pathVariable) {
  // Relative folders stay in the list; kmo_resolveProgram skips them.
  return pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// isProgram must hold a callable. Returned paths are cleaned, which lets callers recognise the
// same program by comparing strings.
QString kmo_resolveProgram(const QString& program, const QStringList& searchPath,
                           const std::function<bool(const QString&)>& isProgram) {
  if (program.isEmpty()) return QString();
  if (QDir::isAbsolutePath(program)) return isProgram(program) ? QDir::cleanPath(program) : QString();
  // A relative path with a folder part is not looked up in PATH.
  if (program.contains(QLatin1Char('/'))) return QString();
  for (const QString& folder : searchPath) {
    if (!QDir::isAbsolutePath(folder)) continue;
    const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + program);
    if (isProgram(candidate)) return candidate;
  }
  return QString();
}

QList<kmo_desktop_entry_t> kmo_readApplicationEntries(const QStringList& folders) {
  QList<kmo_desktop_entry_t> entries;
  QSet<QString> seen;
  for (const QString& folder : folders) {
    const QDir root(folder);
    if (!root.exists()) continue;
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) files << it.next();
    // QDirIterator promises no order. Sorting makes the winner predictable when two files of one
    // folder share an id: "a-b.desktop" sorts before "a/b.desktop", and both have the id
    // "a-b.desktop".
    files.sort();
    for (const QString& path : files) {
      QString id = root.relativeFilePath(path);
      id.replace(QLatin1Char('/'), QLatin1Char('-'));
      if (seen.contains(id)) continue;
      // The id is claimed before the file is read, so a file that is then too large or has no
      // entry group still hides its namesakes in later folders.
      seen.insert(id);
      QFile file(path);
      // Entries are small; anything larger is not one.
      if (file.size() > (1 << 20) || !file.open(QIODevice::ReadOnly)) continue;
      kmo_desktop_entry_t entry;
      if (!kmo_parseDesktopEntry(file.readAll(), entry)) continue;
      entry.id = id;
      entry.file = path;
      entries << entry;
    }
  }
  return entries;
}

QList<kmo_image_program_t> kmo_findImagePrograms(const QStringList& folders, const QStringList& searchPath,
                                                 const std::function<bool(const QString&)>& isProgram) {
  QList<kmo_image_program_t> programs;
  QSet<QString> paths;
  for (const kmo_desktop_entry_t& entry : kmo_readApplicationEntries(folders)) {
    // Hidden entries are dropped here and not while reading, so that a hidden entry in the user's
    // folder still masks the system's entry of the same id.
    if (entry.type != QLatin1String("Application") || entry.hidden || entry.noDisplay) continue;
    if (!hasImageType(entry.mimeTypes) || entry.name.isEmpty()) continue;
    // TryExec only has to be found; the program that gets listed comes from Exec.
    if (!entry.tryExec.isEmpty() && kmo_resolveProgram(entry.tryExec, searchPath, isProgram).isEmpty())
      continue;
    const QStringList args = kmo_desktopExecArguments(entry.exec);
    if (args.isEmpty()) continue;
    const QString program = kmo_resolveProgram(args.first(), searchPath, isProgram);
    if (program.isEmpty() || paths.contains(program)) continue;
    paths.insert(program);
    QString id = entry.id;
    // 8 is the length of ".desktop": "viewer.desktop" becomes "viewer".
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    programs << kmo_image_program_t{id, entry.name, program};
  }
  // Stable, so programs whose names differ only in case stay in folder order.
  std::stable_sort(programs.begin(), programs.end(),
                   [](const kmo_image_program_t& a, const kmo_image_program_t& b) {
                     return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                   });
  return programs;
}
