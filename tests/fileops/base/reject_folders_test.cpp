// Finding and making the reject and selected folders, and where undelete
// moves files back to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fileops/base/reject_folders.h"

namespace {

struct FolderCase {
  const char* what;
  kmo_fixed_folder kind;
  bool global;
  const char* name;  // "@" stands for the temporary folder's "global" subfolder
  // When false, only the request loses the working folder; the folder itself still exists on disk,
  // so the test can look for stray entries in it.
  bool withWorking;
  const char* existing;  // "file", "folder", "readonly" or ""
  bool makeFails;
  // expected
  const char* boxTitle;  // empty: no box
  // Compared only when a box comes back, so its value in the rows without a box has no effect.
  bool critical;
  bool usable;
  // True only when this call made the folder: an existing one is usable but not created.
  bool created;
};

// Two kinds of refusal run through the table. A name or working folder that cannot give a valid
// place gets a box that is not critical, and nothing is tried on disk; a place that is valid but
// blocked, read-only or impossible to make gets a critical one.
const FolderCase kCases[] = {
    {"global mode without a global name", kmo_fixed_folder::Reject, true, "", true, "", false,
     "Rejected folder does not set in Preferences", false, false, false},
    {"selected folder switched off", kmo_fixed_folder::Selected, false, "", true, "", false,
     "_Selected folder does not set or enabled in Preferences", false, false, false},
    {"first reject makes the folder", kmo_fixed_folder::Reject, false, "_Rejected", true, "", false, "",
     false, true, true},
    {"a plain file of the name", kmo_fixed_folder::Reject, false, "_Rejected", true, "file", false,
     "Cannot create _Rejected folder", true, false, false},
    {"a read-only selected folder", kmo_fixed_folder::Selected, false, "_Selected", true, "readonly", false,
     "Cannot write to _Selected folder", true, false, false},
    {"an existing global folder is used as it is", kmo_fixed_folder::Reject, true, "@", true, "folder", false,
     "", false, true, false},
    {"a global folder is made with its parents", kmo_fixed_folder::Reject, true, "@", false, "", false, "",
     false, true, true},
    {"the local folder cannot be made", kmo_fixed_folder::Reject, false, "_Rejected", true, "", true,
     "Cannot create _Rejected", true, false, false},
    {"a name with a separator", kmo_fixed_folder::Reject, false, "a/_Rejected", true, "", false,
     "Rejected folder does not set in Preferences", false, false, false},
    {"a name going up", kmo_fixed_folder::Selected, false, "..", true, "", false,
     "_Selected folder does not set or enabled in Preferences", false, false, false},
    {"the folder itself", kmo_fixed_folder::Reject, false, ".", true, "", false,
     "Rejected folder does not set in Preferences", false, false, false},
    {"no working folder", kmo_fixed_folder::Reject, false, "_Rejected", false, "", false,
     "Rejected folder does not set in Preferences", false, false, false},
    // A relative global name resolves against the working folder only
    // (the folder maker fails, so that nothing is made where the process runs).
    {"a relative global name without a working folder", kmo_fixed_folder::Reject, true, "_Rejected", false, "", true,
     "Rejected folder does not set in Preferences", false, false, false},
    {"a relative global name in the working folder", kmo_fixed_folder::Reject, true, "_Rejected", true, "", false, "",
     false, true, true},
};

// The file system's answers, with the folder read-only or the making
// failing where a case asks for it.
struct FailingFolderOps : kmo_folder_ops_t {
  // Read-only is answered here rather than set on the disk, since real permissions would not stop
  // a test run as root.
  bool readOnly = false;
  bool makeFails = false;
  bool writable(const QString& path) const override { return !readOnly && kmo_folder_ops_t::writable(path); }
  // A failing call returns before the base class is reached, so no folder appears on disk.
  bool makeFolder(const QString& parent, const QString& name) const override {
    return !makeFails && kmo_folder_ops_t::makeFolder(parent, name);
  }
};

TEST(RejectFolders, FindsMakesOrRefusesTheFixedFolders) {
  for (const FolderCase& c : kCases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString working = dir.filePath(QStringLiteral("shots"));
    QDir().mkpath(working);
    // The static table cannot know the temporary path, so the marker is replaced here. Neither
    // "all" nor "global" exists yet, which makes the call create the parent too.
    const QString name = QString::fromLatin1(c.name) == QLatin1String("@")
                             ? dir.filePath(QStringLiteral("all/global"))
                             : QString::fromLatin1(c.name);
    // QDir::filePath returns an absolute name unchanged, so one expression gives the expected
    // place for both local and global names.
    const QString target = QDir::cleanPath(QDir(working).filePath(name));
    const QString existing = QString::fromLatin1(c.existing);
    if (existing == QLatin1String("file")) {
      QFile f(target);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    } else if (!existing.isEmpty()) {
      // Both "folder" and "readonly" get a real folder; only the answer of the folder operations
      // tells them apart.
      ASSERT_TRUE(QDir().mkpath(target));
    }
    FailingFolderOps ops;
    ops.readOnly = existing == QLatin1String("readonly");
    ops.makeFails = c.makeFails;
    // Taken after the case's own file or folder is in place, so that any later difference comes
    // from the call.
    const QStringList before = QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    kmo_fixed_folder_request_t request;
    request.kind = c.kind;
    request.global = c.global;
    request.name = name;
    request.workingFolder = c.withWorking ? working : QString();
    const kmo_fixed_folder_result_t result = makeFixedFolder(request, ops);

    EXPECT_EQ(result.box.title, QString::fromLatin1(c.boxTitle));
    if (!result.box.isEmpty()) {
      EXPECT_EQ(result.box.critical, c.critical);
    }
    EXPECT_EQ(result.path.isEmpty(), !c.usable);
    EXPECT_EQ(result.created, c.created);
    if (c.usable) {
      EXPECT_EQ(result.path, target);
      EXPECT_TRUE(QFileInfo(target).isDir());
    } else if (!c.created && existing.isEmpty()) {
      // A refusal must leave no trace. The check is limited to cases that prepared nothing, and
      // the second line catches a relative name resolved against the folder the process runs in.
      // That line also fails if a _Rejected entry was already there before the test.
      EXPECT_EQ(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
      EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("_Rejected"))));
    }
  }
}

