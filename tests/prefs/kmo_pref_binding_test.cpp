/*
 * Checks how a binding table moves preference values into Qt widgets and back, and what becomes of
 * values that are missing, out of range or bound to an unsuitable widget. Compile-time assertions
 * come first and settle which key types a row accepts. Most run-time tests build a Page, seed a
 * KMO_Prefs with prefsWith, load the table, look at the widgets, change some and save into the
 * same KMO_Prefs. The stored maps then show what was written or left alone. The last tests cover
 * rows without a widget and combo entries that are withheld.
 */
#include "prefs/kmo_pref_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

#include <type_traits>

namespace {

// Whether Op<Key> is a well-formed expression.
template <template <typename> class Op, typename Key, typename = void>
struct compiles : std::false_type {};
// Chosen when Op<Key> can be formed; otherwise void_t makes substitution fail quietly and the
// false primary template remains. A rejected key type is thus a value to assert on, not a build
// error.
template <template <typename> class Op, typename Key>
struct compiles<Op, Key, std::void_t<Op<Key>>> : std::true_type {};

// decltype does not evaluate its operand, so no row is made and the null control is never used.
// Only overload resolution on the key type matters.
template <typename K>
using check_row = decltype(kmo_bind::check(nullptr, std::declval<K>()));
template <typename K>
using spin_row = decltype(kmo_bind::spin(nullptr, std::declval<K>()));
template <typename K>
using text_row = decltype(kmo_bind::text(nullptr, std::declval<K>()));

// A row writes its key back, so it is bound to a key, never to a bare string.
static_assert(compiles<check_row, const pref_key_t&>::value && !compiles<check_row, const char*>::value &&
              !compiles<check_row, QString>::value);
// Between them these two lines try both string forms, QString on spin and const char* on text.
static_assert(compiles<spin_row, const pref_key_t&>::value && !compiles<spin_row, QString>::value);
static_assert(compiles<text_row, const pref_key_t&>::value && !compiles<text_row, const char*>::value);

// A page of one control per binding kind, bound to keys of the default table.
struct Page {
  // Must stay the first member: the initialisers below take its address as parent. It owns the
  // controls, so the raw pointers are never deleted here. Being destroyed last, it also outlives
  // the table whose rows point at those controls.
  QWidget page;
  QCheckBox* check = new QCheckBox(&page);
  QGroupBox* group = new QGroupBox(&page);
  // Radio buttons with the same parent exclude each other by default, so checking radioOne later
  // unchecks radioLow without further code.
  QRadioButton* radioLow = new QRadioButton(&page);
  QRadioButton* radioOne = new QRadioButton(&page);
  QCheckBox* bit1 = new QCheckBox(&page);
  QCheckBox* bit4 = new QCheckBox(&page);
  QComboBox* combo = new QComboBox(&page);
  QSpinBox* spin = new QSpinBox(&page);
  QSlider* slider = new QSlider(&page);
  QDoubleSpinBox* dspin = new QDoubleSpinBox(&page);
  QLineEdit* text = new QLineEdit(&page);
  QLineEdit* path = new QLineEdit(&page);
  QCheckBox* ibit0 = new QCheckBox(&page);
  QCheckBox* ibit3 = new QCheckBox(&page);
  QSpinBox* byteLow = new QSpinBox(&page);
  QSpinBox* byteHigh = new QSpinBox(&page);
  QSpinBox* byteNone = new QSpinBox(&page);
  // Filled by the table's call row, which lets a test count how often that row ran.
  QStringList calls;
  KMO_PrefBindingTable table;

