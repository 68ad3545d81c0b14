#pragma once
// One file filter of the thumbnail list: the checked statistics categories,
// grouped by bits 8 to 15 of their codes, and the name filter.
#include <QHash>
#include <QRegExp>
#include <QSet>
#include <QString>
#include <QStringList>

struct filterSettings {
  QHash<quint32, QSet<quint32>> criteria;  // group -> checked codes
  QString pattern;
  QRegExp compiled;
  bool invert = false;

  filterSettings() = default;
  filterSettings(const filterSettings& other);
  filterSettings& operator=(const filterSettings& other);

  // The expression for the pattern: "/" + regular expression, or a pattern
  // with "*" as wildcards; empty when the plain-text test applies.
  void compilePattern();

  // Every code, decimal, joined by ";" in the order of the hash.
  QString serializeCriteria() const;
  // "1", the criteria text, the pattern and the invert flag as 0 or 1.
  QStringList toStringList() const;
  // Replaces the criteria by those of a criteria text.
  void deserializeCriteria(const QString& text);
  void addCode(quint32 code);

  // No criteria group and no pattern.
  bool isEmpty() const { return criteria.isEmpty() && pattern.isEmpty(); }
  // True when some group other than group 1 (file state, known without
  // reading the file) is present.
  bool needsMetadata() const;

  // Criteria, pattern text and invert flag; the compiled pattern is derived
  // and takes no part.
  bool operator==(const filterSettings& other) const;
  bool operator!=(const filterSettings& other) const { return !(*this == other); }
};
