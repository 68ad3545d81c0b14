// kmo_probe fileops: the file-operation engines on real folders.
//
//   kmo_probe fileops transfer [--copy|--move] [--fail-at STEP] [--corrupt-copy]
//                              [--no-verify] [--allow-locked] [--expect] SRC DST
//
// transfer: every group of SRC (files sharing the name before the first
// dot) goes through the group transfer into DST, existing destination files
// being replaced. STEP is phase1:N, verify, replace-remove, phase2:N or
// source-remove:N (N the member from 1, in name order; verify and
// replace-remove take :N too, default 1). Prints JSON: the result of each
// group and the tables of SRC and DST (name -> sha256 and mode), temporary
// names written "*.SUFFIX". --expect prints, without changing anything, the
// tables the run is to leave. The transfer keeps no undo: the files a group
// replaced go once it is complete.
//
//   kmo_probe fileops sweep FOLDER
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <cstdio>

#include "fileops/base/group_transfer.h"
#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/transfer_debris.h"
#include "tools/kmo_probe/fileops_copymove_command.h"
#include "tools/kmo_probe/fileops_reject_command.h"
#include "tools/kmo_probe/probe_commands.h"
#include "vocab/kmo_undo_record.h"

namespace kmo_probe {
namespace {

using Step = kmo_transfer_step_t;

struct TransferArgs {
  bool move = true;
  bool verify = true;
  bool corrupt = false;
  bool allowLocked = false;
  bool expect = false;
  KMO_FaultyTransferIO::fault_t fault;
  QString src, dst;
};

bool parseStep(const QString& text, KMO_FaultyTransferIO::fault_t& fault) {
  static const QMap<QString, Step> steps = {{"phase1", Step::Phase1},
                                            {"verify", Step::Verify},
                                            {"replace-remove", Step::ReplaceRemove},
                                            {"phase2", Step::Phase2},
                                            {"source-remove", Step::SourceRemove}};
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() > 2 || !steps.contains(parts[0])) return false;
  bool ok = true;
  const int member = parts.size() == 2 ? parts[1].toInt(&ok) : 1;
  if (!ok || member < 1) return false;
  fault = {true, steps.value(parts[0]), member - 1};
  return true;
}

bool parseArgs(const Args& args, TransferArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const QString arg = QString::fromStdString(args[i]);
    if (arg == "--copy") {
      a.move = false;
    } else if (arg == "--move") {
      a.move = true;
    } else if (arg == "--no-verify") {
      a.verify = false;
    } else if (arg == "--corrupt-copy") {
      a.corrupt = true;
    } else if (arg == "--allow-locked") {
      a.allowLocked = true;
    } else if (arg == "--expect") {
      a.expect = true;
    } else if (arg == "--fail-at" && i + 1 < args.size()) {
      if (!parseStep(QString::fromStdString(args[++i]), a.fault)) return false;
    } else if (arg.startsWith("--")) {
      return false;
    } else if (a.src.isEmpty()) {
      a.src = QDir(arg).absolutePath();
    } else if (a.dst.isEmpty()) {
      a.dst = QDir(arg).absolutePath();
    } else {
      return false;
    }
  }
  return !a.src.isEmpty() && !a.dst.isEmpty();
}

QString suffixOf(const QString& name) { return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1); }

// A group transfer's temporary names: hidden, with the process's token and
// eight letters or digits before the suffix.
QString shownName(const QString& name) {
  static const QRegularExpression temp(QStringLiteral("^\\.kmo-part\\.[^.]+\\.[0-9a-zA-Z]{8}\\.[^.]+$"));
  return temp.match(name).hasMatch() ? QStringLiteral("*.") + suffixOf(name) : name;
}

struct entry_t {
  QString sha256;
  QString mode;
};
using table_t = QMap<QString, entry_t>;

table_t folderTable(const QString& folder) {
  table_t table;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    QFile f(info.filePath());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly)) hash.addData(&f);
    struct stat st;
    ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
    table.insert(shownName(info.fileName()),
                 {QString::fromLatin1(hash.result().toHex()), QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QChar('0'))});
  }
  return table;
}

QJsonObject tableJson(const table_t& table) {
  QJsonObject o;
  for (auto it = table.begin(); it != table.end(); ++it)
    o.insert(it.key(), QJsonObject{{"sha256", it.value().sha256}, {"mode", it.value().mode}});
  return o;
}

// The groups of a folder: file names sharing the text before the first dot.
QList<QStringList> groupsOf(const QString& folder) {
  QMap<QString, QStringList> groups;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    groups[name.section(QLatin1Char('.'), 0, 0)].append(name);
  return groups.values();
}

bool onOneDevice(const QString& a, const QString& b) {
  struct stat sa, sb;
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev;
}