  Page() {
    // Making a group box checkable also checks it, so the group starts on and a load that should
    // turn it off has a visible effect.
    group->setCheckable(true);
    combo->addItems({"a", "b", "c"});
    // A spin box stops at 99 by default, which would cut the 150 and 500 used below. The slider
    // starts at 1 so that a loaded 0 has to be bounded.
    spin->setRange(0, 2000);
    slider->setRange(1, 25);
    dspin->setRange(0.0, 5.0);
    // For an indexed bit the property is the bit number: 0 stands for the value 1 and 3 for the
    // value 8.
    ibit0->setProperty("index", 0);
    ibit3->setProperty("index", 3);
    for (QSpinBox* s : {byteLow, byteHigh, byteNone}) {
      s->setRange(0, 255);
      // For an indexed byte the index completes the key pattern, so all three boxes share
      // OverlayGridCustom4. The range property then picks the part: 1 is the low byte, 2 the next
      // one up, and 3 adds nothing on saving.
      s->setProperty("index", 4);
    }
    byteLow->setProperty("range", 1);
    byteHigh->setProperty("range", 2);
    byteNone->setProperty("range", 3);
    // Several rows share a key on purpose: the two radios, the two bit boxes, the two indexed bits
    // and the three byte boxes. Their saves must combine into one value and not overwrite each
    // other. The last row captures this, so a Page has to stay where it was built.
    table.add({kmo_bind::check(check, pref_key::SimpleFoldersHandling),
               kmo_bind::check(group, pref_key::ColorManagement),
               kmo_bind::valueRadio(radioLow, pref_key::AEMode, 0, [](qint32 v) { return v < 1; }),
               kmo_bind::valueRadio(radioOne, pref_key::AEMode, 1),
               kmo_bind::bit(bit1, pref_key::OverlayGridBitMask, 1),
               kmo_bind::bit(bit4, pref_key::OverlayGridBitMask, 4),
               kmo_bind::combo(combo, pref_key::BottomBarFont), kmo_bind::spin(spin, pref_key::WheelDelta),
               kmo_bind::spin(slider, pref_key::FilmstripSelectedItemContrast),
               kmo_bind::doubleSpin(dspin, pref_key::FocusPeakOpacity),
               kmo_bind::text(text, pref_key::XmpCustomLabel1), kmo_bind::path(path, pref_key::StartupFolder),
               kmo_bind::indexedBit(ibit0, pref_key::UseAVX2), kmo_bind::indexedBit(ibit3, pref_key::UseAVX2),
               kmo_bind::indexedByte(byteLow, "OverlayGridCustom%1"),
               kmo_bind::indexedByte(byteHigh, "OverlayGridCustom%1"),
               kmo_bind::indexedByte(byteNone, "OverlayGridCustom%1"),
               kmo_bind::call([this] { calls << "enabler"; })});
  }
};

// Keys not listed keep what a fresh KMO_Prefs holds. A test that needs a key to be missing must
// therefore clear or remove it itself.
KMO_Prefs prefsWith(std::initializer_list<std::pair<const char*, qint32>> ints) {
  KMO_Prefs p;
  for (const auto& [key, value] : ints) p.ints[pref_key_t(key)] = value;
  return p;
}

// The values 5 and -3 tell a test for positive from a test for nonzero, which would check the
// group too. Saving does not preserve the 5; it becomes 1.
TEST(PrefBinding, CheckBoxesAndGroupsTestTheRawValueAndSaveOneOrZero) {
  Page page;
  KMO_Prefs p = prefsWith({{"SimpleFoldersHandling", 5}, {"ColorManagement", -3}});
  page.table.load(p);
  EXPECT_TRUE(page.check->isChecked());
  EXPECT_FALSE(page.group->isChecked());
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::SimpleFoldersHandling], 1);
  EXPECT_EQ(p.ints[pref_key::ColorManagement], 0);
}

// For -4 the predicate v < 1 selects radioLow, though its own value is 0. Once radioOne is
// checked, radioLow's row must write nothing, or the result would depend on the order of the rows.
TEST(PrefBinding, ValueRadiosCompareAndWriteOnlyWhenChecked) {
  Page page;
  KMO_Prefs p = prefsWith({{"AEMode", -4}});
  page.table.load(p);
  EXPECT_TRUE(page.radioLow->isChecked());
  EXPECT_FALSE(page.radioOne->isChecked());
  page.radioOne->setChecked(true);
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::AEMode], 1);
}

