#include "vocab/pref_keys.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "vocab/kmo_prefs.h"
#include "vocab/known_pref_keys.h"

namespace {

// A read takes a key: a bare string does not stand for one, a key stands for
// the stored string.
static_assert(!std::is_convertible_v<const char*, pref_key_t>);
static_assert(!std::is_convertible_v<QString, pref_key_t>);
static_assert(std::is_convertible_v<pref_key_t, const QString&>);

// Whether Op<Key> is a well-formed expression.
template <template <typename> class Op, typename Key, typename = void>
struct compiles : std::false_type {};
template <template <typename> class Op, typename Key>
struct compiles<Op, Key, std::void_t<Op<Key>>> : std::true_type {};

template <typename K>
using set_int = decltype(std::declval<KMO_Prefs&>().setInt(std::declval<K>(), 1));
template <typename K>
using set_float = decltype(std::declval<KMO_Prefs&>().setFloat(std::declval<K>(), 1.0f));
template <typename K>
using int_subscript_write = decltype(std::declval<KMO_Prefs&>().ints[std::declval<K>()] = 1);
template <typename K>
using float_subscript_write = decltype(std::declval<KMO_Prefs&>().floats[std::declval<K>()] = 1.0f);
template <typename K>
using text_subscript_write = decltype(std::declval<KMO_Prefs&>().strings[std::declval<K>()] = QString());
template <typename K>
using text_insert = decltype(std::declval<KMO_Prefs&>().strings.insert(std::declval<K>(), QString()));
template <typename K>
using int_remove = decltype(std::declval<KMO_Prefs&>().ints.remove(std::declval<K>()));
template <typename K>
using int_find_write = decltype(*std::declval<KMO_Prefs&>().ints.find(std::declval<K>()) = 1);
template <typename K>
using int_subscript_read = decltype(qint32(std::declval<KMO_Prefs&>().ints[std::declval<K>()]));

// A write takes a key as well: setInt, setFloat and every writing member of
// the maps refuse a bare string, while a read by one still works.
static_assert(compiles<set_int, const pref_key_t&>::value && !compiles<set_int, const char*>::value &&
              !compiles<set_int, QString>::value);
static_assert(compiles<set_float, const pref_key_t&>::value && !compiles<set_float, const char*>::value &&
              !compiles<set_float, QString>::value);
static_assert(compiles<int_subscript_write, const pref_key_t&>::value &&
              !compiles<int_subscript_write, const char*>::value &&
              !compiles<int_subscript_write, QString>::value);
static_assert(compiles<float_subscript_write, const pref_key_t&>::value &&
              !compiles<float_subscript_write, QString>::value);
static_assert(compiles<text_subscript_write, const pref_key_t&>::value &&
              !compiles<text_subscript_write, const char*>::value &&
              !compiles<text_subscript_write, QString>::value);
static_assert(compiles<text_insert, const pref_key_t&>::value && !compiles<text_insert, const char*>::value &&
              !compiles<text_insert, QString>::value);
static_assert(compiles<int_remove, const pref_key_t&>::value && !compiles<int_remove, QString>::value);
static_assert(compiles<int_find_write, const pref_key_t&>::value &&
              !compiles<int_find_write, QString>::value);
static_assert(compiles<int_subscript_read, QString>::value &&
              compiles<int_subscript_read, const char*>::value);

// The constants are the stored keys letter for letter, the odd ones too, and
// each one names a key of the built-in defaults.
TEST(PrefKeys, ConstantsAreTheStoredKeys) {
  const KMO_Prefs prefs;
  struct Case {
    const QString& constant;
    const char* key;
    bool integer;
  };
  const Case cases[] = {
      {pref_key::Tab_RecoverJPEGXMPFileDate, "\tRecoverJPEGXMPFileDate", true},
      {pref_key::analyzeRGBFileContent, "analyzeRGBFileContent", true},
      {pref_key::FilmstripActiveItemBorder, "FilmstripActiveItemBorder", true},
      {pref_key::FocusPeakOpacity, "FocusPeakOpacity", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.constant, QString::fromLatin1(c.key));
    EXPECT_TRUE(c.integer ? prefs.ints.contains(c.constant) : prefs.floats.contains(c.constant));
  }
  EXPECT_EQ(pref_key::XmpCustomLabel0, pref_key::XmpCustomLabel0);
  EXPECT_TRUE(prefs.strings.contains(pref_key::XmpCustomLabel0));
}

// A pattern with its number is the numbered key the defaults hold.
TEST(PrefKeys, PatternsMakeTheNumberedKeys) {
  const KMO_Prefs prefs;
  for (int n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(prefs.strings.contains(pref_key::pattern::XmpCustomLabel.arg(n)));
  }
  EXPECT_EQ(pref_key::pattern::OverlayGridCustom.arg(5), pref_key::OverlayGridCustom5);
  EXPECT_TRUE(prefs.ints.contains(pref_key::pattern::OverlayGridCustom.arg(4)));
}

// A numbered family answers its constants, and the pattern's key for a
// number it does not hold.
TEST(PrefKeys, NumberedFamiliesAnswerTheirConstants) {
  EXPECT_EQ(pref_key::numbered::XmpCustomLabel(0), pref_key::XmpCustomLabel0);
  EXPECT_EQ(pref_key::numbered::XmpCustomLabel(5), pref_key::XmpCustomLabel5);
  EXPECT_EQ(pref_key::numbered::ExternalProgBatchSupport(10), pref_key::ExternalProgBatchSupport10);
  EXPECT_EQ(pref_key::numbered::UELevel(1600), pref_key::UELevel1600);
  EXPECT_EQ(pref_key::numbered::OverlayGridCustom(4), pref_key::OverlayGridCustom4);
  EXPECT_EQ(pref_key::numbered::XmpCustomLabel(6).text(), QStringLiteral("XmpCustomLabel6"));
  EXPECT_EQ(pref_key::numbered::UELevel(400).text(), QStringLiteral("UELevel400"));
}

// Text from outside names a key only when the program knows it: the keys of
// the defaults (a leading tab included) and the external-program slots.
TEST(PrefKeys, KnownKeysAreTheDefaultsAndTheProgramSlots) {
  const struct {
    const char* text;
    bool known;
  } cases[] = {
      {"WheelDelta", true},
      {"FocusPeakOpacity", true},
      {"XmpCustomLabel3", true},
      {"StartupFolder", true},
      {"\tRecoverJPEGXMPFileDate", true},
      {"RecoverJPEGXMPFileDate", false},
      {"ExternalProg10", true},
      {"ExternalProgCustomLabelString1", true},
      {"ExternalProg11", false},
      {"wheeldelta", false},
      {"", false},
      {"NoSuchPreference", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<pref_key_t> key = known_pref_key(QString::fromLatin1(c.text));
    ASSERT_EQ(key.has_value(), c.known);
    if (key) EXPECT_EQ(key->text(), QString::fromLatin1(c.text));
  }
}

}  // namespace
