#pragma once
// The rename pattern language: literal text with tokens between "/"
// characters that stand for the old name, digits taken from it, a running
// sequence number and the shot date and time. Pure computation; the
// sequence counter belongs to the caller.
#include <QList>
#include <QString>

// One element of a parsed pattern.
struct rename_token_t {
  int type = 0;    // 0 literal text, else a token id (1 to 23)
  QString text;    // the literal, or the date-time format of ids 22 and 23
  int number = 1;  // id 4: which run of digits (1 the first)
};

// One row of the token table; titles starting with "--" head a group.
struct rename_tokeninfo_t {
  const char* title;      // display text and long name
  const char* shortName;  // "" when none
  int id;                 // -1 for group headers
  bool hidden;            // not offered in the dialog's token list
  bool caseSensitive;     // names matched with case
};

constexpr int kRenameTokenRows = 26;
extern const rename_tokeninfo_t kRenameTokens[kRenameTokenRows];

// Token ids the renaming treats specially.
constexpr int kRenameNumFromFile = 4;
constexpr int kRenameFirstSequence = 5;    // 2 digits
constexpr int kRenameLastSequence = 11;    // 8 digits
constexpr int kRenameFirstTime = 12;       // ids 12 to 23 need the shot time
constexpr int kRenameDateTimeFormat = 22;  // "DI" + format
constexpr int kRenameLocaleFormat = 23;    // "D" + format
constexpr int kRenameCounterLimit = 99999999;

inline bool isSequenceToken(int type) {
  return type >= kRenameFirstSequence && type <= kRenameLastSequence;
}
inline bool isShotTimeToken(int type) {
  return type >= kRenameFirstTime && type <= kRenameLocaleFormat;
}

// The first error of a pattern that does not parse.
struct rename_parse_error_t {
  enum kind_t { None, EmptyToken, UnknownToken, Unclosed };
  kind_t kind = None;
  QString text;  // the name that is no token, or the text after the unclosed "/"
};

// Parses a pattern; `ok` is true when it had no error. The list holds
// every element that did parse, even when `ok` is false. `firstError`,
// when given, receives the first error.
QList<rename_token_t> parseRenameLine(const QString& line, bool& ok, rename_parse_error_t* firstError = nullptr);
// The id of a token name (the text between two "/"), -1 when it is none;
// sets `param` for ids 22 and 23 and `number` for the "NFF" form (0 otherwise).
int lookup_token(const QString& name, QString& param, int& number);
// The new base name for the old one; advances `counter` by 1 when a
// sequence token was used, and wraps it past 99999999 to 1.
QString applyRenameLine(const QString& oldBaseName, const QList<rename_token_t>& tokens,
                        unsigned int shotTime, int milliseconds, int& counter);
// The title of the first table row with that id; empty when none.
QString tokenTitleForId(int id);
// Whether a parsed pattern holds at least one token (an element of a type above 0).
bool hasRenameToken(const QList<rename_token_t>& tokens);