// 5 is 1 + 4, so both boxes are checked. All bits of -1 are set, so without the clamp to 0 it
// would check both as well. The save replaces the stored -1 with 4 and does not merge into it.
TEST(PrefBinding, BitBoxesReadTheClampedValueAndSaveTheSumOfCheckedBits) {
  Page page;
  KMO_Prefs p = prefsWith({{"OverlayGridBitMask", 5}});
  page.table.load(p);
  EXPECT_TRUE(page.bit1->isChecked());
  EXPECT_TRUE(page.bit4->isChecked());
  p.ints[pref_key::OverlayGridBitMask] = -1;  // reads as 0
  page.table.load(p);
  EXPECT_FALSE(page.bit1->isChecked());
  page.bit4->setChecked(true);
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::OverlayGridBitMask], 4);
}

// The shared integer reading: 0 when missing, clamped to 0..999999.
TEST(PrefBinding, IntegersReadClampedToSixDigits) {
  // The cases sit on both edges and just past the upper one: 999999 passes unchanged, while
  // 1000000 is the first value cut.
  const struct {
    int stored;
    qint32 read;
  } cases[] = {{-5, 0}, {0, 0}, {999999, 999999}, {1000000, 999999}, {2147483647, 999999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(KMO_PrefBindingTable::clampedInt(prefsWith({{"ColorManagement", c.stored}}), pref_key::ColorManagement), c.read);
  }
  KMO_Prefs missing;
  // Cleared because a fresh KMO_Prefs may already hold a default for the key, which would hide the
  // missing case.
  missing.ints.clear();
  EXPECT_EQ(KMO_PrefBindingTable::clampedInt(missing, pref_key::ColorManagement), 0);
}

// With three items the last index is 2, so a stored 3 selects nothing and the combo reports -1.
// That -1 is what gets saved, and a later load would clamp it to 0 and show the first item.
TEST(PrefBinding, CombosClampNegativeToTheFirstItemAndSaveMinusOnePastTheEnd) {
  Page page;
  KMO_Prefs p = prefsWith({{"BottomBarFont", -2}});
  page.table.load(p);
  EXPECT_EQ(page.combo->currentIndex(), 0);
  p.ints[pref_key::BottomBarFont] = 3;
  page.table.load(p);
  EXPECT_EQ(page.combo->currentIndex(), -1);
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::BottomBarFont], -1);
}

TEST(PrefBinding, SpinBoxesAndSlidersClampThenTakeTheControlsRange) {
  Page page;
  KMO_Prefs p = prefsWith({{"WheelDelta", 2000000}, {"FilmstripSelectedItemContrast", -7}});
  // Widened beyond six digits so that the reader's own limit shows: 2000000 arrives as 999999.
  // With the narrower range the control would hide that clamp.
  page.spin->setRange(0, 1000000);
  page.table.load(p);
  EXPECT_EQ(page.spin->value(), 999999);
  // Narrowing the range already pulls the value down to 2000. The load after it offers 999999
  // again and must end at the same bound, which is then what gets saved.
  page.spin->setRange(0, 2000);
  page.table.load(p);
  EXPECT_EQ(page.spin->value(), 2000);
  EXPECT_EQ(page.slider->value(), 1);  // 0 bounded by the slider's minimum
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::WheelDelta], 2000);
  EXPECT_EQ(p.ints[pref_key::FilmstripSelectedItemContrast], 1);
}

// A missing key shows as 1.0, but saving only updates a key that exists. The edited 2.5 is dropped
// at first and stored once the key is there, replacing 0.7.
TEST(PrefBinding, DoubleSpinShowsOneWhenMissingAndNeverCreatesTheKey) {
  Page page;
  KMO_Prefs p;
  p.floats.remove(pref_key::FocusPeakOpacity);
  page.table.load(p);
  EXPECT_DOUBLE_EQ(page.dspin->value(), 1.0);
  page.dspin->setValue(2.5);
  page.table.save(p);
  EXPECT_FALSE(p.floats.contains(pref_key::FocusPeakOpacity));
  p.floats[pref_key::FocusPeakOpacity] = 0.7f;
  page.table.save(p);
  EXPECT_FLOAT_EQ(p.floats[pref_key::FocusPeakOpacity], 2.5f);
}

