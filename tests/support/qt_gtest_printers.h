#pragma once
// Lets GoogleTest print QString values (and so QStringList elements) as
// text in failure messages instead of their bytes.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
