/*
 * Works out the texts and button states of the overwrite question from the conflict count and
 * flags, and turns the pressed button into an answer word. Both functions depend on their
 * arguments alone and keep no state.
 */
#include "fileops/base/overwrite_question_rules.h"

#include <QDir>

#include <algorithm>

overwrite_question_form_t overwriteQuestionForm(const QString& fileName, const QString& folder, int conflicts,
                                                unsigned flags) {
  overwrite_question_form_t form;
  form.title = QStringLiteral("File name conflict");
  const bool readOnly = flags & kmo_oq_read_only;
  const bool resolveFailed = flags & kmo_oq_resolve_failed;
  const bool sameFolder = flags & kmo_oq_same_folder;
  // `conflicts` includes the main file, so 3 conflicts speak of 2 associated files, and 0 or 1 add
  // nothing.
  const QString others =
      conflicts >= 2 ? QStringLiteral("(or some of %1 associated files)").arg(conflicts - 1) : QString();
  const QString readOnlyNote =
      readOnly ? QStringLiteral("<br/><i>Replace is disabled because at least one destination file is read-only</i>")
               : QString();
  const QString resolveNote =
      resolveFailed ? QStringLiteral("<br/><i>Resolve is is disabled: unable to resolve in %1 attempts</i>")
                          .arg(kmo_auto_resolve_attempts)
                    : QString();
  // When both reasons apply, only the read-only note appears, so the text gives one reason for the
  // disabled Replace.
  const QString sameFolderNote =
      sameFolder && !readOnly ? QStringLiteral("<br/><i>Replace is disabled: copying to current folder</i>") : QString();
  form.replaceEnabled = !readOnly && !sameFolder;
  // Otherwise the files a Replace takes the place of are kept until the
  // undo can no longer run.
  const QString noUndoNote = (flags & kmo_oq_no_undo) && form.replaceEnabled
                                 ? QStringLiteral("<br/><i>Replace can not be undone: the replaced files are "
                                                  "deleted for good</i>")
                                 : QString();
  // One pass over the placeholders, so a "%" in a name is never taken for one.
  const QString text = QStringLiteral("A file <b>%1</b> %3 already exists in<br><b> %2</b>%4%5%6%7")
                           .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(folder), others,
                                readOnlyNote, resolveNote, sameFolderNote, noUndoNote);
  form.text = text;
  form.autoResolveEnabled = !resolveFailed;
  form.stopShown = flags & kmo_oq_more_files;
  form.applyToAllShown = form.stopShown;
  // A folder path of 60 characters gives 60, one of 20 gives the minimum of 45.
  form.labelWidthChars = std::max(45, int(folder.size()));
  return form;
}

// The apply-to-all bit is combined with at most one button bit; with None it may stand alone, or
// the answer is 0.
unsigned overwriteAnswer(kmo_overwrite_button pressed, bool applyToAllChecked) {
  unsigned answer = applyToAllChecked ? kmo_oa_apply_to_all : 0;
  switch (pressed) {
    case kmo_overwrite_button::AutoResolve: return answer | kmo_oa_auto_resolve;
    case kmo_overwrite_button::Replace: return answer | kmo_oa_replace;
    case kmo_overwrite_button::Skip: return answer | kmo_oa_skip;
    case kmo_overwrite_button::Stop: return answer | kmo_oa_stop;
    case kmo_overwrite_button::None: break;
  }
  return answer;
}
