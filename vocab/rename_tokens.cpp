/*
 * Turns a rename pattern into tokens, and tokens into a new base name. The parser splits the line
 * at its slashes and has each name between them looked up, first by prefix and then in the table.
 * The apply step walks the tokens for one file and joins their texts. The caller keeps the counter
 * between files, so names must be built in the order in which the numbers are to rise.
 */
#include "vocab/rename_tokens.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

// The titles of the date and time rows are also the Qt format strings that write them, so changing
// one changes the names made. For ids 5 to 11 the digit count is the id less 3. The three filename
// rows differ only in case and must be told apart by it.
const rename_tokeninfo_t kRenameTokens[kRenameTokenRows] = {
    {"-- Original filename", "", -1, false, false},
    {"Filename", "Fn", 1, false, true},
    {"FILENAME", "FN", 2, false, true},
    {"filename", "fn", 3, false, true},
    {"-- Original sequence from filename", "", -1, false, false},
    {"NumFromFile", "NFF", 4, false, true},
    {"-- Generated Sequence number", "", -1, false, false},
    {"2 digit", "2d", 5, false, false},
    {"3 digit", "3d", 6, false, false},
    {"4 digit", "4d", 7, false, false},
    {"5 digit", "5d", 8, false, false},
    {"6 digit", "6d", 9, true, false},
    {"7 digit", "7d", 10, true, false},
    {"8 digit", "8d", 11, true, false},
    {"-- EXIF date", "", -1, false, false},
    {"ddMM", "", 12, false, false},
    {"MMdd", "", 13, false, false},
    {"ddMMyy", "", 14, false, false},
    {"MMddyy", "", 15, false, false},
    {"ddMMyyyy", "", 16, false, false},
    {"MMddyyyy", "", 17, false, false},
    {"yyMMdd", "", 18, false, false},
    {"yyyyMMdd", "", 19, false, false},
    {"-- EXIF time", "", -1, false, false},
    {"hhmm", "", 20, false, false},
    {"hhmmss", "", 21, false, false},
};

