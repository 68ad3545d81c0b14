/*
 * Runs the copy and move engine on real folders through KMO_FolderCopyMoveHost, with the user's
 * answers taken from the command line, and prints a JSON report. A copymove run fills the host's
 * rows, calls the engine and can save the undo record with both folder names to a state file. A
 * later undo run reads that file, rebuilds the record and picks the undo by its type, so the code
 * that writes the record and the code that reads it must agree on keys and number formats. Both
 * commands hash the folders after the work, so the report shows what was left on disk.
 */
#include "tools/kmo_probe/fileops_copymove_command.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

#include "fileops/base/copy_move_engine.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/undo_copy_move.h"
#include "tools/kmo_probe/fileops_folder_host.h"
#include "vocab/kmo_undo_record.h"

namespace kmo_probe {
namespace {

struct CopyMoveArgs {
  unsigned mode = 0;
  QString src, dst, state;
  QStringList answers, readOnly, checked, locked;
  // UseXMP starts at 1; the host reports 0 for any other key that --set has not given.
  QHash<QString, int> prefs{{"UseXMP", 1}};
  // Negative means never cancel.
  int cancelAfter = -1;
};

QStringList listArg(const std::string& value) {
  return QString::fromStdString(value).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// An option lacking its value fails its own test and falls through to the last branch, so it is
// refused like an unknown option or a third folder. The last of --copy, --move and --reject wins.
// The undo flag changes only the final check: undo needs a state file, the others need both
// folders.
bool parse(const Args& args, CopyMoveArgs& a, bool undo) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--copy")
      a.mode = 0;
    else if (arg == "--move")
      a.mode = kmo_cm_move | kmo_cm_no_confirm;
    else if (arg == "--reject")
      a.mode = kmo_cm_reject;
    else if (arg == "--answers" && hasValue)
      a.answers = listArg(args[++i]);
    else if (arg == "--readonly" && hasValue)
      a.readOnly = listArg(args[++i]);
    else if (arg == "--check" && hasValue)
      a.checked = listArg(args[++i]);
    else if (arg == "--locked" && hasValue)
      a.locked = listArg(args[++i]);
    else if (arg == "--cancel-after" && hasValue)
      a.cancelAfter = std::stoi(args[++i]);
    else if (arg == "--state" && hasValue)
      a.state = QString::fromStdString(args[++i]);
    else if (arg == "--set" && hasValue) {
      // "UseXMP=0" overrides the preset 1. "A=B=C" splits into three parts and is refused, and a
      // value that is no number is stored as 0.
      const QStringList kv = QString::fromStdString(args[++i]).split(QLatin1Char('='));
      if (kv.size() != 2) return false;
      a.prefs.insert(kv.at(0), kv.at(1).toInt());
    } else if (arg.rfind("--", 0) != 0 && a.src.isEmpty())
      a.src = QString::fromStdString(arg);
    else if (arg.rfind("--", 0) != 0 && a.dst.isEmpty())
      a.dst = QString::fromStdString(arg);
    else
      return false;
  }
  return undo ? !a.state.isEmpty() : !a.src.isEmpty() && !a.dst.isEmpty();
}

// The program's hidden transfer files, with the process token and group
// name cut to "*": ".kmo-replaced.*.IMG_1.CR2".
QString shownName(const QString& relative) {
  // ".kmo-replaced.12-ab.0a1B2c3D.IMG_1.CR2" becomes ".kmo-replaced.*.IMG_1.CR2". The first group
  // lets the name stand at the start or after a slash, so files in subfolders are shortened too.
  static const QRegularExpression transferFile(
      QStringLiteral("(^|/)(\\.kmo-[a-z]+)\\.[0-9]+-[0-9a-f]+\\.[0-9a-zA-Z]{8}"));
  return QString(relative).replace(transferFile, QStringLiteral("\\1\\2.*"));
}

// Name -> sha256 of every file of a folder, hidden ones included.
QJsonObject shaTable(const QString& folder) {
  QJsonObject table;
  // Reached in an undo when the state file has no "src" or "dst".
  if (folder.isEmpty()) return table;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file that cannot be opened is still listed, with the hash of empty input, the same as a
    // file of zero bytes.
    if (f.open(QIODevice::ReadOnly)) hash.addData(&f);
    table.insert(shownName(QDir(folder).relativeFilePath(path)), QString::fromLatin1(hash.result().toHex()));
  }
  return table;
}

// Sidecars get no row of their own in copymove, whatever the case of their extension; shaTable
// still lists them.
bool isSidecar(const QString& name) {
  const QString lower = name.toLower();
  return lower.endsWith(QLatin1String(".xmp")) || lower.endsWith(QLatin1String(".rpps"));
}

// A JSON number is held as a double here, exact only up to 2^53, about 9.0e15. A present-day time
// in nanoseconds is near 1.7e18, so mtimeNs goes out as a string, as do inode and device; size
// stays a number.
QJsonObject recordJson(const KMO_Undo_record& record) {
  QJsonArray items;
  for (const KMO_Undo_item& item : record.items) {
    QJsonArray pairs;
    for (const KMO_Undo_filePair& p : item.files) {
      pairs.append(QJsonObject{{"from", p.from},
                               {"to", p.to},
                               {"size", double(p.made.size)},
                               {"mtimeNs", QString::number(p.made.mtimeNs)},
                               {"inode", QString::number(p.made.inode)},
                               {"device", QString::number(p.made.device)},
                               {"replaced", p.replaced}});
    }
    items.append(QJsonObject{{"path", item.path}, {"bits", int(item.bits)}, {"files", pairs}});
  }
  return {{"type", record.type}, {"flags", record.flags}, {"items", items}};
}

