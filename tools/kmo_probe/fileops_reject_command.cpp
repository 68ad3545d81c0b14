// kmo_probe fileops reject|clear-rejected|drop.
//
//   kmo_probe fileops reject [--selected|--undelete] [--file NAME] [--check NAMES] [--answers A,B]
//                            [--set KEY=N] [--text KEY=VALUE] [--working DIR] FOLDER
//   kmo_probe fileops clear-rejected [--answer ok|cancel|reveal] [--readonly-too] [--remove-folder]
//                                    [--fail-at K] [--set KEY=N] [--text KEY=VALUE] FOLDER
//   kmo_probe fileops drop --urls NAMES [--check NAMES] [--choice copy|move|cancel] [--answers A,B]
//                          [--recent FOLDERS] [--set KEY=N] SRC DST
//
// reject: the files of FOLDER are the thumbnail list (sidecars left out);
// the working folder is FOLDER unless --working gives another (an empty
// one for none). The reject (or selected) folder is found or made as the
// program does and the target files, the checked ones unless --file names
// one, go through the copy and move engine; --undelete moves them back
// into the folder that holds FOLDER. clear-rejected: the reject folder of
// FOLDER is cleared with the scripted confirmation; --fail-at makes the
// K-th removal (from 1) fail. drop: the named files of SRC are dropped
// onto DST. Each prints the boxes and questions, the engine's record and
// the sha256 tables of the folders.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUrl>

#include <cstdio>

#include "browse/filelist/base/file_ext_tables.h"
#include "fileops/base/clear_rejected.h"
#include "fileops/base/copy_move_engine.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/drop_to_folder.h"
#include "fileops/base/reject_folders.h"
#include "fileops/base/rejected_census.h"
#include "tools/kmo_probe/fileops_folder_host.h"
#include "tools/kmo_probe/fileops_reject_command.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"

