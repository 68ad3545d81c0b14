#pragma once
// Hash and equality of QString keys for oneTBB's concurrent hash maps:
// starting at 3, 31 × hash + each UTF-16 code unit, wrapping.
#include <QString>

#include <cstddef>

struct QStringHashCompare {
  static size_t hash(const QString& key) {
    quint32 h = 3;
    for (QChar c : key) h = 31 * h + c.unicode();
    return h;
  }
  static bool equal(const QString& a, const QString& b) { return a == b; }
};
