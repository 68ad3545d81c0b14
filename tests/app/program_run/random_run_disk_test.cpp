// The random-action run's check of what a step did on disk, given folder
// trees and reports as the program gives them: each kind of fault it is
// there to find is found, and a step that did what it reported passes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/app/program_run/random_run_disk.h"
#include "tests/app/program_run/random_run_folder.h"

namespace random_run_disk_test {

namespace rr = kmo::test::random_run;
using kmo::test::ProgramRun;

namespace {

// A photo folder of two raw files whose steps are told to the checker.
class StepRig {
 public:
  // The tree read here is the start of the first step, so a put or move after construction counts
  // as that step's change. The folder copies is made up front because neither opening a file nor
  // renaming one creates a missing folder; being a folder, it does not show in the tree.
  StepRig() : root_(dir_.path()) {
    put(QStringLiteral("a.dng"), QByteArray(4000, 'a'));
    put(QStringLiteral("b.dng"), QByteArray(4000, 'b'));
    QDir(root_).mkpath(QStringLiteral("copies"));
    tree_ = reader_.read(root_);
  }

  QString path(const QString& name) const { return QDir(root_).filePath(name); }
  // An existing file is truncated, so this also replaces content. The ASSERT macros need a
  // function returning void, and on failure they leave this function only, not the calling test.
  void put(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QByteArray bytesOf(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // QFile::rename does not overwrite: the step fails when a file named `to` is already there.
  void move(const QString& from, const QString& to) { ASSERT_TRUE(QFile::rename(path(from), path(to))); }
  // The rating stands as an attribute, the first of the two forms ratingIn looks for.
  static QByteArray sidecar(int rating) {
    return QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description xmp:Rating=\"%1\"/>"
                          "</rdf:RDF></x:xmpmeta>\n")
        .arg(rating)
        .toUtf8();
  }

  // A record of `type` moving or copying the files `from` to `to`, pushed
  // onto the program's stack.
  ProgramRun::undo_top_t pushed(int type, const QList<QPair<QString, QString>>& pairs) const {
    // Starting from the current stack keeps the other counters equal, so the checker sees exactly
    // one push and takes the step for a new record.
    ProgramRun::undo_top_t top = undo_;
    ++top.count;
    ++top.pushes;
    top.type = type;
    top.items.clear();
    // Each pair becomes an item of its own, with absolute paths, since the trees are keyed by
    // them.
    for (const auto& [from, to] : pairs) top.items.append({path(from), {{path(from), path(to)}}});
    top.text = QStringLiteral("push %1").arg(top.pushes);
    return top;
  }
  ProgramRun::undo_top_t popped() const {
    // Type and items stay unset: the checker takes the undone record from its own stack, pushed
    // there by an earlier step. Pushes must stay equal and pops rise by one, or the step is not
    // taken for a single undo.
    ProgramRun::undo_top_t top;
    top.pushes = undo_.pushes;
    top.pops = undo_.pops + 1;
    top.count = undo_.count - 1;
    top.text = QStringLiteral("pop %1").arg(top.pops);
    return top;
  }

  // The step's faults; the step's state becomes the next one's start.
  QStringList step(const ProgramRun::undo_top_t& after, const std::vector<ProgramRun::xmp_write_t>& writes = {}) {
    rr::step_facts_t facts;
    // The tree kept from the last step is used, not a new read, since the test has already changed
    // the disk by now.
    facts.before = tree_;
    facts.after = reader_.read(root_);
    facts.undoBefore = undo_;
    facts.undoAfter = after;
    facts.writes = writes;
    facts.root = root_;
    const QStringList faults = checker_.check(facts);
    // Both move on even when the step had faults, so a fault is not reported again by the next
    // step.
    tree_ = facts.after;
    undo_ = after;
    return faults;
  }
  // Passed to step() unchanged, it tells of a step that neither pushed nor undid a record.
  const ProgramRun::undo_top_t& undo() const { return undo_; }

 private:
  // Declared before root_, which is initialised from its path.
  QTemporaryDir dir_;
  QString root_;
  rr::TreeReader reader_;
  rr::tree_t tree_;
  ProgramRun::undo_top_t undo_;
  rr::DiskChecker checker_;
};

ProgramRun::xmp_write_t ratingWrite(const QString& file, int rating) {
  ProgramRun::xmp_write_t w;
  w.file = file;
  // The rating bit: without it, or with `written` false, checkWrites explains the sidecars but
  // does not compare the rating.
  w.mask = 0x2;
  w.rating = rating;
  w.written = true;
  return w;
}

QString joined(const QStringList& faults) { return faults.join(QLatin1Char('\n')); }

}  // namespace

TEST(RandomRunDisk, ARatingInItsOwnSidecarPassesAndOneInTheNeighboursFails) {
  StepRig rig;
  rig.put(QStringLiteral("a.xmp"), StepRig::sidecar(3));
  EXPECT_TRUE(rig.step(rig.undo(), {ratingWrite(rig.path(QStringLiteral("a.dng")), 3)}).isEmpty());

  // The report names a.dng while the 4 lands beside b.dng. That gives two faults: a.xmp still
  // holds 3, and b.xmp is no holder of a.dng, so nothing explains it.
  rig.put(QStringLiteral("b.xmp"), StepRig::sidecar(4));
  const QStringList faults = rig.step(rig.undo(), {ratingWrite(rig.path(QStringLiteral("a.dng")), 4)});
  EXPECT_TRUE(joined(faults).contains(QStringLiteral("wrote the rating 4 for"))) << qPrintable(joined(faults));
  EXPECT_TRUE(joined(faults).contains(QStringLiteral("b.xmp appeared"))) << qPrintable(joined(faults));
}

TEST(RandomRunDisk, ACopyOrMoveThatWritesShortOrHitsTheWrongFileFails) {
  struct case_t {
    const char* what;
    int type;
    void (*act)(StepRig&);
    const char* fault;
  };
  // A null `fault` means the step must pass; otherwise the text must occur among the faults, which
  // may hold others too.
  const case_t cases[] = {
      {"a whole copy", KMO_UNDO_COPY,
       [](StepRig& r) { r.put(QStringLiteral("copies/a.dng"), r.bytesOf(QStringLiteral("a.dng"))); }, nullptr},
      {"a copy one byte short", KMO_UNDO_COPY,
       [](StepRig& r) { r.put(QStringLiteral("copies/a.dng"), r.bytesOf(QStringLiteral("a.dng")).chopped(1)); },
       "should hold what"},
      {"a copy of the neighbour", KMO_UNDO_COPY,
       [](StepRig& r) { r.put(QStringLiteral("copies/a.dng"), r.bytesOf(QStringLiteral("b.dng"))); },
       "should hold what"},
      {"a move", KMO_UNDO_MOVE, [](StepRig& r) { r.move(QStringLiteral("a.dng"), QStringLiteral("copies/a.dng")); },
       nullptr},
      {"a move of the neighbour", KMO_UNDO_MOVE,
       [](StepRig& r) { r.move(QStringLiteral("b.dng"), QStringLiteral("copies/a.dng")); }, "b.dng went"},
      {"a rename to another name than the record's", KMO_UNDO_RENAME,
       [](StepRig& r) { r.move(QStringLiteral("a.dng"), QStringLiteral("c.dng")); }, "c.dng appeared"},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    StepRig rig;
    c.act(rig);
    // The rename case puts the file at c.dng while its record says d.dng, so c.dng is left
    // unexplained.
    const QString to = c.type == KMO_UNDO_RENAME ? QStringLiteral("d.dng") : QStringLiteral("copies/a.dng");
    const QStringList faults = rig.step(rig.pushed(c.type, {{QStringLiteral("a.dng"), to}}));
    if (!c.fault)
      EXPECT_TRUE(faults.isEmpty()) << qPrintable(joined(faults));
    else
      EXPECT_TRUE(joined(faults).contains(QLatin1String(c.fault))) << qPrintable(joined(faults));
  }
}

TEST(RandomRunDisk, AnUndoMustBringEveryFileBack) {
  for (const bool skipsOne : {false, true}) {
    SCOPED_TRACE(skipsOne ? "an undo that skips one file" : "a whole undo");
    StepRig rig;
    rig.move(QStringLiteral("a.dng"), QStringLiteral("copies/a.dng"));
    rig.move(QStringLiteral("b.dng"), QStringLiteral("copies/b.dng"));
    // This step must pass first: it also gives the checker the record and the earlier state of its
    // files, which the undo is held against.
    ASSERT_TRUE(rig.step(rig.pushed(KMO_UNDO_MOVE, {{QStringLiteral("a.dng"), QStringLiteral("copies/a.dng")},
                                                    {QStringLiteral("b.dng"), QStringLiteral("copies/b.dng")}}))
                    .isEmpty());
    rig.move(QStringLiteral("copies/a.dng"), QStringLiteral("a.dng"));
    if (!skipsOne) rig.move(QStringLiteral("copies/b.dng"), QStringLiteral("b.dng"));
    // With b.dng skipped, both ends of its pair are wrong: b.dng is absent and copies/b.dng is
    // still there. The record explains both paths, so the fault comes from checkUndo and not from
    // the search for unreported changes.
    const QStringList faults = rig.step(rig.popped());
    if (skipsOne)
      EXPECT_TRUE(joined(faults).contains(QStringLiteral("the undo of type %1 left").arg(KMO_UNDO_MOVE)))
          << qPrintable(joined(faults));
    else
      EXPECT_TRUE(faults.isEmpty()) << qPrintable(joined(faults));
  }
}

TEST(RandomRunDisk, AFileThatChangesWithNothingReportedFails) {
  StepRig rig;
  // The size stays 4000, so only the hash tells the change. The reader hashes a file this fresh
  // again even if its time looks the same.
  rig.put(QStringLiteral("b.dng"), QByteArray(4000, 'c'));
  const QStringList faults = rig.step(rig.undo());
  EXPECT_TRUE(joined(faults).contains(QStringLiteral("b.dng changed"))) << qPrintable(joined(faults));
}

// A copy, move or rename the program made of a damaged sample is as damaged
// as the sample: a line about it is explained, under whatever name; a line
// about a sound file is not.
TEST(RandomRunDisk, ALineAboutACopyOfADamagedFileIsExplainedUnderAnyName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("samples/canon")) && root.mkpath(QStringLiteral("sub")));
  const auto put = [&](const QString& name, const QByteArray& bytes) {
    QFile file(root.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  };
  put(QStringLiteral("samples/canon/CanonRaw.cr3"), QByteArray(3000, 'c'));
  put(QStringLiteral("01.dng"), QByteArray(3000, 'd'));
  rr::TreeReader reader;
  const QSet<QByteArray> damaged = rr::damagedContents(reader.read(dir.path()));
  // The two files differ in their bytes, and just one content may count as damaged, or the checks
  // on 01.dng below would prove nothing.
  ASSERT_EQ(damaged.size(), 1);
  put(QStringLiteral("sub/CanonRaw.cr3"), QByteArray(3000, 'c'));
  put(QStringLiteral("sub/renamed-0001.cr3"), QByteArray(3000, 'c'));
  put(QStringLiteral("sub/01.dng"), QByteArray(3000, 'd'));
  // Read again so that the files now in sub are in the tree, while `damaged` still comes from the
  // tree before them.
  const rr::tree_t now = reader.read(dir.path());
  const auto line = [&](const QString& name) {
    return QStringLiteral("WARN: Corvid could not unpack thumbnail \"%1\" errorcode -5").arg(root.filePath(name));
  };
  EXPECT_TRUE(rr::namesDamagedContent(line(QStringLiteral("sub/CanonRaw.cr3")), now, damaged));
  // This name has nothing in common with the sample's; only the 3000 equal bytes link the two.
  EXPECT_TRUE(rr::namesDamagedContent(line(QStringLiteral("sub/renamed-0001.cr3")), now, damaged));
  EXPECT_FALSE(rr::namesDamagedContent(line(QStringLiteral("sub/01.dng")), now, damaged));
  EXPECT_FALSE(rr::namesDamagedContent(line(QStringLiteral("01.dng")), now, damaged));
}

}  // namespace random_run_disk_test
