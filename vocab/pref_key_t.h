#pragma once
#include <QString>

// A preference key. Reads of a preference take one, so a read names one of
// the constants of vocab/pref_keys.h and a misspelt key does not compile; a
// bare string does not convert to it. The key converts to the QString the
// store holds, so it indexes the preference maps as it is.
class pref_key_t {
 public:
  explicit pref_key_t(const QString& text) : text_(text) {}

  // A key known only at run time, such as one read back from the store.
  static pref_key_t fromStored(const QString& text) { return pref_key_t(text); }

  operator const QString&() const { return text_; }
  const QString& text() const { return text_; }

  friend bool operator==(const pref_key_t& a, const pref_key_t& b) { return a.text_ == b.text_; }
  friend bool operator!=(const pref_key_t& a, const pref_key_t& b) { return a.text_ != b.text_; }

 private:
  QString text_;
};