// The stored form always uses forward slashes and only the edit shows native ones. Where the
// native separator is already a slash, both conversions leave the path unchanged.
TEST(PrefBinding, LineEditsStoreTextAndPathsSwapSeparators) {
  Page page;
  KMO_Prefs p;
  p.strings.remove(pref_key::XmpCustomLabel1);
  p.strings[pref_key::StartupFolder] = "/photos/2026";
  page.table.load(p);
  EXPECT_EQ(page.text->text(), "");
  EXPECT_EQ(page.path->text(), QDir::toNativeSeparators("/photos/2026"));
  page.text->setText("Keep");
  page.path->setText(QDir::toNativeSeparators("/photos/2027"));
  page.table.save(p);
  EXPECT_EQ(p.strings[pref_key::XmpCustomLabel1], "Keep");
  EXPECT_EQ(p.strings[pref_key::StartupFolder], "/photos/2027");
}

// 9 is bit 0 plus bit 3, so clearing the first box leaves 8. With no box checked the key must
// still be written as 0, or the old 8 would survive.
TEST(PrefBinding, IndexedBitsAreOrOfCheckedBoxesOrZero) {
  Page page;
  KMO_Prefs p = prefsWith({{"UseAVX2", 9}});
  page.table.load(p);
  EXPECT_TRUE(page.ibit0->isChecked());
  EXPECT_TRUE(page.ibit3->isChecked());
  page.ibit0->setChecked(false);
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::UseAVX2], 8);
  page.ibit3->setChecked(false);
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::UseAVX2], 0);
}

// 0x0B0C splits into 0x0C for the low box and 0x0B for the high one. On saving, 2 shifted up eight
// bits and 7 give 0x0207.
TEST(PrefBinding, IndexedBytesLoadOnlyPositiveValuesAndOrTheirBytes) {
  Page page;
  KMO_Prefs p = prefsWith({{"OverlayGridCustom4", 0x0B0C}});
  page.table.load(p);
  EXPECT_EQ(page.byteLow->value(), 0x0C);
  EXPECT_EQ(page.byteHigh->value(), 0x0B);
  p.ints[pref_key::OverlayGridCustom4] = 0;
  page.byteLow->setValue(7);
  page.table.load(p);
  EXPECT_EQ(page.byteLow->value(), 7);  // nothing loaded for a value of 0
  page.byteHigh->setValue(2);
  // 99 is 0x63, so it would turn the low byte into 0x67 if this box took part in the save.
  page.byteNone->setValue(99);
  page.table.save(p);
  EXPECT_EQ(p.ints[pref_key::OverlayGridCustom4], 0x0207);
}

