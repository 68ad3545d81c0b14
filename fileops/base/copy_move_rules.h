#pragma once
// The decisions of copying and moving files that need no widget and no
// file: the operation word, the confirmation and warning texts, the question
// flags of a name conflict and whether to ask, the names tried when a
// conflict is resolved automatically, and the reason shown for a failed
// group.
#include <QString>
#include <QStringList>

#include <functional>

// Bits of the operation word of a copy or move.
enum kmo_copy_move_mode : unsigned {
  kmo_cm_move = 1,
  kmo_cm_reject = 2,      // a move into the reject folder
  kmo_cm_no_confirm = 4,  // a move that skips the "WarnMoveSameFolder" question
};

inline bool copyMoveIsMove(unsigned mode) { return mode & (kmo_cm_move | kmo_cm_reject); }

// Whether a confirmation preference ("WarnOnDelete", "WarnMoveSameFolder")
// asks for `count` files: 1 always, 2 only for more than one file.
bool confirmationAsked(int preference, int count);

// "%1 files" with the count, or the one file with native separators.
QString copyMoveSubject(const QString& singleFile, int count);

struct kmo_box_text_t {
  QString title;
  QString text;
};

kmo_box_text_t rejectConfirmation(const QString& subject, const QString& rejectedFolderName, bool globalTrash,
                                  const QString& destination);
kmo_box_text_t moveConfirmation(const QString& subject, const QString& destination);
kmo_box_text_t lockedFilesWarning(int lockedCount, bool reject);
kmo_box_text_t copyDeclined(const QString& destination);
kmo_box_text_t moveToSameFolder(const QString& sourceFolder);
// The "File copy error" box for a group whose transfer returned `error`.
kmo_box_text_t copyErrorBox(const QString& path, int error);
// The progress label: "%1 %2 files to %3".
QString copyMoveProgressLabel(unsigned mode, int count, const QString& destination,
                              const QString& rejectedFolderName);

// The question flags of one group: more files follow, the previous answer,
// the base flags (a copy into the source folder), without the bits 0x40,
// 0x100 and 0x200, and 0x40 when a conflicting destination is read-only.
unsigned conflictQuestionFlags(bool moreFollow, unsigned previousAnswer, unsigned baseFlags, bool anyReadOnly);

// Bit of the answer word set when a group had no conflict at all.
constexpr unsigned kmo_cm_no_conflict = 0x100;

// The answer given without asking, or 0 when the question must be asked:
// no conflict gives the flags with 0x100; a remembered "Apply to all?"
// repeats the flags unless a remembered Replace meets a read-only file.
unsigned conflictAnswerWithoutQuestion(int conflicts, unsigned previousAnswer, unsigned questionFlags);

// Whether an answer word means automatic renaming (none of Replace, Skip
// and Stop).
bool answerIsAutoResolve(unsigned answer);

// The base names tried by automatic renaming: "%1-(%2)" with 1 to 9, then
// random numbers below 10000 from `random`, 20 in all. The first for which
// `taken` is false is answered; an empty string when all are taken.
QString autoResolveBaseName(const QString& baseName, const std::function<bool(const QString&)>& taken,
                            const std::function<int()>& random);

// Whether two paths name the same folder: by their canonical paths when
// both exist, else by their cleaned absolute paths. An empty path names no
// folder.
bool sameFolder(const QString& a, const QString& b);

// Whether a typed subfolder name names a direct child of a folder: not
// empty, not "." or "..", and without "/" or NUL.
bool subfolderNameAcceptable(const QString& name);
// The absolute path of the subfolder `name` of `folder`; empty when the
// name is not acceptable or would not resolve to a direct child.
QString subfolderTarget(const QString& folder, const QString& name);

// The folder in which the folder dialog of the select-folder commands
// opens, by "CopyMoveSelectorStart". `exists` and `canonicalParent` are
// asked of the file system.
struct selector_start_inputs_t {
  int selectorStart = 0;
  QString lastTarget;
  QString currentFolder;
  QString fixedFolder;
  std::function<bool(const QString&)> existsFolder;  // exists (as anything)
  std::function<bool(const QString&)> isFolder;
  std::function<QString(const QString&)> canonicalParent;  // canonical folder that contains a path
};
QString selectorStartFolder(const selector_start_inputs_t& in);