// Reverses recordJson field by field. A missing key raises no error but leaves 0 or an empty
// string.
KMO_Undo_record recordFromJson(const QJsonObject& o) {
  KMO_Undo_record record;
  record.type = o.value("type").toInt();
  record.flags = o.value("flags").toInt();
  for (const QJsonValue& v : o.value("items").toArray()) {
    KMO_Undo_item item;
    item.path = v.toObject().value("path").toString();
    item.bits = unsigned(v.toObject().value("bits").toInt());
    for (const QJsonValue& pv : v.toObject().value("files").toArray()) {
      const QJsonObject p = pv.toObject();
      KMO_Undo_filePair pair;
      pair.from = p.value("from").toString();
      pair.to = p.value("to").toString();
      // recordJson does not write kind, so each pair read back gets -1.
      pair.kind = -1;
      pair.made.size = qint64(p.value("size").toDouble());
      pair.made.mtimeNs = p.value("mtimeNs").toString().toLongLong();
      pair.made.inode = p.value("inode").toString().toULongLong();
      pair.made.device = p.value("device").toString().toULongLong();
      pair.replaced = p.value("replaced").toString();
      item.files << pair;
    }
    record.items << item;
  }
  return record;
}

// In the order asked. "answer" is the scripted word, even where askOverwrite went on to turn it
// into another choice.
QJsonArray questionsJson(const KMO_FolderCopyMoveHost& host) {
  QJsonArray questions;
  for (const auto& q : host.questions)
    questions.append(QJsonObject{{"kind", q.kind},
                                 {"title", q.title},
                                 {"text", q.text},
                                 {"flags", QStringLiteral("0x%1").arg(q.flags, 0, 16)},
                                 {"answer", q.answer}});
  return questions;
}

void print(const QJsonObject& o) {
  const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
  fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

// With a cancel limit the host's clock also moves on 1000 ms at each nowMs call; without one the
// step is left alone. A limit of 0 counts as set and cancels at the first check.
void setUp(KMO_FolderCopyMoveHost& host, const CopyMoveArgs& a) {
  host.prefs = a.prefs;
  host.answers = a.answers;
  host.cancelAfterGroups = a.cancelAfter;
  if (a.cancelAfter >= 0) host.clockStepMs = 1000;
}

}  // namespace

// Returns 2 for bad arguments and 1 for a missing folder or a state file that cannot be opened. 0
// means that the report was printed, not that the files were transferred; that has to be read from
// the tables and the log.
int runFileopsCopyMove(const Args& args) {
  CopyMoveArgs a;
  if (!parse(args, a, false)) {
    fprintf(stderr,
            "usage: kmo_probe fileops copymove [--copy|--move|--reject] [--answers A,B] [--check NAMES] "
            "[--readonly NAMES] [--locked NAMES] [--cancel-after N] [--set KEY=N] [--state FILE] SRC DST\n");
    return 2;
  }
  const QDir src(a.src), dst(a.dst);
  if (!src.exists() || !dst.exists()) return 1;
  KMO_FolderCopyMoveHost host;
  setUp(host, a);
  for (const QString& name : src.entryList(QDir::Files, QDir::Name)) {
    if (isSidecar(name)) continue;
    const QString path = src.absoluteFilePath(name);
    host.rows << path;
    // Without --check every row is checked.
    if (a.checked.isEmpty() || a.checked.contains(name)) host.checked << path;
    if (a.locked.contains(name)) host.locked << path;
  }
  // Made absolute because the host's writable compares whole path strings.
  for (const QString& name : a.readOnly) host.readOnly << dst.absoluteFilePath(name);
  // The empty file list makes the host's targetRows pick the checked rows.
  runCopyOrMove(host, kmo_filelist_t(), dst.absolutePath(), QString(), a.mode);

  QJsonObject out{{"questions", questionsJson(host)}, {"src", shaTable(a.src)}, {"dst", shaTable(a.dst)},
                  {"log", QJsonArray::fromStringList(host.logLines)},
                  {"summaries", QJsonArray::fromStringList(host.summaries)}};
  // Nothing is stored if the engine handed over no undo record; otherwise the last one is reported
  // and saved.
  if (!host.stored.isEmpty()) {
    const QJsonObject record = recordJson(host.stored.last());
    out.insert("record", record);
    if (!a.state.isEmpty()) {
      QFile f(a.state);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
      // The folders are saved as typed, so a relative path is resolved against the working
      // directory of the undo run.
      f.write(QJsonDocument(QJsonObject{{"record", record}, {"src", a.src}, {"dst", a.dst}}).toJson());
    }
  }
  print(out);
  return 0;
}

int runFileopsUndo(const Args& args) {
  CopyMoveArgs a;
  if (!parse(args, a, true)) {
    fprintf(stderr, "usage: kmo_probe fileops undo --state FILE [--answers A,B] [--set KEY=N]\n");
    return 2;
  }
  QFile f(a.state);
  if (!f.open(QIODevice::ReadOnly)) return 1;
  const QJsonObject state = QJsonDocument::fromJson(f.readAll()).object();
  KMO_FolderCopyMoveHost host;
  setUp(host, a);
  const KMO_Undo_record record = recordFromJson(state.value("record").toObject());
  // Stays true when the record's type matches neither branch below, as no undo is run then.
  bool done = true;
  if (record.type == 4)
    done = runUndoCopy(host, record);
  else if (record.type == 5 || record.type == 6)
    done = runUndoMove(host, record, record.type == 6);
  // The folders come from the state file, not from this command's arguments.
  print(QJsonObject{{"done", done},
                    {"questions", questionsJson(host)},
                    {"src", shaTable(state.value("src").toString())},
                    {"dst", shaTable(state.value("dst").toString())}});
  return 0;
}

}  // namespace kmo_probe
