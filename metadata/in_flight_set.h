#pragma once
// The lower-cased main paths of the jobs that are with the metadata workers:
// a concurrent set (membership under a read accessor, changes under a write
// accessor).
#include <QString>

// Qt's "emit" keyword clashes with a name inside oneTBB's headers.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_hash_map.h>
#pragma pop_macro("emit")

#include "metadata/qstring_hash_compare.h"

class KMO_InFlightSet {
 public:
  bool contains(const QString& key) const {
    Map::const_accessor found;
    return paths.find(found, key);
  }
  void insert(const QString& key) {
    Map::accessor entry;
    paths.insert(entry, key);
  }
  void remove(const QString& key) { paths.erase(key); }
  size_t size() const { return paths.size(); }

 private:
  typedef tbb::concurrent_hash_map<QString, char, QStringHashCompare> Map;
  Map paths;
};
