/*
 * Moves values between the controls of the preference pages and KMO_Prefs by a table of rows, each
 * tying a control to a key and a kind. The kmo_bind builders make the rows, add() collects them,
 * and load() fills the controls in row order through loadRow. save() goes over the table twice,
 * because several controls may share one integer key and must end up in one value. Call rows act
 * on loading only. The two combo helpers at the end work without the table.
 */
#include "prefs/kmo_pref_binding.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QStandardItemModel>
#include <algorithm>

#include "vocab/kmo_prefs.h"

namespace {

// The item data role that holds an entry's flags in the combo's model.
constexpr int kFlagsRole = 255;
constexpr int kOffered = 33;  // selectable | enabled

KMO_PrefBinding row(KMO_BindKind kind, QWidget* control, const pref_key_t& key) {
  KMO_PrefBinding b;
  b.kind = kind;
  b.control = control;
  b.key = key;
  return b;
}

// std::clamp requires clampMin not to exceed clampMax, so a row must keep its limits in that
// order.
qint32 clampedBy(const KMO_PrefBinding& b, qint32 v) { return std::clamp(v, b.clampMin, b.clampMax); }

// A checkable group box is not a QAbstractButton and needs a cast of its own. Any other widget
// reads as unchecked.
bool checkedState(QWidget* w) {
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->isChecked();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->isChecked();
  return false;
}

void setCheckedState(QWidget* w, bool on) {
  if (auto* button = qobject_cast<QAbstractButton*>(w))
    button->setChecked(on);
  else if (auto* group = qobject_cast<QGroupBox*>(w))
    group->setChecked(on);
}

int intValue(QWidget* w) {
  if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->value();
  if (auto* slider = qobject_cast<QAbstractSlider*>(w)) return slider->value();
  return 0;
}

void setIntValue(QWidget* w, int v) {
  if (auto* spin = qobject_cast<QSpinBox*>(w))
    spin->setValue(v);
  else if (auto* slider = qobject_cast<QAbstractSlider*>(w))
    slider->setValue(v);
}

QString lineText(QWidget* w) {
  auto* edit = qobject_cast<QLineEdit*>(w);
  return edit ? edit->text() : QString();
}

void setLineText(QWidget* w, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
}

// A property that was never set reads as 0: a missing "index" means index 0, a missing "range"
// means that the box stands for no byte.
int indexProperty(const QWidget* w, const char* name) { return w->property(name).toInt(); }

// The byte an indexed byte spin box stands for: 1 low, 2 second; 0 none.
int byteRange(const QWidget* w) {
  const int range = indexProperty(w, "range");
  return range == 1 || range == 2 ? range : 0;
}

// The key an indexed byte box stands for: the row's pattern with its index.
pref_key_t indexedKey(const KMO_PrefBinding& b) {
  // The index replaces the place marker: a pattern "Key%1" on a control with index 3 gives "Key3".
  return pref_key_t::fromStored(b.key.text().arg(indexProperty(b.control, "index")));
}

void loadRow(const KMO_PrefBinding& b, const KMO_Prefs& prefs) {
  switch (b.kind) {
    case KMO_BindKind::Check:
      // Only positive values check the box; a stored -1 loads as unchecked.
      setCheckedState(b.control, prefs.ints.value(b.key, 0) > 0);
      break;
    case KMO_BindKind::ValueRadio: {
      const qint32 v = prefs.ints.value(b.key, 0);
      // A row's own test replaces the comparison, so one button can stand for several stored
      // values. Saving still writes `b.value`.
      setCheckedState(b.control, b.test ? b.test(v) : v == b.value);
      break;
    }
    case KMO_BindKind::BitCheck:
      // One common bit is enough: for a box of value 4, a stored 6 checks it and a stored 3 does
      // not.
      setCheckedState(b.control, (clampedBy(b, prefs.ints.value(b.key, 0)) & b.value) != 0);
      break;
    case KMO_BindKind::Combo:
      if (auto* combo = qobject_cast<QComboBox*>(b.control))
        combo->setCurrentIndex(clampedBy(b, prefs.ints.value(b.key, 0)));
      break;
    case KMO_BindKind::Spin:
      setIntValue(b.control, clampedBy(b, prefs.ints.value(b.key, 0)));
      break;
    case KMO_BindKind::DoubleSpin:
      if (auto* spin = qobject_cast<QDoubleSpinBox*>(b.control))
        spin->setValue(KMO_PrefBindingTable::floatValue(prefs, b.key));
      break;
    case KMO_BindKind::LineEdit:
      setLineText(b.control, prefs.strings.value(b.key));
      break;
    case KMO_BindKind::PathEdit:
      setLineText(b.control, QDir::toNativeSeparators(prefs.strings.value(b.key)));
      break;
    case KMO_BindKind::IndexedBit: {
      const int bitNo = indexProperty(b.control, "index");
      const qint32 v = clampedBy(b, prefs.ints.value(b.key, 0));
      // Limited to bits 0 to 30, which keeps the sign bit out, and tested before the shift is
      // made. A value of 5 checks the boxes with index 0 and 2.
      setCheckedState(b.control, bitNo >= 0 && bitNo < 31 && (v >> bitNo) & 1);
      break;
    }
    case KMO_BindKind::IndexedByte: {
      const int range = byteRange(b.control);
      const qint32 stored = prefs.ints.value(indexedKey(b), 0);
      // With nothing positive stored, the control keeps the value it already shows instead of
      // being set to 0.
      if (range == 0 || stored <= 0) break;
      const qint32 v = clampedBy(b, stored);
      // A stored 2565 (0x0A05) puts 5 into the low box and 10 into the second one.
      setIntValue(b.control, range == 1 ? (v & 0xff) : ((v >> 8) & 0xff));
      break;
    }
    case KMO_BindKind::Call:
      if (b.call) b.call();
      break;
  }
}

}  // namespace

