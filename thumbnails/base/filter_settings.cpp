/*
 * Converts a file filter between its grouped criteria and its text form, and keeps the name
 * expression in step with the pattern. compiled is derived from pattern, so code that assigns
 * pattern directly must call compilePattern afterwards, as the copy operations here do.
 */
#include "thumbnails/base/filter_settings.h"

#include "app/base/interface_state.h"

filterSettings::filterSettings(const filterSettings& other)
    : criteria(other.criteria), pattern(other.pattern), invert(other.invert) {
  compilePattern();
}

filterSettings& filterSettings::operator=(const filterSettings& other) {
  criteria = other.criteria;
  pattern = other.pattern;
  invert = other.invert;
  compilePattern();
  return *this;
}

// Starts from an empty expression, so plain text or a lone "/" leaves none. The leading "/" is
// tested first: "/a*b" is a regular expression, not a wildcard pattern.
void filterSettings::compilePattern() {
  compiled = QRegExp();
  if (pattern.startsWith(QLatin1Char('/'))) {
    if (pattern.size() > 1) compiled = QRegExp(pattern.mid(1), Qt::CaseInsensitive, QRegExp::RegExp2);
  } else if (pattern.contains(QLatin1Char('*'))) {
    compiled = QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
  }
}

QString filterSettings::serializeCriteria() const {
  QStringList codes;
  for (auto group = criteria.cbegin(); group != criteria.cend(); ++group)
    for (quint32 code : group.value()) codes.append(QString::number(code));
  return codes.join(QLatin1Char(';'));
}

QStringList filterSettings::toStringList() const {
  return {QStringLiteral("1"), serializeCriteria(), pattern, QString::number(invert ? 1 : 0)};
}

void filterSettings::addCode(quint32 code) {
  // Code 0x203 goes to group 2; adding it again changes nothing, because the group is a set.
  criteria[(code >> 8) & 0xFF].insert(code);
}

void filterSettings::deserializeCriteria(const QString& text) {
  criteria.clear();
  if (text.isEmpty()) return;
  for (quint32 code : parseFilesFilter(text)) addCode(code);
}

bool filterSettings::needsMetadata() const {
  // Two or more groups must include one other than group 1, so only a single group needs the
  // look-up.
  return criteria.size() > 1 || (criteria.size() == 1 && !criteria.contains(1));
}

bool filterSettings::operator==(const filterSettings& other) const {
  return invert == other.invert && pattern == other.pattern && criteria == other.criteria;
}