namespace kmo_probe {
namespace {

// Runs three subcommands on real folders and prints one JSON object for each. runWith parses the
// words into Options, calls the handler and answers its code 2 with the usage line. reject and
// drop fill a KMO_FolderCopyMoveHost through setUpEngine and listFolder before runCopyOrMove works
// on it, while clearRejected gives a ProbeClearHost to runClearRejected. A drop takes one step
// more: ProbeDropHost answers the question and passes the files on to the engine host it refers
// to. The hosts gather boxes, questions and records during the run, so the output is built after
// it, together with the folder tables.
struct Options {
  QStringList positional;
  QHash<QString, QString> values;  // --name value
  QSet<QString> flags;             // --name
  QHash<QString, int> ints;        // --set KEY=N
  QHash<QString, QString> texts;   // --text KEY=VALUE
};

// Options that take a value; any other "--" word is a flag.
const char* const kValued[] = {"--file",    "--check", "--answers", "--working", "--answer",
                               "--fail-at", "--urls",  "--choice",  "--recent"};

// Returns false for a missing value or a malformed KEY=VALUE. Positional words are only collected,
// and each handler checks their number itself. When an option or key is repeated the last one
// wins, because the hashes replace on insert.
bool parse(const Args& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const QString arg = QString::fromStdString(args[i]);
    if (!arg.startsWith(QLatin1String("--"))) {
      o.positional << arg;
      continue;
    }
    // Must come before the block below, which reads args[++i] without another range check.
    if (i + 1 >= args.size() && (arg == "--set" || arg == "--text")) return false;
    if (arg == QLatin1String("--set") || arg == QLatin1String("--text")) {
      const QString kv = QString::fromStdString(args[++i]);
      const int eq = kv.indexOf(QLatin1Char('='));
      // Refuses both a missing "=" (-1) and an empty key (0). Only the first "=" separates, so
      // "Name=a=b" gives the key "Name" and the value "a=b".
      if (eq <= 0) return false;
      // Numbers go through toInt, which gives 0 for text that is not a number, so "--set KEY=x"
      // stores 0 and is not refused.
      if (arg == QLatin1String("--set"))
        o.ints.insert(kv.left(eq), kv.mid(eq + 1).toInt());
      else
        o.texts.insert(kv.left(eq), kv.mid(eq + 1));
      continue;
    }
    bool valued = false;
    for (const char* name : kValued) valued = valued || arg == QLatin1String(name);
    if (valued) {
      // The next word is taken as it stands, even if it is empty or begins with "--"; this is how
      // an empty --working gets through.
      if (i + 1 >= args.size()) return false;
      o.values.insert(arg, QString::fromStdString(args[++i]));
    } else {
      o.flags.insert(arg);
    }
  }
  return true;
}

// An option that was not given reads as an empty string and so as an empty list. Empty parts are
// dropped: "a,,b" gives two names. A name that contains a comma cannot be passed.
QStringList listValue(const Options& o, const char* name) {
  return o.values.value(QLatin1String(name)).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The program's preferences with the run's changes.
KMO_Prefs prefsOf(const Options& o) {
  // The overrides are laid over a fresh KMO_Prefs, so a key not named on the command line keeps
  // the value it has there.
  KMO_Prefs prefs;
  for (auto it = o.ints.cbegin(); it != o.ints.cend(); ++it)
    prefs.ints.insert(pref_key_t::fromStored(it.key()), it.value());
  for (auto it = o.texts.cbegin(); it != o.texts.cend(); ++it)
    prefs.strings.insert(pref_key_t::fromStored(it.key()), it.value());
  return prefs;
}

// Relative name -> sha256 of every file below a folder, hidden ones too;
// links are listed as "-> target" and not followed.
QJsonObject shaTable(const QString& folder) {
  QJsonObject table;
  // An empty path stands for a destination that was not obtained; it gives an empty table here,
  // before a QDir is made from it, which would mean the current directory.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return table;
  // QDir::System also brings in links whose target is gone. FollowSymlinks is not set, so the walk
  // cannot leave the folder or loop through a link.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    const QString name = QDir(folder).relativeFilePath(path);
    // Links have to be tested first, because isDir() and opening the file would both follow them
    // and describe the target.
    if (info.isSymLink()) {
      table.insert(name, QStringLiteral("-> %1").arg(info.symLinkTarget()));
    } else if (info.isDir()) {
      // Folders get an entry of their own, so an empty one shows up too; the trailing slash marks
      // the name as a folder, as in "sub/".
      table.insert(name + QLatin1Char('/'), QStringLiteral("folder"));
    } else {
      QFile f(path);
      QCryptographicHash hash(QCryptographicHash::Sha256);
      if (f.open(QIODevice::ReadOnly)) hash.addData(&f);
      table.insert(name, QString::fromLatin1(hash.result().toHex()));
    }
  }
  return table;
}

QJsonObject boxJson(bool critical, const QString& title, const QString& text) {
  return {{"icon", critical ? "critical" : "warning"}, {"title", title}, {"text", text}};
}

// Keeps the order in which the questions were asked. The flags and overProgress fields of a
// question are not printed.
QJsonArray engineQuestions(const KMO_FolderCopyMoveHost& host) {
  QJsonArray questions;
  for (const auto& q : host.questions)
    questions.append(
        QJsonObject{{"kind", q.kind}, {"title", q.title}, {"text", q.text}, {"answer", q.answer}});
  return questions;
}

// Shows the last record the engine stored. This relies on host.undoStack staying null, since
// records go to `stored` only then. A run that stored nothing gives an empty object.
QJsonObject recordJson(const KMO_FolderCopyMoveHost& host) {
  if (host.stored.isEmpty()) return QJsonObject();
  const KMO_Undo_record& record = host.stored.last();
  QJsonArray items;
  for (const KMO_Undo_item& item : record.items) {
    QJsonArray files;
    for (const KMO_Undo_filePair& p : item.files) files.append(QJsonObject{{"from", p.from}, {"to", p.to}});
    items.append(QJsonObject{{"path", item.path}, {"files", files}});
  }
  return {{"type", record.type}, {"items", items}};
}

void print(const QJsonObject& o) {
  const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
  fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

// Compares in lower case, so "A.XMP" counts as well as "a.xmp".
bool isSidecar(const QString& name) {
  const QString lower = name.toLower();
  return lower.endsWith(QLatin1String(".xmp")) || lower.endsWith(QLatin1String(".rpps"));
}

// The engine over the files of `folder` as the thumbnail list.
void listFolder(KMO_FolderCopyMoveHost& host, const QString& folder, const QStringList& checked) {
  // The name order fixes the row numbers the engine works with. Hidden files are not listed, as
  // QDir::Hidden is not asked for, although shaTable does show them.
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    // Skipped before the check test, so naming a sidecar in --check has no effect.
    if (isSidecar(name)) continue;
    const QString path = QDir(folder).absoluteFilePath(name);
    host.rows << path;
    // --check gives bare names, but the host compares whole paths, so the absolute path is what
    // goes into the set.
    if (checked.contains(name)) host.checked << path;
  }
}

// The engine reads the program's integer preferences with the run's changes.
void setUpEngine(KMO_FolderCopyMoveHost& host, const Options& o) {
  // Only the integers are handed over, because the host's prefs hold nothing else. The strings set
  // with --text are read by the handlers from their own KMO_Prefs.
  const KMO_Prefs prefs = prefsOf(o);
  for (auto it = prefs.ints.cbegin(); it != prefs.ints.cend(); ++it) host.prefs.insert(it.key(), it.value());
  host.answers = listValue(o, "--answers");
}

// ---- reject ----

int reject(const Options& o) {
  // Code 2 makes runWith print the usage line; nothing has been touched at this point.
  if (o.positional.size() != 1) return 2;
  const QString folder = QDir(o.positional.first()).absolutePath();
  const KMO_Prefs prefs = prefsOf(o);
  // A key that is not in the table reads as 0, and as an empty string in the lambda below, so the
  // "> 0" tests treat it as switched off.
  const auto pref = [&prefs](const pref_key_t& key) { return prefs.ints.value(key); };
  const auto text = [&prefs](const pref_key_t& key) { return prefs.strings.value(key); };
  // Tests whether the option was given, not whether it has text, so that an explicitly empty
  // --working reaches the folder rules as "no working folder" and is not replaced by FOLDER.
  const QString working = o.values.contains("--working") ? o.values.value("--working") : folder;
  const bool global = pref(pref_key::UseGlobalTrashFolder) > 0;

  KMO_FolderCopyMoveHost host;
  setUpEngine(host, o);
  listFolder(host, folder, listValue(o, "--check"));
  // An empty string means that no single file was named and the engine chooses its targets from
  // the rows. A name given here is joined to FOLDER without looking it up in the list.
  const QString single =
      o.values.contains("--file") ? QDir(folder).absoluteFilePath(o.values.value("--file")) : QString();

  QJsonArray boxes;
  QString destination;
  // Plain move is the mode for --undelete and --selected; only a real reject changes it below.
  unsigned mode = kmo_cm_move;
  bool created = false;
  if (o.flags.contains("--undelete")) {
    // Only a destination is worked out in this branch: no folder request is made, so "boxes" stays
    // empty and "created" false. As it is tested first, --undelete wins when --selected is given
    // too.
    destination = undeleteFolderName(working, global, text(pref_key::LocalTrashFolderName));
  } else {
    kmo_fixed_folder_request_t request;
    const bool selected = o.flags.contains("--selected");
    request.kind = selected ? kmo_fixed_folder::Selected : kmo_fixed_folder::Reject;
    request.workingFolder = working;
    request.global = global;
    // With UseSelectedSubfolder at 0 the selected folder is requested with an empty name. The
    // global reject name is converted from native separators, while the local one is passed as
    // stored.
    if (selected)
      request.name =
          pref(pref_key::UseSelectedSubfolder) > 0 ? text(pref_key::SelectedSubfolderName) : QString();
    else
      request.name = global ? QDir::fromNativeSeparators(text(pref_key::GlobalTrashFolderName))
                            : text(pref_key::LocalTrashFolderName);
    // Has to run before the engine, which needs the destination path. A box that comes back is
    // added to the output whether or not there is also a path.
    const kmo_fixed_folder_result_t result = makeFixedFolder(request);
    if (!result.box.isEmpty()) boxes.append(boxJson(result.box.critical, result.box.title, result.box.text));
    destination = result.path;
    created = result.created;
    mode = selected ? kmo_cm_move : kmo_cm_reject;
  }
  // Without a destination the engine is not started; the JSON is still printed, with no questions
  // and an empty record, and the exit code is still 0. The empty file list leaves the choice of
  // targets to the engine.
  if (!destination.isEmpty()) runCopyOrMove(host, kmo_filelist_t(), destination, single, mode);
  // Both tables are read after the run and go down into subfolders. If the destination lies below
  // FOLDER, a moved file appears in both: as "sub/a.jpg" in "folder" and as "a.jpg" in
  // "destinationTable".
  print(QJsonObject{{"boxes", boxes},
                    {"destination", destination},
                    {"created", created},
                    {"questions", engineQuestions(host)},
                    {"record", recordJson(host)},
                    {"folder", shaTable(folder)},
                    {"destinationTable", shaTable(destination)}});
  return 0;
}

// ---- clear-rejected ----

class ProbeClearHost : public KMO_ClearRejectedHost {
 public:
  // The fields down to failAt are the script and must be set before runClearRejected; the ones
  // after it are filled by the callbacks during the run.
  KMO_Prefs prefs;
  QString folder;
  QString answer = QStringLiteral("ok");
  bool readOnlyToo = false;
  bool removeFolder = false;
  // Compared with a counter that starts at 1, so -1 and 0 never match and no removal is made to
  // fail.
  int failAt = -1;
  QJsonArray boxes;
  QJsonObject confirmation;
  QStringList logLines;
  bool actionDisabled = false;
  bool progressShown = false;