// The three texts name the place differently: a file in the way is shown by its full path, a local
// folder that cannot be made by its bare name, and a global one by the full path given as its
// name.
TEST(RejectFolders, RefusalTextsNameTheFolderOrItsPath) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("_Rejected"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  kmo_fixed_folder_request_t request;
  request.workingFolder = dir.path();
  request.name = QStringLiteral("_Rejected");
  EXPECT_EQ(makeFixedFolder(request).box.text,
            QStringLiteral("The %1 file already exists and it is not a folder").arg(file));

  FailingFolderOps failing;
  failing.makeFails = true;
  request.name = QStringLiteral("_Other");
  EXPECT_EQ(makeFixedFolder(request, failing).box.text, QStringLiteral("Cannot create _Other folder"));
  request.global = true;
  request.name = dir.filePath(QStringLiteral("global"));
  EXPECT_EQ(makeFixedFolder(request, failing).box.text,
            QStringLiteral("Cannot create %1 folder").arg(request.name));
}

TEST(RejectFolders, UndeleteWorksOnlyInsideALocalRejectFolder) {
  QTemporaryDir dir;
  const QString real = dir.filePath(QStringLiteral("real/day1"));
  ASSERT_TRUE(QDir().mkpath(real + QStringLiteral("/_rejected")));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
  const QString viaLink = dir.filePath(QStringLiteral("link/day1/_rejected"));
  // The temporary folder may itself lie behind a link, so the expected path is resolved too; a
  // plain comparison with the real path could fail on such a system.
  const QString canonicalDay = QFileInfo(real).canonicalFilePath();

  struct Case {
    const char* what;
    QString working;
    bool global;
    const char* localName;
    // Empty means undelete is refused. The last row pairs an empty local name with the root, whose
    // own last part is empty as well, so comparing the names alone would wrongly match.
    QString expected;
  } cases[] = {
      {"the name in another case", real + QStringLiteral("/_rejected"), false, "_Rejected", canonicalDay},
      {"a parent reached through a link", viaLink, false, "_Rejected", canonicalDay},
      {"global mode", real + QStringLiteral("/_rejected"), true, "_Rejected", QString()},
      {"a folder of another name", real, false, "_Rejected", QString()},
      {"no working folder", QString(), false, "_Rejected", QString()},
      {"no local name", QStringLiteral("/"), false, "", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both functions are held to the same answer: undelete is enabled exactly when there is a
    // folder to move back to.
    EXPECT_EQ(undeleteEnabled(c.working, c.global, QString::fromLatin1(c.localName)), !c.expected.isEmpty());
    EXPECT_EQ(undeleteFolderName(c.working, c.global, QString::fromLatin1(c.localName)), c.expected);
  }
}

}  // namespace