// Decides whether a control may emit its signals while load() sets it. Spin boxes, sliders, line
// edits and indexed bytes may; checks, radios, bits and combos stay silent unless their row
// carries LiveOnLoad.
bool KMO_PrefBinding::isLiveOnLoad() const {
  if (flags & LiveOnLoad) return true;
  switch (kind) {
    case KMO_BindKind::Spin:
    case KMO_BindKind::DoubleSpin:
    case KMO_BindKind::LineEdit:
    case KMO_BindKind::PathEdit:
    case KMO_BindKind::IndexedByte:
      return true;
    default:
      return false;
  }
}

namespace kmo_bind {
KMO_PrefBinding check(QWidget* box, const pref_key_t& key) {
  return row(KMO_BindKind::Check, box, key);
}
KMO_PrefBinding valueRadio(QWidget* button, const pref_key_t& key, qint32 value,
                           std::function<bool(qint32)> test) {
  KMO_PrefBinding b = row(KMO_BindKind::ValueRadio, button, key);
  b.value = value;
  b.test = std::move(test);
  return b;
}
KMO_PrefBinding bit(QWidget* box, const pref_key_t& key, qint32 bitValue) {
  KMO_PrefBinding b = row(KMO_BindKind::BitCheck, box, key);
  b.value = bitValue;
  return b;
}
KMO_PrefBinding combo(QComboBox* combo, const pref_key_t& key) {
  return row(KMO_BindKind::Combo, combo, key);
}
KMO_PrefBinding spin(QWidget* spinOrSlider, const pref_key_t& key) {
  return row(KMO_BindKind::Spin, spinOrSlider, key);
}
KMO_PrefBinding doubleSpin(QWidget* spin, const pref_key_t& key) {
  return row(KMO_BindKind::DoubleSpin, spin, key);
}
KMO_PrefBinding text(QWidget* edit, const pref_key_t& key) {
  return row(KMO_BindKind::LineEdit, edit, key);
}
KMO_PrefBinding path(QWidget* edit, const pref_key_t& key) {
  return row(KMO_BindKind::PathEdit, edit, key);
}
KMO_PrefBinding indexedBit(QWidget* box, const pref_key_t& key) {
  return row(KMO_BindKind::IndexedBit, box, key);
}
// Takes a pattern, not a finished key. The control's "index" and "range" are read at each load and
// save, so they may be set after the row is built.
KMO_PrefBinding indexedByte(QWidget* spin, const QString& keyPattern) {
  return row(KMO_BindKind::IndexedByte, spin, pref_key_t(keyPattern));
}
KMO_PrefBinding call(std::function<void()> f) {
  KMO_PrefBinding b;
  b.kind = KMO_BindKind::Call;
  b.call = std::move(f);
  return b;
}
}  // namespace kmo_bind

// Rows are appended, and their order is the order of loading, so a row may depend on controls
// filled by earlier ones.
void KMO_PrefBindingTable::add(const QVector<KMO_PrefBinding>& rows) { rows_ += rows; }

qint32 KMO_PrefBindingTable::clampedInt(const KMO_Prefs& prefs, const QString& key) {
  // A missing key gives 0, -5 gives 0 and 1000000 gives 999999.
  return std::clamp(prefs.ints.value(key, 0), 0, 999999);
}

float KMO_PrefBindingTable::floatValue(const KMO_Prefs& prefs, const QString& key) {
  // A missing key reads as 1.0, unlike the integers here, which fall back to 0.
  return prefs.floats.value(key, 1.0f);
}

void KMO_PrefBindingTable::load(const KMO_Prefs& prefs) const {
  for (const KMO_PrefBinding& b : rows_) {
    if (b.kind != KMO_BindKind::Call && !b.control) continue;
    // Asked when the row's turn comes, so the condition can look at controls that earlier rows
    // have just set.
    if (b.loadWhen && !b.loadWhen()) continue;
    const bool block = b.control && !b.isLiveOnLoad();
    const bool wasBlocked = block ? b.control->blockSignals(true) : false;
    loadRow(b, prefs);
    // Puts back the earlier state instead of simply unblocking, so a block set by someone else
    // survives the load.
    if (block) b.control->blockSignals(wasBlocked);
  }
}