  int pref(const pref_key_t& key) override { return prefs.ints.value(key); }
  void log(const QString& line) override { logLines << line; }
  // Each reading moves the clock on by 1 ms, from 1000001 at the first, so timing depends on the
  // number of readings and not on the speed of the machine.
  qint64 nowMs() override { return clock_ += 1; }
  void processEvents(bool) override {}
  QString workingFolder() override { return folder; }
  QString trashFolderName() override {
    if (pref(pref_key::UseGlobalTrashFolder) > 0)
      return QDir::fromNativeSeparators(prefs.strings.value(pref_key::GlobalTrashFolderName));
    return prefs.strings.value(pref_key::LocalTrashFolderName);
  }
  // The extension tables are built from this run's preferences, so --set and --text can change how
  // files are classified.
  QMap<QString, int> census(const QStringList& names) override {
    return classifyRejectedFiles(names, buildFileExtData(prefs));
  }
  kmo_clear_answer_t confirm(const QString& shown, const QString& title, const QMap<QString, int>& census,
                             int total) override {
    // Builds the wording from the census and keeps it for the output before answering, so the
    // texts are printed even when the answer is a refusal.
    const kmo_clear_confirm_texts_t texts = clearRejectedConfirmTexts(census, total, shown);
    confirmation = QJsonObject{{"title", title},
                               {"text", texts.text},
                               {"informative", texts.informative},
                               {"total", total},
                               {"answer", answer}};
    // An empty folder comes with "Yes, I'm sure" ticked; otherwise the
    // script ticks it before OK.
    kmo_clear_answer_t a;
    // Only "ok" accepts; "cancel", "reveal" and any other word leave accepted false.
    a.accepted = answer == QLatin1String("ok");
    // Both options are tied to accepted, so a refused confirmation never carries a request to
    // delete more.
    a.readOnlyToo = a.accepted && readOnlyToo;
    a.removeFolder = a.accepted && removeFolder;
    return a;
  }
  void box(bool critical, const QString& title, const QString& text) override {
    boxes.append(boxJson(critical, title, text));
  }
  void progressOpen(const QString& label, int) override {
    progressShown = true;
    logLines << QStringLiteral("progress: %1").arg(label);
  }
  void progressValue(int) override {}
  bool progressCancelled() override { return false; }
  void progressClose() override {}
  void folderMonitorPaused(bool) override {}
  void disableAction() override { actionDisabled = true; }
  // Injects one failure by position and leaves all other removals to the base class, which works
  // on the real files. With failAt 2 the first call goes through, the second returns Failed
  // without touching its file, and a third would go through again.
  kmo_clear_removal removeListed(int dirFd, const QString& dir, const kmo_listed_file_t& file,
                                 bool readOnly) override {
    // Counted up before the comparison and on every call, so the position is that of the attempt,
    // whatever its result.
    if (++removals_ == failAt) return kmo_clear_removal::Failed;
    return KMO_ClearRejectedHost::removeListed(dirFd, dir, file, readOnly);
  }