namespace {

bool isGroupHeader(const rename_tokeninfo_t& row) {
  return QLatin1String(row.title).startsWith(QLatin1String("--"));
}

bool nameMatches(const QString& name, const char* candidate, bool caseSensitive) {
  const QLatin1String text(candidate);
  // Rows without a short name pass an empty text, which must not match an empty name.
  if (text.size() == 0) return false;
  return name.compare(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

rename_token_t literal(const QString& text) {
  rename_token_t t;
  t.text = text;
  return t;
}

QString digitRun(const QString& baseName, int number) {
  static const QRegularExpression digits(QStringLiteral("(\\d+)"));
  // Runs count from 1, and anything lower means the first: in IMG_2024_0153 run 2 is 0153, zeros
  // kept. Too few runs give an empty text.
  const int wanted = number < 1 ? 1 : number;
  int index = 0;
  QRegularExpressionMatchIterator it = digits.globalMatch(baseName);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (++index == wanted) return m.captured(1);
  }
  return QString();
}

QString sequenceText(int counter, int digits) {
  int modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  // Only the last digits survive: with 2 digits 123 gives 23, and with 3 digits 7 gives 007.
  return QStringLiteral("%1").arg(counter % modulus, digits, 10, QLatin1Char('0'));
}

// The shot time as local date and time; the formats below are Qt's.
QDateTime shotDateTime(unsigned int shotTime) {
  return QDateTime::fromSecsSinceEpoch(qint64(shotTime), Qt::LocalTime);
}

}  // namespace

int lookup_token(const QString& name, QString& param, int& number) {
  number = 0;
  // DI has to be tried before D, which it also starts with: DIyyyy gives the format yyyy. The test
  // is case-sensitive, so ddMM still reaches the table.
  if (name.size() >= 3 && name.startsWith(QLatin1String("DI"))) {
    param = name.mid(2);
    return kRenameDateTimeFormat;
  }
  if (name.size() >= 2 && name.startsWith(QLatin1Char('D'))) {
    param = name.mid(1);
    return kRenameLocaleFormat;
  }
  if (name.size() >= 4 && name.startsWith(QLatin1String("NFF"))) {
    bool ok = false;
    const int n = name.mid(3).toInt(&ok, 10);
    if (ok && n > 0) {
      number = n;
      return kRenameNumFromFile;
    }
  }
  for (const rename_tokeninfo_t& row : kRenameTokens) {
    if (isGroupHeader(row)) continue;
    if (nameMatches(name, row.title, row.caseSensitive) ||
        nameMatches(name, row.shortName, row.caseSensitive))
      return row.id;
  }
  return -1;
}

QList<rename_token_t> parseRenameLine(const QString& line, bool& ok, rename_parse_error_t* firstError) {
  QList<rename_token_t> tokens;
  QString buffer;
  int errors = 0;
  bool inToken = false;
  // Parsing goes on after an error, but only the first one is reported.
  const auto error = [&](rename_parse_error_t::kind_t kind, const QString& text) {
    if (errors++ == 0 && firstError) *firstError = {kind, text};
  };
  // Each slash ends a stretch and switches between literal text and token: /Fn/_/4d/ gives the
  // filename, the text _ and a 4 digit number.
  for (const QChar c : line) {
    if (c != QLatin1Char('/')) {
      buffer += c;
      continue;
    }
    if (!inToken) {
      if (!buffer.isEmpty()) tokens << literal(buffer);
    } else if (buffer.isEmpty()) {
      error(rename_parse_error_t::EmptyToken, QString());
    } else {
      QString param;
      int number = 0;
      const int id = lookup_token(buffer, param, number);
      if (id == kRenameNumFromFile && number >= 2) {
        rename_token_t t;
        t.type = kRenameNumFromFile;
        t.number = number;
        tokens << t;
      } else if (id <= 0) {
        error(rename_parse_error_t::UnknownToken, buffer);
      } else {
        rename_token_t t;
        t.type = id;
        t.text = param;
        tokens << t;
      }
    }
    inToken = !inToken;
    buffer.clear();
  }
  if (inToken)
    error(rename_parse_error_t::Unclosed, buffer);
  else if (!buffer.isEmpty())
    tokens << literal(buffer);
  ok = errors == 0;
  return tokens;
}

QString applyRenameLine(const QString& oldBaseName, const QList<rename_token_t>& tokens,
                        unsigned int shotTime, int milliseconds, int& counter) {
  QString result;
  // Taken once, so several sequence tokens in one name show the same number.
  const int value = counter;
  bool sequenceUsed = false;
  for (const rename_token_t& t : tokens) {
    switch (t.type) {
      case 0:
        result += t.text;
        break;
      case 1:
        result += oldBaseName;
        break;
      case 2:
        result += oldBaseName.toUpper();
        break;
      case 3:
        result += oldBaseName.toLower();
        break;
      case kRenameNumFromFile:
        result += digitRun(oldBaseName, t.number);
        break;
      case kRenameDateTimeFormat: {
        QDateTime when = shotDateTime(shotTime);
        // The shot time has whole seconds only, so the fraction is added here; a value outside 1
        // to 999 is left out.
        if (milliseconds >= 1 && milliseconds <= 999) when = when.addMSecs(milliseconds);
        result += QLocale::c().toString(when, t.text);
        break;
      }
      case kRenameLocaleFormat:
        result += QLocale::system().toString(shotDateTime(shotTime), t.text);
        break;
      default:
        if (isSequenceToken(t.type)) {
          result += sequenceText(value, t.type - 3);
          sequenceUsed = true;
        } else if (t.type >= kRenameFirstTime && t.type < kRenameDateTimeFormat) {
          result += QLocale::c().toString(shotDateTime(shotTime), tokenTitleForId(t.type));
        }
        break;
    }
  }
  // One step per name, however many sequence tokens it has, and none for a name without one.
  if (sequenceUsed) ++counter;
  // Past the limit, numbering starts again at 1.
  if (counter > kRenameCounterLimit) counter = 1;
  return result;
}

QString tokenTitleForId(int id) {
  for (const rename_tokeninfo_t& row : kRenameTokens)
    if (row.id == id) return QString::fromLatin1(row.title);
  return QString();
}

bool hasRenameToken(const QList<rename_token_t>& tokens) {
  // Literal text has type 0; a pattern of nothing else would give every file the same name.
  for (const rename_token_t& t : tokens)
    if (t.type > 0) return true;
  return false;
}
