// kmo_probe fileops rename|rename-undo: the rename command and its undo on
// a real folder with a scripted dialog; prints JSON.
//
//   kmo_probe fileops rename --pattern P [--policy stop|skip|number|number-skip]
//                            [--check NAMES] [--current NAME] [--seq N]
//                            [--set KEY=N] [--state FILE] FOLDER
//   kmo_probe fileops rename-undo --state FILE [--answers A,B] [--set KEY=N]
//
// rename: the folder's images are the listed files (a JPEG beside a RAW
// file of its base name is its paired image); without --check the one file
// --current (or the first) is renamed, with it the named files. Prints the
// boxes shown, the outcome lists, the flags and the folder's table of
// names -> sha256 after the run; --state keeps the undo record for
// rename-undo.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "fileops/base/rename_run.h"
#include "tools/kmo_probe/fileops_copymove_command.h"
#include "tools/kmo_probe/fileops_rename_host.h"

namespace kmo_probe {
namespace {

// Runs a scripted rename over a real folder, or undoes one from a saved record, and prints the
// result as JSON. Both commands read their words into RenameArgs with the same parse and hand a
// KMO_FolderRenameHost to the rename code, which leaves its boxes, results and records in that
// host. The link between the two is the state file: the rename writes its last undo record there
// through recordJson, and the undo rebuilds it with recordFromJson. The two functions must
// therefore agree on every key.
struct RenameArgs {
  QString folder, pattern, state, current;
  int policy = 0;
  int sequence = 1;
  QStringList checked, answers;
  // UseXMP is on unless changed; "--set UseXMP=0" replaces the entry, as insert overwrites.
  QHash<QString, int> prefs{{"UseXMP", 1}};
};

// The numbers go straight into the host's policy, so their order matters. -1 marks an unknown
// word, which parse refuses.
int policyOf(const QString& name) {
  if (name == QLatin1String("stop")) return 0;
  if (name == QLatin1String("skip")) return 1;
  if (name == QLatin1String("number")) return 2;
  if (name == QLatin1String("number-skip")) return 3;
  return -1;
}

// The undo flag changes only what is required and whether a folder word is allowed; the options
// themselves are accepted for both commands.
bool parse(const Args& args, RenameArgs& a, bool undo) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option at the very end has no value, matches none of the branches and falls through to
    // the final refusal.
    const bool hasValue = i + 1 < args.size();
    const QString value = hasValue ? QString::fromStdString(args[i + 1]) : QString();
    if (arg == "--pattern" && hasValue) {
      a.pattern = value;
    } else if (arg == "--policy" && hasValue) {
      a.policy = policyOf(value);
      if (a.policy < 0) return false;
    } else if (arg == "--check" && hasValue) {
      a.checked = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else if (arg == "--answers" && hasValue) {
      a.answers = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else if (arg == "--current" && hasValue) {
      a.current = value;
    } else if (arg == "--seq" && hasValue) {
      a.sequence = value.toInt();
    } else if (arg == "--state" && hasValue) {
      a.state = value;
    } else if (arg == "--set" && hasValue) {
      const QStringList kv = value.split(QLatin1Char('='));
      // Exactly one "=" is allowed, so "A=1=2" is refused. "A=" passes and stores 0, because toInt
      // gives 0 for empty text.
      if (kv.size() != 2) return false;
      a.prefs.insert(kv.at(0), kv.at(1).toInt());
    } else if (arg.rfind("--", 0) != 0 && a.folder.isEmpty() && !undo) {
      a.folder = QString::fromStdString(arg);
      // A folder word has no value after it, so the extra step at the end of the loop must be
      // skipped or the next word would be lost. A second folder word is refused.
      continue;
    } else {
      return false;
    }
    // Steps over the value that the matched option has used.
    ++i;
  }
  // An undo needs only the state file, which also names the folder; a rename needs both a folder
  // and a pattern.
  return undo ? !a.state.isEmpty() : !a.folder.isEmpty() && !a.pattern.isEmpty();
}

// Covers the files directly in the folder, hidden ones included, and does not go into subfolders.
QJsonObject shaTable(const QString& folder) {
  QJsonObject table;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    QFile f(dir.absoluteFilePath(name));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly)) hash.addData(&f);
    table.insert(name, QString::fromLatin1(hash.result().toHex()));
  }
  return table;
}

QJsonArray names(const QList<rename_source_t>& sources) {
  QJsonArray a;
  for (const rename_source_t& s : sources) a.append(s.file.fileName());
  return a;
}

QJsonArray boxesJson(const KMO_FolderRenameHost& host) {
  QJsonArray boxes;
  for (const auto& b : host.boxes)
    boxes.append(QJsonObject{{"kind", b.kind},
                             {"title", b.title},
                             {"text", b.text},
                             {"critical", b.critical},
                             {"answer", b.answer}});
  return boxes;
}