// Each stored value differs from what its control shows at first, so an unblocked load would have
// to signal. Slots on the combo or check box do not run during a load; whatever depends on them
// needs a refresh of its own, such as a call row, which runs once per load.
TEST(PrefBinding, CombosAndChecksLoadBlockedWhileSpinsStayLive) {
  Page page;
  QSignalSpy comboSpy(page.combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
  QSignalSpy checkSpy(page.check, &QCheckBox::toggled);
  QSignalSpy spinSpy(page.spin, QOverload<int>::of(&QSpinBox::valueChanged));
  KMO_Prefs p = prefsWith({{"BottomBarFont", 2}, {"SimpleFoldersHandling", 1}, {"WheelDelta", 150}});
  page.table.load(p);
  EXPECT_EQ(comboSpy.count(), 0);
  EXPECT_EQ(checkSpy.count(), 0);
  EXPECT_EQ(spinSpy.count(), 1);
  EXPECT_EQ(page.calls, QStringList{"enabler"});
}

// The condition is asked at each save, not when the row is added: the same row first leaves 0 in
// place and then writes 1 after allowed changes. The kept mark only reports the key through
// keptOnReset and does not stop the save.
TEST(PrefBinding, WrittenOnlyWhenAndKeptOnResetRows) {
  QWidget w;
  auto* box = new QCheckBox(&w);
  bool allowed = false;
  KMO_PrefBindingTable table;
  table.add({kmo_bind::check(box, pref_key::DebugLog).onlyWhen([&] { return allowed; }).kept()});
  KMO_Prefs p = prefsWith({{"DebugLog", 0}});
  box->setChecked(true);
  table.save(p);
  EXPECT_EQ(p.ints[pref_key::DebugLog], 0);
  allowed = true;
  table.save(p);
  EXPECT_EQ(p.ints[pref_key::DebugLog], 1);
  EXPECT_EQ(table.keptOnReset(), QVector<pref_key_t>{pref_key::DebugLog});
}

// A key missing from the preferences reads as 0 for every integer kind;
// an indexed byte's box keeps what it shows. Each control starts opposite
// to what 0 gives, so that a load from anything else shows.
TEST(PrefBinding, AMissingKeyLoadsAsZero) {
  Page page;
  page.check->setChecked(true);
  page.group->setChecked(true);
  page.radioLow->setChecked(false);
  page.radioOne->setChecked(true);
  page.bit1->setChecked(true);
  page.bit4->setChecked(true);
  page.combo->setCurrentIndex(2);
  page.spin->setValue(500);
  page.ibit0->setChecked(true);
  page.byteLow->setValue(77);
  page.byteHigh->setValue(66);
  KMO_Prefs p;
  // Emptying the map, not storing zeros, is what makes the keys missing.
  p.ints.clear();
  page.table.load(p);
  EXPECT_FALSE(page.check->isChecked());
  EXPECT_FALSE(page.group->isChecked());
  EXPECT_TRUE(page.radioLow->isChecked());
  EXPECT_FALSE(page.radioOne->isChecked());
  EXPECT_FALSE(page.bit1->isChecked());
  EXPECT_FALSE(page.bit4->isChecked());
  EXPECT_EQ(page.combo->currentIndex(), 0);
  EXPECT_EQ(page.spin->value(), 0);
  EXPECT_FALSE(page.ibit0->isChecked());
  EXPECT_EQ(page.byteLow->value(), 77);
  EXPECT_EQ(page.byteHigh->value(), 66);
}

// A row bound to a control of another kind reads it as off and as 0, and
// leaves it as it is on loading.
TEST(PrefBinding, AControlOfAnotherKindSavesZeroAndLoadsNothing) {
  QWidget w;
  auto* edit = new QLineEdit(QStringLiteral("12"), &w);
  auto* box = new QCheckBox(&w);
  box->setChecked(true);
  KMO_PrefBindingTable table;
  table.add(
      {kmo_bind::check(edit, pref_key::SimpleFoldersHandling), kmo_bind::spin(box, pref_key::WheelDelta)});
  // Stored values are the opposite of what the widgets suggest, so a load that did reach them
  // would show.
  KMO_Prefs p = prefsWith({{"SimpleFoldersHandling", 1}, {"WheelDelta", 0}});
  table.load(p);
  EXPECT_EQ(edit->text(), "12");
  EXPECT_TRUE(box->isChecked());
  // Both keys are made nonzero again before saving, so the zeros found afterwards must come from
  // the save. This differs from a row with a null control, which leaves its key untouched.
  p.ints[pref_key::SimpleFoldersHandling] = 1;
  p.ints[pref_key::WheelDelta] = 7;
  table.save(p);
  EXPECT_EQ(p.ints[pref_key::SimpleFoldersHandling], 0);
  EXPECT_EQ(p.ints[pref_key::WheelDelta], 0);
}

// Combo rows store the index, so removing an entry would shift the ones after it and change what
// saved values mean. Withholding "b" keeps "c" at index 2.
TEST(PrefBinding, WithheldComboEntriesKeepTheirPlace) {
  QComboBox combo;
  combo.addItems({"a", "b", "c"});
  kmo_combo_offer(&combo, 1, false);
  EXPECT_EQ(combo.count(), 3);
  EXPECT_FALSE(kmo_combo_offered(&combo, 1));
  EXPECT_TRUE(kmo_combo_offered(&combo, 2));
  kmo_combo_offer(&combo, 1, true);
  EXPECT_TRUE(kmo_combo_offered(&combo, 1));
}

// A withheld entry is greyed out and cannot be picked in the list; offered
// again it is as enabled and selectable as any other entry, and no more.
TEST(PrefBinding, WithheldComboEntriesAreGreyedAndOfferedOnesPickable) {
  QComboBox combo;
  combo.addItems({"a", "b", "c"});
  // A combo box uses a QStandardItemModel unless given another model. The item checks below depend
  // on that, hence the assertion.
  auto* model = qobject_cast<QStandardItemModel*>(combo.model());
  ASSERT_NE(model, nullptr);
  // Entry 0 is never withheld and serves as the reference. The mask leaves out flags such as drag
  // and drop, and the editable flag, which standard items have by default, is expected to be gone
  // once an entry has been offered.
  const Qt::ItemFlags plain = model->item(0)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
  kmo_combo_offer(&combo, 1, false);
  EXPECT_FALSE(model->item(1)->isEnabled());
  EXPECT_FALSE(model->item(1)->isSelectable());
  kmo_combo_offer(&combo, 1, true);
  const Qt::ItemFlags offered = model->item(1)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
  EXPECT_EQ(offered, plain & ~Qt::ItemIsEditable);
  EXPECT_TRUE(model->item(1)->isEnabled());
  EXPECT_TRUE(model->item(1)->isSelectable());
  EXPECT_FALSE(model->item(1)->isEditable());
}

// Rows whose control was never made (a page part not built on this
// machine) are passed over: loading shows nothing and runs on to the next
// rows, saving leaves their keys as they were.
TEST(PrefBinding, RowsWithoutAControlAreSkipped) {
  // The real check box comes last, so both load and save have to get past each row without a
  // control before they reach it.
  QWidget w;
  auto* after = new QCheckBox(&w);
  QStringList calls;
  KMO_PrefBindingTable table;
  table.add(
      {kmo_bind::check(nullptr, pref_key::SimpleFoldersHandling),
       kmo_bind::bit(nullptr, pref_key::OverlayGridBitMask, 4), kmo_bind::spin(nullptr, pref_key::WheelDelta),
       kmo_bind::text(nullptr, pref_key::XmpCustomLabel1), kmo_bind::indexedBit(nullptr, pref_key::UseAVX2),
       kmo_bind::indexedByte(nullptr, "OverlayGridCustom%1"), kmo_bind::call([&] { calls << "enabler"; }),
       kmo_bind::check(after, pref_key::DebugLog)});
  // OverlayGridCustom0 is the key the pattern gives for index 0. Seeding it with 300 exposes a row
  // that takes a missing control for one with index 0 and writes there.
  KMO_Prefs p = prefsWith({{"SimpleFoldersHandling", 1}, {"OverlayGridBitMask", 5}, {"WheelDelta", 150},
                           {"UseAVX2", 9}, {"OverlayGridCustom0", 300}, {"DebugLog", 1}});
  p.strings[pref_key::XmpCustomLabel1] = QStringLiteral("kept");
  const KMO_Prefs before = p;
  table.load(p);
  EXPECT_EQ(calls, QStringList{"enabler"});
  EXPECT_TRUE(after->isChecked());
  after->setChecked(false);
  table.save(p);
  // Comparing whole maps with a copy that differs only in DebugLog also catches keys that a
  // skipped row might have created.
  KMO_Prefs wanted = before;
  wanted.ints[pref_key::DebugLog] = 0;
  EXPECT_EQ(p.ints, wanted.ints);
  EXPECT_EQ(p.strings, wanted.strings);
}

}  // namespace