 private:
  qint64 clock_ = 1000000;
  int removals_ = 0;
};

int clearRejected(const Options& o) {
  if (o.positional.size() != 1) return 2;
  ProbeClearHost host;
  host.prefs = prefsOf(o);
  // Made absolute once, so that the run and both tables refer to the same folder.
  host.folder = QDir(o.positional.first()).absolutePath();
  if (o.values.contains("--answer")) host.answer = o.values.value("--answer");
  host.readOnlyToo = o.flags.contains("--readonly-too");
  host.removeFolder = o.flags.contains("--remove-folder");
  if (o.values.contains("--fail-at")) host.failAt = o.values.value("--fail-at").toInt();
  // Must be taken before the run, which deletes files. Since shaTable lists folders too, comparing
  // it with "after" also shows a folder that went away.
  const QJsonObject before = shaTable(host.folder);
  runClearRejected(host);
  print(QJsonObject{{"boxes", host.boxes},
                    {"confirmation", host.confirmation},
                    {"actionDisabled", host.actionDisabled},
                    {"log", QJsonArray::fromStringList(host.logLines)},
                    {"before", before},
                    {"after", shaTable(host.folder)}});
  return 0;
}

// ---- drop ----

class ProbeDropHost : public KMO_DropHost {
 public:
  // Keeps a reference and does not own the engine, so the engine must outlive this host; drop()
  // declares it first for that reason.
  explicit ProbeDropHost(KMO_FolderCopyMoveHost& engine) : engine(engine) {}