void KMO_PrefBindingTable::save(KMO_Prefs& prefs) const {
  // Bit groups and indexed controls are summed per key over the whole table
  // and written at the place of the key's first row.
  QMap<QString, qint32> bitSums, indexedBits, indexedBytes;
  for (const KMO_PrefBinding& b : rows_) {
    if (!b.control || (b.writeWhen && !b.writeWhen())) continue;
    if (b.kind == KMO_BindKind::BitCheck) {
      qint32& sum = bitSums[b.key];
      // Values are added: boxes worth 1, 2 and 4 with the first and last checked give 5. Each bit
      // must occur in one row per key, or it would be counted twice.
      if (checkedState(b.control)) sum += b.value;
    } else if (b.kind == KMO_BindKind::IndexedBit) {
      qint32& bits = indexedBits[b.key];
      const int bitNo = indexProperty(b.control, "index");
      if (checkedState(b.control) && bitNo >= 0 && bitNo < 31) bits |= qint32(1) << bitNo;
    } else if (b.kind == KMO_BindKind::IndexedByte) {
      const int range = byteRange(b.control);
      if (range == 0) continue;
      // Eight bits are kept, so that a larger number cannot spill into the neighbouring byte; 300
      // would become 44.
      const qint32 byte = intValue(b.control) & 0xff;
      indexedBytes[indexedKey(b)] |= range == 1 ? byte : byte << 8;
    }
  }

  QStringList written;
  // The first row of a group writes the finished total and later rows of that key are passed over.
  // The list of written keys is shared by bit checks, indexed bits and indexed bytes, so one key
  // must not be used by two of these kinds.
  const auto writeOnce = [&](const pref_key_t& key, qint32 value) {
    if (written.contains(key)) return;
    written << key;
    prefs.setInt(key, value);
  };
  for (const KMO_PrefBinding& b : rows_) {
    // The condition is asked a second time here. It must answer as in the first pass, or a group
    // could be written without this row's share.
    if (!b.control || (b.writeWhen && !b.writeWhen())) continue;
    switch (b.kind) {
      case KMO_BindKind::Check:
        prefs.setInt(b.key, checkedState(b.control) ? 1 : 0);
        break;
      case KMO_BindKind::ValueRadio:
        // An unchecked radio writes nothing, as it would overwrite the value of the checked one.
        // If none of a group is checked, the stored value stays.
        if (checkedState(b.control)) prefs.setInt(b.key, b.value);
        break;
      case KMO_BindKind::BitCheck:
        writeOnce(b.key, bitSums.value(b.key));
        break;
      case KMO_BindKind::Combo:
        if (auto* combo = qobject_cast<QComboBox*>(b.control)) prefs.setInt(b.key, combo->currentIndex());
        break;
      case KMO_BindKind::Spin:
        prefs.setInt(b.key, intValue(b.control));
        break;
      case KMO_BindKind::DoubleSpin:
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(b.control)) prefs.setFloat(b.key, static_cast<float>(spin->value()));
        break;
      case KMO_BindKind::LineEdit:
        prefs.strings[b.key] = lineText(b.control);
        break;
      case KMO_BindKind::PathEdit:
        // Reverses the conversion made on loading, so paths are stored with forward slashes: on
        // Windows, C:\Photos is kept as C:/Photos.
        prefs.strings[b.key] = QDir::fromNativeSeparators(lineText(b.control));
        break;
      case KMO_BindKind::IndexedBit:
        writeOnce(b.key, indexedBits.value(b.key));
        break;
      case KMO_BindKind::IndexedByte:
        if (byteRange(b.control)) writeOnce(indexedKey(b), indexedBytes.value(indexedKey(b)));
        break;
      case KMO_BindKind::Call:
        break;
    }
  }
}

QVector<pref_key_t> KMO_PrefBindingTable::keptOnReset() const {
  QVector<pref_key_t> keys;
  for (const KMO_PrefBinding& b : rows_)
    if ((b.flags & KMO_PrefBinding::KeptOnReset) && !b.key.text().isEmpty() && !keys.contains(b.key))
      keys << b.key;
  return keys;
}

void kmo_combo_offer(QComboBox* combo, int index, bool offered) {
  // Flags of 0 make the entry unselectable but leave it in the list. The other entries keep their
  // indexes, which matter because Combo rows store the index.
  combo->setItemData(index, offered ? kOffered : 0, kFlagsRole);
}

bool kmo_combo_offered(const QComboBox* combo, int index) {
  const QVariant v = combo->itemData(index, kFlagsRole);
  // An entry that was never marked has no data in this role and counts as offered.
  return !v.isValid() || v.toInt() != 0;
}
