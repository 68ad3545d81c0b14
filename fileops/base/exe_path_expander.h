#pragma once
// Expands the placeholders "%localappdata%", "%USERPROFILE%" and "%HOME%"
// (any letter case) in a program path to the user's data and home folders.
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>

class exePathExpander_t {
 public:
  exePathExpander_t();
  // The expanded copy of `path`; a placeholder without a known location and
  // a lone "%" stay as they are.
  QString expand(const QString& path) const;

 private:
  QList<QPair<QString, QRegularExpression>> pairs_;  // replacement, pattern
};

// The process-wide expander the launcher uses.
extern const exePathExpander_t exePathExpander;