// Unlike the printed boxes, this is also the stored form of the record, so it carries the flags,
// bits and kinds that the undo reads back.
QJsonObject recordJson(const KMO_Undo_record& record) {
  QJsonArray items;
  for (const KMO_Undo_item& item : record.items) {
    QJsonArray pairs;
    for (const KMO_Undo_filePair& p : item.files)
      pairs.append(QJsonObject{{"from", p.from}, {"to", p.to}, {"kind", p.kind}});
    items.append(QJsonObject{{"path", item.path}, {"bits", int(item.bits)}, {"files", pairs}});
  }
  return {{"type", record.type}, {"flags", record.flags}, {"items", items}};
}

// A missing key reads as 0, an empty string or an empty list, so an incomplete state gives a
// smaller record and not an error.
KMO_Undo_record recordFromJson(const QJsonObject& o) {
  KMO_Undo_record record;
  record.type = o.value("type").toInt();
  record.flags = o.value("flags").toInt();
  for (const QJsonValue& v : o.value("items").toArray()) {
    KMO_Undo_item item;
    item.path = v.toObject().value("path").toString();
    // Undoes the int cast made in recordJson: a 32-bit value with its top bit set is written as a
    // negative number and gets its old value back here.
    item.bits = unsigned(v.toObject().value("bits").toInt());
    for (const QJsonValue& pv : v.toObject().value("files").toArray()) {
      const QJsonObject p = pv.toObject();
      // Only from, to and kind are stored; the last member starts out empty in the rebuilt pair.
      item.files << KMO_Undo_filePair{
          p.value("from").toString(), p.value("to").toString(), p.value("kind").toInt(), {}};
    }
    record.items << item;
  }
  return record;
}

void print(const QJsonObject& o) {
  const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
  fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

}  // namespace

int runFileopsRename(const Args& args) {
  RenameArgs a;
  if (!parse(args, a, false)) {
    fprintf(
        stderr,
        "usage: kmo_probe fileops rename --pattern P [--policy stop|skip|number|number-skip] [--check NAMES] "
        "[--current NAME] [--seq N] [--set KEY=N] [--state FILE] FOLDER\n");
    return 2;
  }
  const QDir dir(a.folder);
  // Exit code 1 stands for a folder or state file that cannot be used, and 2 for wrong arguments.
  if (!dir.exists()) return 1;
  KMO_FolderRenameHost host;
  host.prefs = a.prefs;
  host.pattern = a.pattern;
  host.policy = a.policy;
  host.sequence = a.sequence;
  // Must come before the current file is chosen, since the default is the first row. In a folder
  // with no rows, value(0) gives an empty string.
  host.listFolder(dir.absolutePath());
  for (const QString& name : a.checked) host.checked << dir.absoluteFilePath(name);
  host.current = a.current.isEmpty() ? host.rows.value(0) : dir.absoluteFilePath(a.current);
  // With --check the single file is left empty, so the checked ones are the targets; without it
  // the current file is passed. For "--check a.jpg --current b.jpg" no single file is passed and
  // b.jpg is only the current row.
  runBatchRename(host, kmo_filelist_t(), a.checked.isEmpty() ? host.current : QString());

  QJsonObject out{{"boxes", boxesJson(host)},
                  {"files", shaTable(a.folder)},
                  {"log", QJsonArray::fromStringList(host.logLines)}};
  // If the run handed nothing on, "renamed" and "flags" are absent from the output, not empty.
  if (!host.handOns.isEmpty()) {
    const rename_result_t& r = host.handOns.last().result;
    out.insert("renamed", names(r.renamed));
    out.insert("flags", r.flags);
  }
  // The state file is written only when there is a record, so a run that stored none leaves an
  // earlier state file as it was.
  if (!host.records.isEmpty()) {
    const QJsonObject record = recordJson(host.records.last());
    out.insert("record", record);
    if (!a.state.isEmpty()) {
      QFile f(a.state);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
      // The folder is saved as an absolute path, so the undo can be started from another
      // directory.
      f.write(QJsonDocument(QJsonObject{{"record", record}, {"folder", dir.absolutePath()}}).toJson());
    }
  }
  print(out);
  return 0;
}

int runFileopsRenameUndo(const Args& args) {
  RenameArgs a;
  if (!parse(args, a, true)) {
    fprintf(stderr, "usage: kmo_probe fileops rename-undo --state FILE [--answers A,B] [--set KEY=N]\n");
    return 2;
  }
  QFile f(a.state);
  if (!f.open(QIODevice::ReadOnly)) return 1;
  // Text that is not valid JSON gives an empty object and so an empty record, which is still
  // passed to the undo.
  const QJsonObject state = QJsonDocument::fromJson(f.readAll()).object();
  KMO_FolderRenameHost host;
  // Preferences are not part of the state file; a --set used for the rename has to be given again
  // if the undo should see it.
  host.prefs = a.prefs;
  host.answers = a.answers;
  // The result is only reported as "done"; the exit code is 0 even when it is false.
  const bool done = runUndoRename(host, recordFromJson(state.value("record").toObject()));
  print(QJsonObject{
      {"done", done}, {"boxes", boxesJson(host)}, {"files", shaTable(state.value("folder").toString())}});
  return 0;
}

}  // namespace kmo_probe