// What one group leaves, by the rules of the transfer: complete, taken back,
// or for a copy kept partly under temporary names.
void expectGroup(const TransferArgs& a, const QStringList& names, table_t& src, table_t& dst) {
  const auto& f = a.fault;
  const bool crossDevice = a.move && !onOneDevice(a.src, a.dst);
  const bool copies = !a.move || crossDevice;
  const int failing = f.active && f.member < names.size() ? f.member : -1;
  const bool replaces = failing >= 0 && dst.contains(names[failing]);
  enum { Done, Back, Partial, SourceKept } outcome = Done;
  if (a.corrupt && copies && a.verify) outcome = Back;
  if (failing >= 0) {
    switch (f.step) {
      case Step::Phase1: outcome = Back; break;
      case Step::Verify: if (a.verify) outcome = Back; break;
      case Step::ReplaceRemove: if (replaces) outcome = Back; break;
      case Step::Phase2: outcome = a.move ? Back : Partial; break;
      case Step::SourceRemove: if (crossDevice) outcome = SourceKept; break;
    }
  }
  if (outcome == Back) return;
  for (int k = 0; k < names.size(); ++k) {
    const entry_t e = src.value(names[k]);
    // A copy that could not take its name is not kept under its temporary one.
    if ((outcome == Partial || outcome == SourceKept) && k == failing) continue;
    dst.insert(names[k], e);
    if (a.move) src.remove(names[k]);
  }
}

int transfer(const TransferArgs& a) {
  if (!QFileInfo(a.src).isDir() || !QFileInfo(a.dst).isDir()) {
    fprintf(stderr, "kmo_probe fileops transfer: SRC and DST must be folders\n");
    return 1;
  }
  const QList<QStringList> groups = groupsOf(a.src);
  if (a.expect) {
    table_t src = folderTable(a.src), dst = folderTable(a.dst);
    for (const QStringList& names : groups) expectGroup(a, names, src, dst);
    const QJsonObject out{{"src", tableJson(src)}, {"dst", tableJson(dst)}};
    printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
    return 0;
  }
  KMO_FaultyTransferIO io(a.fault, a.corrupt);
  KMO_ScopedTransferIO scoped(&io);
  QJsonArray results;
  for (const QStringList& names : groups) {
    QList<KMO_Undo_filePair> pairs;
    for (const QString& name : names)
      pairs.append({QDir(a.src).filePath(name), QDir(a.dst).filePath(name), -1});
    int error = 0;
    const QList<KMO_Undo_filePair> done =
        copyOrMoveFileGroup(pairs, a.dst, a.move, kmo_answer_replace, a.verify, a.allowLocked, &error);
    KMO_Undo_record kept;
    kept.items.append(KMO_Undo_item());
    kept.items.first().files = done;
    kmo_discard_replaced_files(kept);
    QJsonArray donePairs;
    for (const KMO_Undo_filePair& p : done)
      donePairs.append(QJsonObject{{"from", QFileInfo(p.from).fileName()}, {"to", shownName(QFileInfo(p.to).fileName())}});
    results.append(QJsonObject{{"files", QJsonArray::fromStringList(names)},
                               {"error", QStringLiteral("0x%1").arg(error, 0, 16)},
                               {"reason", kmo_transfer_error_text(error)},
                               {"done", donePairs}});
  }
  const QJsonObject out{{"mode", a.move ? "move" : "copy"},
                        {"groups", results},
                        {"src", tableJson(folderTable(a.src))},
                        {"dst", tableJson(folderTable(a.dst))}};
  printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
  return 0;
}

int runTransfer(const Args& args) {
  TransferArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr,
            "usage: kmo_probe fileops transfer [--copy|--move] [--fail-at STEP] [--corrupt-copy] [--no-verify] "
            "[--allow-locked] [--expect] SRC DST\n");
    return 2;
  }
  return transfer(a);
}

// sweep: what the program does to a folder it opens or writes: puts right
// what a killed run left there. Prints the counts and the folder's table.
int runSweep(const Args& args) {
  if (args.size() != 1 || !QFileInfo(QString::fromStdString(args[0])).isDir()) {
    fprintf(stderr, "usage: kmo_probe fileops sweep FOLDER\n");
    return 2;
  }
  const QString folder = QDir(QString::fromStdString(args[0])).absolutePath();
  const kmo_sweep_report_t r = kmo_sweep_transfer_debris(folder);
  const QJsonObject out{{"restored", r.restored},
                        {"completed", r.completed},
                        {"removed", r.removed},
                        {"kept", r.kept},
                        {"files", tableJson(folderTable(folder))}};
  printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
  return 0;
}

struct Subcommand {
  const char* name;
  int (*run)(const Args& args);
};

const Subcommand subcommands[] = {
    {"transfer", runTransfer},
    {"copymove", runFileopsCopyMove},
    {"undo", runFileopsUndo},
    {"reject", runFileopsReject},
    {"clear-rejected", runFileopsClearRejected},
    {"drop", runFileopsDrop},
    {"rename", runFileopsRename},
    {"rename-undo", runFileopsRenameUndo},
    {"sweep", runSweep},
};

}  // namespace

int runFileops(const Args& args) {
  if (!args.empty())
    for (const Subcommand& s : subcommands)
      if (args[0] == s.name) return s.run(Args(args.begin() + 1, args.end()));
  fprintf(stderr,
          "usage: kmo_probe fileops transfer|copymove|undo|reject|clear-rejected|drop|rename|rename-undo|sweep ...\n");
  return 2;
}

}  // namespace kmo_probe
