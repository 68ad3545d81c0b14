#pragma once
// The binding of preference keys to dialog controls. Every control of the
// preferences dialog is one row of a table: the key and its map, the
// control, the kind of binding, the clamp and a few flags. The table loads
// the controls from a preferences copy, writes them back and names the keys
// that Restore Defaults keeps, all by the same rules for every page.
//
// Load order is table order: a page appends its rows in the order the
// controls must be loaded, with `call` rows (its enablers) placed after the
// keys they read.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "vocab/pref_key_t.h"

class KMO_Prefs;
class QComboBox;
class QWidget;

// How a control shows its key. The map follows from the kind: (i) integer,
// (f) float, (s) string.
enum class KMO_BindKind {
  // (i) QAbstractButton (check box, radio button) or checkable QGroupBox:
  // checked when the stored value is above 0 (not clamped); saves 1 or 0.
  Check,
  // (i) radio button: checked when `test` holds for the stored value (equal
  // to `value` when no test is given); `value` is written only when checked.
  ValueRadio,
  // (i) check box standing for bit value `value` of the clamped key; the key
  // is saved as the sum of the bit values of its checked boxes.
  BitCheck,
  // (i) QComboBox: current index = clamped value (an index past the end
  // selects nothing); saves the current index, -1 when nothing is selected.
  Combo,
  // (i) QSpinBox or QAbstractSlider: value = clamped value, then bounded by
  // the control's own range; saves the value.
  Spin,
  // (f) QDoubleSpinBox: the stored float, 1.0 when missing; saves the value
  // narrowed to float, into existing keys only.
  DoubleSpin,
  // (s) QLineEdit: the stored text; saves the text, creating the key.
  LineEdit,
  // (s) QLineEdit holding a path: shown with native separators, saved with
  // "/" separators.
  PathEdit,
  // (i) check box whose dynamic property "index" names a bit number of the
  // key; the key is saved as the OR of the bits of its checked boxes.
  IndexedBit,
  // (i) spin box whose property "index" fills "%1" of the key (a pattern)
  // and whose property "range" names the byte: 1 the low byte, 2 the second
  // byte. Loaded only when "range" is 1 or 2 and the stored value is
  // positive; saved per key as the OR of its boxes' bytes.
  IndexedByte,
  // No control: runs `call` at this place of the loading sequence.
  Call,
};

struct KMO_PrefBinding {
  enum Flag : unsigned {
    // Keep the control's signals connected while it is loaded, so that the
    // slots connected to it run. Spin boxes, sliders, double spin boxes, line
    // edits and indexed byte spin boxes are live without this flag.
    LiveOnLoad = 1u << 0,
    // Restore Defaults keeps the copy's value of this key.
    KeptOnReset = 1u << 1,
  };

  KMO_BindKind kind = KMO_BindKind::Call;
  pref_key_t key{QString()};  // for IndexedByte a pattern with "%1"; empty for Call
  QWidget* control = nullptr;
  qint32 value = 0;  // BitCheck: the bit value; ValueRadio: the written value
  std::function<bool(qint32)> test;  // ValueRadio: when the button is checked
  // Integer kinds that clamp (BitCheck, Combo, Spin, IndexedBit,
  // IndexedByte) see the stored value bounded to this range first.
  qint32 clampMin = 0;
  qint32 clampMax = 999999;
  unsigned flags = 0;
  // Written only when this holds (always when empty).
  std::function<bool()> writeWhen;
  // Loaded only when this holds (always when empty); otherwise the control
  // keeps what it shows.
  std::function<bool()> loadWhen;
  // Call rows: the function to run.
  std::function<void()> call;

  // Builders for table rows, in the style rows({kmo_bind::combo(...).kept(), ...}).
  KMO_PrefBinding& live() {
    flags |= LiveOnLoad;
    return *this;
  }
  KMO_PrefBinding& kept() {
    flags |= KeptOnReset;
    return *this;
  }
  KMO_PrefBinding& onlyWhen(std::function<bool()> condition) {
    writeWhen = std::move(condition);
    return *this;
  }
  KMO_PrefBinding& loadOnlyWhen(std::function<bool()> condition) {
    loadWhen = std::move(condition);
    return *this;
  }
  KMO_PrefBinding& clamp(qint32 lo, qint32 hi) {
    clampMin = lo;
    clampMax = hi;
    return *this;
  }

  bool isLiveOnLoad() const;
};

namespace kmo_bind {
KMO_PrefBinding check(QWidget* box, const pref_key_t& key);
KMO_PrefBinding valueRadio(QWidget* button, const pref_key_t& key, qint32 value,
                           std::function<bool(qint32)> test = {});
KMO_PrefBinding bit(QWidget* box, const pref_key_t& key, qint32 bitValue);
KMO_PrefBinding combo(QComboBox* combo, const pref_key_t& key);
KMO_PrefBinding spin(QWidget* spinOrSlider, const pref_key_t& key);
KMO_PrefBinding doubleSpin(QWidget* spin, const pref_key_t& key);
KMO_PrefBinding text(QWidget* edit, const pref_key_t& key);
KMO_PrefBinding path(QWidget* edit, const pref_key_t& key);
KMO_PrefBinding indexedBit(QWidget* box, const pref_key_t& key);
KMO_PrefBinding indexedByte(QWidget* spin, const QString& keyPattern);
KMO_PrefBinding call(std::function<void()> f);
}  // namespace kmo_bind

class KMO_PrefBindingTable {
 public:
  // Appends rows at the end of the loading sequence.
  void add(const QVector<KMO_PrefBinding>& rows);
  const QVector<KMO_PrefBinding>& rows() const { return rows_; }

  // Preferences to controls, in table order.
  void load(const KMO_Prefs& prefs) const;
  // Controls to preferences, in table order; integers and floats go only
  // into keys the copy already has, strings are always stored.
  void save(KMO_Prefs& prefs) const;
  // The keys of the rows flagged KeptOnReset, in table order.
  QVector<pref_key_t> keptOnReset() const;

  // The reading rules shared with the pages: an integer (0 when missing)
  // clamped to 0..999999; a float (1.0 when missing); a text.
  static qint32 clampedInt(const KMO_Prefs& prefs, const QString& key);
  static float floatValue(const KMO_Prefs& prefs, const QString& key);

 private:
  QVector<KMO_PrefBinding> rows_;
};

// Combo entries are withheld, not removed: item data role 255 holds 0 for a
// withheld entry and 33 (selectable, enabled) for an offered one.
void kmo_combo_offer(QComboBox* combo, int index, bool offered);
bool kmo_combo_offered(const QComboBox* combo, int index);
