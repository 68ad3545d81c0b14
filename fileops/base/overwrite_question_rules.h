#pragma once
// What the name-conflict question shows for a set of question flags, and
// the answer word made of the pressed button. The box itself
// (KMO_AskFileOverwrite) only lays this out.
#include <QString>

// Bits of the question flags the box reads.
enum kmo_overwrite_question_bits : unsigned {
  kmo_oq_more_files = 0x20,     // more files follow: "Apply to all?" and "Stop"
  kmo_oq_read_only = 0x40,      // an existing destination is not writable
  kmo_oq_resolve_failed = 0x200,  // automatic renaming failed 20 times
  kmo_oq_same_folder = 0x400,   // a copy into the folder the file comes from
  kmo_oq_no_undo = 0x800,       // no undo is kept: a replaced file is gone for good
};

// Bits of the answer word.
enum kmo_overwrite_answer_bits : unsigned {
  kmo_oa_apply_to_all = 1,
  kmo_oa_auto_resolve = 2,
  kmo_oa_replace = 4,
  kmo_oa_skip = 8,
  kmo_oa_stop = 0x10,
};

// The number of automatic renaming attempts before the question returns.
constexpr int kmo_auto_resolve_attempts = 20;

struct overwrite_question_form_t {
  QString title;
  QString text;
  bool autoResolveEnabled = true;
  bool replaceEnabled = true;
  // "Stop" and "Apply to all?" are offered only when more files follow.
  bool stopShown = false;
  bool applyToAllShown = false;
  // Minimum width of the text label, in widths of "W".
  int labelWidthChars = 45;
};

overwrite_question_form_t overwriteQuestionForm(const QString& fileName, const QString& folder, int conflicts,
                                                unsigned flags);

// The buttons of the box, by the answer bit each stands for.
enum class kmo_overwrite_button { AutoResolve, Replace, Skip, Stop, None };

// The answer word: the pressed button's bit, plus 1 when "Apply to all?"
// is offered and checked.
unsigned overwriteAnswer(kmo_overwrite_button pressed, bool applyToAllChecked);
