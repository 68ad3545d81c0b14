#pragma once
// One map of preferences by stored key. It reads as the QMap it is, by any
// text; the members that write take a pref_key_t, so a write names one of
// the constants of vocab/pref_keys.h (or a key checked at run time) and a
// bare string does not compile there. Read by a bare string, operator[]
// answers a constant copy, which cannot be assigned to.
#include <QMap>
#include <QString>

#include "vocab/pref_key_t.h"

template <typename V>
class pref_map_t : public QMap<QString, V> {
  using base_t = QMap<QString, V>;

 public:
  using iterator = typename base_t::iterator;
  using const_iterator = typename base_t::const_iterator;

  V& operator[](const pref_key_t& key) { return base_t::operator[](key); }
  const V operator[](const QString& key) const { return base_t::operator[](key); }

  iterator insert(const pref_key_t& key, const V& value) { return base_t::insert(key, value); }
  int remove(const pref_key_t& key) { return base_t::remove(key); }
  V take(const pref_key_t& key) { return base_t::take(key); }
  iterator find(const pref_key_t& key) { return base_t::find(key); }
  const_iterator find(const QString& key) const { return base_t::find(key); }
};