  KMO_FolderCopyMoveHost& engine;
  QHash<QString, int> prefs;
  QString choice = QStringLiteral("cancel");
  QStringList recentFolders, copyTargets, moveTargets;
  QJsonArray boxes;
  QJsonObject question;
  QJsonObject handed;
  QStringList logLines;

  int pref(const pref_key_t& key) override { return prefs.value(key); }
  void log(const QString& line) override { logLines << line; }
  // A path that does not exist, or that is a file, counts as not writable.
  bool writableFolder(const QString& folder) override {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
  }
  void box(const QString& title, const QString& text) override { boxes.append(boxJson(true, title, text)); }
  // Records the question with the scripted answer before returning it. Any word other than "copy"
  // or "move" cancels, which is also the default.
  kmo_drop_choice ask(const kmo_drop_question_t& q) override {
    question =
        QJsonObject{{"title", q.title},     {"text", q.text},   {"copy", q.copyButton},
                    {"move", q.moveButton}, {"answer", choice}, {"labelWidthChars", q.labelWidthChars}};
    if (choice == QLatin1String("copy")) return kmo_drop_choice::Copy;
    if (choice == QLatin1String("move")) return kmo_drop_choice::Move;
    return kmo_drop_choice::Cancel;
  }
  // Removing the folder first keeps it from appearing twice, and the position is then clamped to
  // the shortened list. With A, B, C, putting A at position 5 leaves B, C, clamps 5 to 2 and gives
  // B, C, A.
  void rememberFolder(const QString& folder, int position) override {
    recentFolders.removeAll(folder);
    recentFolders.insert(qBound(0, position, int(recentFolders.size())), folder);
  }
  // Newest first and without duplicates; the move targets below are kept in the same way.
  void updateRecentCopyToFolders(const QString& folder) override {
    copyTargets.removeAll(folder);
    copyTargets.prepend(folder);
  }
  void updateRecentMoveToFolders(const QString& folder) override {
    moveTargets.removeAll(folder);
    moveTargets.prepend(folder);
  }
  // Goes through the rows and not the dropped paths, so the result is in list order, a path
  // dropped twice counts once, and a file that is not a row, such as a sidecar, is left out. Paths
  // must match the rows exactly.
  kmo_filelist_t listedFiles(const QStringList& paths) override {
    kmo_filelist_t files;
    for (const QString& row : engine.rows)
      if (paths.contains(row)) files.add(row);
    return files;
  }
  void copyOrMove(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                  unsigned mode) override {
    // Noted before the engine runs, so "handed" shows what the drop decided; it stays an empty
    // object when no files were handed over.
    handed = QJsonObject{{"files", QJsonArray::fromStringList(files.pathList)},
                         {"singleFile", singleFile},
                         {"mode", int(mode)}};
    runCopyOrMove(engine, files, destination, singleFile, mode);
  }
};

int drop(const Options& o) {
  if (o.positional.size() != 2) return 2;
  // listFolder builds the rows from this path and the URLs below are joined to it as well, which
  // is what lets listedFiles match the two.
  const QString src = QDir(o.positional.at(0)).absolutePath();
  const QString dst = QDir(o.positional.at(1)).absolutePath();
  KMO_FolderCopyMoveHost engine;
  setUpEngine(engine, o);
  listFolder(engine, src, listValue(o, "--check"));
  ProbeDropHost host(engine);
  // Copied after setUpEngine has filled the engine's table; any earlier and the drop rules would
  // see no preferences.
  host.prefs = engine.prefs;
  if (o.values.contains("--choice")) host.choice = o.values.value("--choice");
  host.recentFolders = listValue(o, "--recent");
  QList<QUrl> urls;
  for (const QString& name : listValue(o, "--urls"))
    urls << QUrl::fromLocalFile(QDir(src).absoluteFilePath(name));
  runFilesDropped(host, dst, urls);
  // The "log" entry puts the drop host's lines before the engine's, so its order is not the order
  // in time.
  print(QJsonObject{{"boxes", host.boxes},
                    {"question", host.question},
                    {"handed", host.handed},
                    {"recentFolders", QJsonArray::fromStringList(host.recentFolders)},
                    {"copyTargets", QJsonArray::fromStringList(host.copyTargets)},
                    {"moveTargets", QJsonArray::fromStringList(host.moveTargets)},
                    {"questions", engineQuestions(engine)},
                    {"record", recordJson(engine)},
                    {"log", QJsonArray::fromStringList(host.logLines + engine.logLines)},
                    {"src", shaTable(src)},
                    {"dst", shaTable(dst)}});
  return 0;
}

// Bad options and a wrong number of folders both end up as code 2 and share the usage text. The
// handlers return 0 once they have run, whatever the boxes say.
int runWith(const Args& args, int (*run)(const Options&), const char* usage) {
  Options o;
  const int code = parse(args, o) ? run(o) : 2;
  if (code == 2) fprintf(stderr, "usage: kmo_probe fileops %s\n", usage);
  return code;
}

}  // namespace

// The words must start after the subcommand itself, because parse would count its name as a folder
// and the check for exactly one would fail.
int runFileopsReject(const Args& args) {
  return runWith(args, reject,
                 "reject [--selected|--undelete] [--file NAME] [--check NAMES] [--answers A,B] [--set KEY=N] "
                 "[--text KEY=VALUE] [--working DIR] FOLDER");
}

int runFileopsClearRejected(const Args& args) {
  return runWith(
      args, clearRejected,
      "clear-rejected [--answer ok|cancel|reveal] [--readonly-too] [--remove-folder] [--fail-at K] "
      "[--set KEY=N] [--text KEY=VALUE] FOLDER");
}

int runFileopsDrop(const Args& args) {
  return runWith(
      args, drop,
      "drop --urls NAMES [--check NAMES] [--choice copy|move|cancel] [--answers A,B] [--recent FOLDERS] "
      "[--set KEY=N] SRC DST");
}

}  // namespace kmo_probe
