// The start of a slot's program: its argument list, the argument budget,
// and the folder refresh around the start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fileops/base/exe_path_expander.h"
#include "fileops/base/external_program_launch.h"

namespace {

// Checks how a slot value and a list of files become a program with its arguments, without
// starting anything. The fixture supplies a bundle folder and a plain file, and planProgramRun()
// is judged by the plan it returns: program, arguments, number of files passed and whether the
// budget was reached. The refresh bits and the delay before rereading are plain functions, tested
// on numbers alone.
class ProgramRunPlan : public ::testing::Test {
 protected:
  // The file "develop" gets no execute permission, and the plans below still accept it: the path
  // has to exist, no more.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Tarnfield.app")));
    QFile tool(dir.filePath("develop"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  }
  QTemporaryDir dir;
  exePathExpander_t expander;
};

TEST_F(ProgramRunPlan, FieldsThenFilesEachAsOneArgument) {
  const QString bundle = dir.filePath("Tarnfield.app");
  const QString plain = dir.filePath("develop");
  // Quotes, semicolons and blanks must arrive unchanged in one list element, since no shell splits
  // the arguments.
  const QString hostile = "/shots/a\"; do shell script \"touch x\".nef";
  struct Case {
    const char* what;
    QString value;
    QStringList files;
    QString program;
    QStringList arguments;
  } cases[] = {
      {"a bundle with a field and an empty last field", bundle + "|--fast|", {"/shots/A.NEF"}, bundle,
       {"--fast", "", "/shots/A.NEF"}},
      {"a plain path", plain, {"/shots/A.NEF", "/shots/B.NEF"}, plain, {"/shots/A.NEF", "/shots/B.NEF"}},
      {"a hostile name stays one argument", plain, {hostile}, plain, {hostile}},
      {"no files at all", plain + "|-v", {}, plain, {"-v"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kmo_program_run_t run = planProgramRun(c.value, c.files, expander);
    EXPECT_FALSE(run.missing);
    EXPECT_EQ(run.program, c.program);
    EXPECT_EQ(run.arguments, c.arguments);
    EXPECT_FALSE(run.budgetReached);
  }
}

TEST_F(ProgramRunPlan, MissingProgramsStartNothing) {
  // In turn: an empty value, a name that is not found, an empty path before a field, and a file
  // that does not exist. The plan is left empty, even though files and fields were given.
  for (const QString& value : {QString(), QString("x"), QString("|--fast"), dir.filePath("gone") + "|a"}) {
    SCOPED_TRACE(value.toStdString());
    const kmo_program_run_t run = planProgramRun(value, {"/shots/A.NEF"}, expander);
    EXPECT_TRUE(run.missing);
    EXPECT_TRUE(run.program.isEmpty());
    EXPECT_TRUE(run.arguments.isEmpty());
  }
}

// A file path of `length` characters, unique by its number.
QString pathOfLength(int number, int length) {
  // The prefix takes 12 characters, so length must be at least that.
  QString path = QString("/shots/%1_").arg(number, 4, 10, QChar('0'));
  return path + QString(length - path.size(), QChar('x'));
}

TEST_F(ProgramRunPlan, TheArgumentBudgetStopsAfterTheFileThatReachesIt) {
  QStringList files;
  // Each file costs its length and one more, here 201. After 646 files the sum is 129846, and the
  // next brings it to 130047, past 130001.
  for (int i = 0; i < 1000; ++i) files << pathOfLength(i, 200);
  kmo_program_run_t run = planProgramRun(dir.filePath("develop"), files, expander);
  EXPECT_EQ(run.filesPassed, 647);
  EXPECT_EQ(run.arguments.size(), 647);
  EXPECT_EQ(run.arguments.last(), files[646]);
  EXPECT_TRUE(run.budgetReached);

  // 130001 = 646 x 201 + 155: the last file meets the budget exactly.
  files = files.mid(0, 646);
  files << pathOfLength(646, 154);
  run = planProgramRun(dir.filePath("develop"), files, expander);
  EXPECT_EQ(run.filesPassed, 647);
  EXPECT_TRUE(run.budgetReached);

  // One character less gives 130000 and the budget is not reached. The program's own path is
  // therefore not counted, or it would tip the sum over.
  files.last() = pathOfLength(646, 153);
  run = planProgramRun(dir.filePath("develop"), files, expander);
  EXPECT_EQ(run.filesPassed, 647);
  EXPECT_FALSE(run.budgetReached);
}

TEST(ProgramRunRefresh, RefreshBits) {
  struct Case {
    // An even setting postpones, and the bit of value 2 asks for a reread: 999998 leaves 2 when
    // divided by 4, so it does both. Values out of range are not read by their own bits: -1 acts
    // like 0, and 5000000 acts like 3.
    qint32 setting;
    bool postpone;
    bool reread;
  } cases[] = {{0, true, false}, {1, false, false}, {2, true, true},      {3, false, true},
               {5000000, false, true}, {-1, true, false}, {999998, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const kmo_run_refresh_t r = programRunRefresh(c.setting);
    EXPECT_EQ(r.postpone, c.postpone);
    EXPECT_EQ(r.reread, c.reread);
  }
  // The delay grows in step with the factor: 3100 ms at 1.0, half of that at 0.5.
  EXPECT_EQ(programRunRereadDelayMs(1.0f), 3100);
  EXPECT_EQ(programRunRereadDelayMs(0.5f), 1550);
}

}  // namespace
