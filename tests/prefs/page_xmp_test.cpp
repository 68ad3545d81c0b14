// The XMP, Ratings & labels and Exposure, Contrast, WB pages: every key
// through the settings file, the reset values, and the rules that tie the
// controls together.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_image_display.h"
#include "prefs/pages/page_xmp.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace prefs_page_xmp_test {

namespace {

using IntValues = std::vector<std::pair<const char*, qint32>>;
using TextValues = std::vector<std::pair<const char*, const char*>>;

// This key begins with a tab character and stays out of the integer tables. throughSettingsFile
// takes its value as a separate argument, and the key comparison adds it by hand.
const QString recoverDateKey = pref_key::Tab_RecoverJPEGXMPFileDate;

// Answers every message box that opens while it lives with `answer` (a
// button, or Escape for -1) and counts them.
struct WarningAnswerer {
  // Read when a box is found, so a test can change it between two clicks. A button value must be
  // one the box really has, since QMessageBox::button() gives null for others.
  int answer = QMessageBox::Cancel;
  // Tests compare this with an exact number, which also catches a box that should not have opened.
  int shown = 0;
  QTimer timer;
  WarningAnswerer() {
    timer.setInterval(5);
    // The click that opens a box does not return until the box is answered, so the answer has to
    // come from a timer running in the box's own event loop. The lambda holds this object's
    // address; the connection ends with the timer, which is a member.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // A box can still be the active modal widget at the next tick, 5 ms later. The property mark
      // keeps it from being answered and counted twice.
      if (!box || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      ++shown;
      if (answer < 0)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    timer.start();
  }
};

// One dialog with its own preferences copy and an answerer for its message boxes. The dialog is
// declared first, so it is built before the answerer starts and outlives it.
struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  WarningAnswerer warnings;
  // Lays the given values over what the dialog's copy already holds, then loads the controls. Keys
  // not named keep their present value, which on a fresh dialog is the default and on a second
  // call is whatever was stored last.
  void open(const IntValues& ints) {
    for (const auto& [key, value] : ints) d.prefs.ints[pref_key_t(QString::fromLatin1(key))] = value;
    d.initControls();
  }
  // Runs the storing half of the dialog and reads one key from its copy, without touching the
  // settings file. The fallback -12345 tells a missing key from a stored 0. The copy is changed,
  // so a later open() starts from the stored values.
  qint32 storedAfterOk(const QString& key) {
    d.controls2data();
    return d.prefs.ints.value(key, -12345);
  }
  // A section counts as reachable when its list entry can be both used and selected; losing either
  // flag withholds it.
  bool reachable(int section) const {
    const Qt::ItemFlags f = d.sectionList->item(section)->flags();
    return (f & Qt::ItemIsEnabled) && (f & Qt::ItemIsSelectable);
  }
  // Uses isHidden() because the dialog is not shown in these tests: isVisible() would be false for
  // each control, while isHidden() still tells whether the control itself was hidden.
  bool jpegOptionsShown() const {
    return !d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGFallbackToSidecar->isHidden() &&
           !d.page<KMO_PrefsPageXmp>()->cbRecoverJPEGXMPFileDate->isHidden() &&
           !d.page<KMO_PrefsPageXmp>()->cbWriteXMPToRAWPlusJPEG->isHidden();
  }
  // Not the plain opposite of jpegOptionsShown(): with one option hidden and two shown, both
  // return false, so a half-applied rule fails either check.
  bool jpegOptionsHidden() const {
    return d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGFallbackToSidecar->isHidden() &&
           d.page<KMO_PrefsPageXmp>()->cbRecoverJPEGXMPFileDate->isHidden() &&
           d.page<KMO_PrefsPageXmp>()->cbWriteXMPToRAWPlusJPEG->isHidden();
  }
  // Demands the same state of all the edits, so one left behind fails. The size check keeps an
  // empty list from passing for either value. The name for "no label" has its own edit and is not
  // part of this list.
  bool customNamesEnabled(bool on) const {
    for (QLineEdit* edit : d.page<KMO_PrefsPageXmp>()->xmpCustomLabelEdits)
      if (edit->isEnabled() != on) return false;
    return d.page<KMO_PrefsPageXmp>()->xmpCustomLabelEdits.size() == 5;
  }
};

bool onXmpPages(const KMO_Prefs_Dialog& dialog, const QWidget* control) {
  for (int section = KMO_Prefs_Dialog::xmpSection; section <= KMO_Prefs_Dialog::xmpExposureSection; ++section)
    if (dialog.pages.at(section)->isAncestorOf(control)) return true;
  return false;
}

// A value other than the default for every key the rules let stand
// together; the second set holds the read-only switch, which clears the
// forced sidecar creation of the first.
const IntValues firstInts = {
    {"UseXMP", 0},
    {"XMPTIFFEnable", 1},
    {"XMPPNGEnable", 1},
    {"XMPHEICEnable", 1},
    {"DisplayXMPErrors", 0},
    {"CheckOtherXMPBeforeWrite", 0},
    {"DisableBatchXMPIfSameName", 0},
    {"ForceXMPCreate", 1},
    {"FixWrongXMPDates", 1},
    {"XMPNamingScheme", 3},
    {"XMPSource", 1},
    {"GPSDataSource", 2},
    {"WriteXMPToJPEGs", 1},
    {"WriteXMPToJPEGFallbackToSidecar", 1},
    {"WriteXMPToRAWPlusJPEG", 1},
    {"XmpLabelStyle", 3},
    {"ShowXMPRejectButton", 1},
    {"XmpUseCustomNoLabel", 1},
    {"WritePhotoshopUrgency", 1},
    {"XMPRatingLabelVisualFeedback", 3},
    {"UseAdobeXMPExposureWB", 0},
    {"AdobeProcessVersion", 4},
    {"AdobeXMPContrast", 0},
    {"AdobeExposureInverseBLE", 1},
    {"AdobeXMPWriteLinearCurve", 1},
    {"XMPProcessingDataSource", 2},
};
const IntValues secondInts = {{"XMPReadonly", 1}};
// Label 5 is empty on purpose of the check: an empty name must come back as a stored empty text,
// not as a missing key.
const TextValues firstTexts = {
    {"XmpCustomLabel0", "Unmarked"}, {"XmpCustomLabel1", "Keep"},  {"XmpCustomLabel2", "Maybe"},
    {"XmpCustomLabel3", "Print"},    {"XmpCustomLabel4", "Web"},   {"XmpCustomLabel5", ""},
};

// Carries values from the file through the controls and back, and returns what the file holds in
// the end, so that the caller does the comparing. An empty tabKeyValue leaves the tab key at its
// default.
KMO_Prefs throughSettingsFile(KMO_Prefs_Dialog& dialog, const IntValues& ints, const QString& tabKeyValue,
                              const TextValues& texts) {
  KMO_Prefs written;
  for (const auto& [key, value] : ints) {
    // An EXPECT rather than an ASSERT, since ASSERT cannot be used in a function that returns a
    // value. The check must come before the assignment, as operator[] would add an unknown key.
    EXPECT_TRUE(written.ints.contains(key)) << key;
    written.ints[pref_key_t(key)] = value;
  }
  if (!tabKeyValue.isEmpty()) written.ints[pref_key_t(recoverDateKey)] = tabKeyValue.toInt();
  for (const auto& [key, value] : texts) written.strings[pref_key_t(key)] = value;
  written.savePrefs();

  KMO_Prefs loaded;
  // Both loads name the same memory size, 16 * 1024 = 16384 MiB, so defaults computed from it
  // agree.
  loaded.loadPrefs_ex(16 * 1024);
  dialog.prefs = loaded;
  dialog.initControls();
  // The copy is replaced after the controls are loaded and before they are stored. Otherwise a
  // control that stores nothing would go unnoticed, because the loaded value would still be in the
  // copy.
  dialog.prefs = KMO_Prefs();
  dialog.controls2data();
  dialog.prefs.savePrefs();
  KMO_Prefs reread;
  reread.loadPrefs_ex(16 * 1024);
  return reread;
}

// The same dialog serves both passes, so the second also needs initControls() to replace the
// control states the first one left.
TEST(XmpPages, EveryKeyRoundTripsThroughTheSettingsFile) {
  Dialog t;
  QSet<QString> bound, listed;
  for (const KMO_PrefBinding& row : t.d.bindingTable().rows())
    if (row.control && onXmpPages(t.d, row.control)) bound << row.key;
  for (const auto& [key, value] : firstInts) listed << key;
  for (const auto& [key, value] : secondInts) listed << key;
  for (const auto& [key, value] : firstTexts) listed << key;
  listed << recoverDateKey;
  // Compares whole sets, so a new control on these pages fails here until its key is added to a
  // table.
  EXPECT_EQ(bound, listed);

  const KMO_Prefs first = throughSettingsFile(t.d, firstInts, QStringLiteral("1"), firstTexts);
  for (const auto& [key, value] : firstInts) EXPECT_EQ(first.ints.value(key), value) << key;
  // The fallback -1 makes a lost key differ from both 0 and 1.
  EXPECT_EQ(first.ints.value(recoverDateKey, -1), 1) << "the key that begins with a tab";
  // The fallback text matters for label 5, whose expected value is empty and would otherwise match
  // a lost key.
  for (const auto& [key, value] : firstTexts) EXPECT_EQ(first.strings.value(key, "missing"), value) << key;
  EXPECT_EQ(t.warnings.shown, 0) << "loading a stored JPEG write asks nothing";

  const KMO_Prefs second = throughSettingsFile(t.d, secondInts, QString(), {});
  EXPECT_EQ(second.ints.value(pref_key::XMPReadonly), 1);
}

// Moves the controls off their defaults, resets them, then stores them over a copy full of other
// values. What is checked therefore comes from the controls.
TEST(XmpPages, RestoreDefaultsGivesTheBuiltInValues) {
  Dialog t;
  t.open(firstInts);
  t.d.defaults();
  KMO_Prefs other;
  for (const auto& [key, value] : firstInts) other.ints[pref_key_t(key)] = value;
  for (const auto& [key, value] : firstTexts) other.strings[pref_key_t(key)] = value;
  // With the copy holding non-default values, a control that fails to store leaves its wrong value
  // behind. WriteXMPToJPEGs, for example, would stay 1 where 0 is expected.
  t.d.prefs = other;
  t.d.controls2data();
  const IntValues defaults = {
      {"UseXMP", 1}, {"XMPReadonly", 0}, {"XMPTIFFEnable", 0}, {"DisplayXMPErrors", 1},
      {"CheckOtherXMPBeforeWrite", 1}, {"DisableBatchXMPIfSameName", 1}, {"ForceXMPCreate", 0},
      {"XMPNamingScheme", 0}, {"WriteXMPToJPEGs", 0}, {"WriteXMPToJPEGFallbackToSidecar", 0},
      {"XmpLabelStyle", 1}, {"ShowXMPRejectButton", 0}, {"XmpUseCustomNoLabel", 0}, {"WritePhotoshopUrgency", 0},
      {"XMPRatingLabelVisualFeedback", 0}, {"UseAdobeXMPExposureWB", 1}, {"AdobeProcessVersion", 2},
      {"AdobeXMPContrast", 1}, {"AdobeExposureInverseBLE", 0}, {"AdobeXMPWriteLinearCurve", 0},
      {"XMPProcessingDataSource", 0},
  };
  for (const auto& [key, value] : defaults) EXPECT_EQ(t.d.prefs.ints.value(key), value) << key;
  const TextValues texts = {{"XmpCustomLabel0", "None"},     {"XmpCustomLabel1", "Select"},
                            {"XmpCustomLabel2", "Second"},   {"XmpCustomLabel3", "Approved"},
                            {"XmpCustomLabel4", "Review"},   {"XmpCustomLabel5", "To Do"}};
  for (const auto& [key, value] : texts) EXPECT_EQ(t.d.prefs.strings.value(key), value) << key;
  // The values opened above had UseXMP 0 and WriteXMPToJPEGs 1, so the reset must also run the
  // rules that give section 6 back and hide the JPEG options.
  EXPECT_TRUE(t.reachable(6));
  EXPECT_TRUE(t.jpegOptionsHidden());
}

// One rule: the values to open the dialog with, and the steps and checks to run on it. The name
// appears in the failure trace.
struct RuleCase {
  const char* name;
  IntValues stored;
  std::function<void(Dialog&)> run;
};

TEST(XmpPages, TheRulesBetweenTheControls) {
  const RuleCase cases[] = {
      {"the JPEG write warning: Cancel and Escape undo the tick, Yes keeps it",
       {{"WriteXMPToJPEGs", 0}},
       [](Dialog& t) {
         // The cast gives both list entries the type int, which the loop needs to deduce its list.
         for (int answer : {int(QMessageBox::Cancel), -1}) {
           t.warnings.answer = answer;
           t.d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGs->setChecked(true);
           EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGs->isChecked()) << answer;
           EXPECT_TRUE(t.jpegOptionsHidden()) << answer;
         }
         // One box for each attempt: taking the tick back must not ask again.
         EXPECT_EQ(t.warnings.shown, 2);
         EXPECT_EQ(t.storedAfterOk(pref_key::WriteXMPToJPEGs), 0);
         t.warnings.answer = QMessageBox::Ok;
         t.d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGs->setChecked(true);
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGs->isChecked());
         EXPECT_TRUE(t.jpegOptionsShown());
         t.d.page<KMO_PrefsPageXmp>()->cbWriteXMPToJPEGs->setChecked(false);
         EXPECT_TRUE(t.jpegOptionsHidden());
         EXPECT_EQ(t.warnings.shown, 3) << "unticking asks nothing";
       }},
      {"a stored JPEG write shows its options without a warning",
       {{"WriteXMPToJPEGs", 1}},
       [](Dialog& t) {
         // Loading applies the same visibility rule as a click but must skip the question.
         EXPECT_TRUE(t.jpegOptionsShown());
         EXPECT_EQ(t.warnings.shown, 0);
       }},
      {"choosing the named-label style ticks the reject rating, another style leaves it",
       {{"XmpLabelStyle", 1}, {"ShowXMPRejectButton", 0}},
       [](Dialog& t) {
         t.d.page<KMO_PrefsPageXmp>()->comboXmpLabelStyle->setCurrentIndex(0);
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbShowXMPRejectButton->isChecked());
         // The rule works one way: index 0 ticks the reject box, while moving on to index 2 does
         // not untick it.
         t.d.page<KMO_PrefsPageXmp>()->comboXmpLabelStyle->setCurrentIndex(2);
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbShowXMPRejectButton->isChecked());
       }},
      {"the reject box reads its value after the label style's rule",
       {{"XmpLabelStyle", 0}, {"ShowXMPRejectButton", 0}},
       [](Dialog& t) {
         // Loading style 0 may tick the reject box, so its stored value has to be applied
         // afterwards. In the other order a stored 0 would turn into 1 by just opening the dialog
         // and pressing OK.
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbShowXMPRejectButton->isChecked());
         EXPECT_EQ(t.storedAfterOk(pref_key::ShowXMPRejectButton), 0);
       }},
      {"read-only unticks and disables force-create and unticks Urgency",
       {{"XmpLabelStyle", 1}, {"ForceXMPCreate", 1}, {"WritePhotoshopUrgency", 1}},
       [](Dialog& t) {
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
         t.d.page<KMO_PrefsPageXmp>()->cbXMPReadonly->setChecked(true);
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbForceXMPCreate->isChecked());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbForceXMPCreate->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isChecked());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
         // Leaving read-only enables both boxes again but does not bring back their ticks; the
         // earlier values are not remembered.
         t.d.page<KMO_PrefsPageXmp>()->cbXMPReadonly->setChecked(false);
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbForceXMPCreate->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbForceXMPCreate->isChecked());
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isChecked());
       }},
      {"stored read-only: Urgency opens ticked but disabled, force-create cleared",
       {{"XMPReadonly", 1}, {"XmpLabelStyle", 1}, {"WritePhotoshopUrgency", 1}, {"ForceXMPCreate", 1}},
       [](Dialog& t) {
         // Opening differs from clicking here: a click on read-only clears Urgency, while a stored
         // read-only leaves its tick and just disables the box.
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isChecked());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbForceXMPCreate->isEnabled());
         // A disabled box still stores its state, so Urgency keeps 1 while the cleared
         // force-create overwrites its stored 1 with 0.
         EXPECT_EQ(t.storedAfterOk(pref_key::WritePhotoshopUrgency), 1);
         EXPECT_EQ(t.storedAfterOk(pref_key::ForceXMPCreate), 0);
       }},
      {"the custom names follow the Custom style; Review Status withholds them and Urgency",
       {{"XmpLabelStyle", 3}},
       [](Dialog& t) {
         EXPECT_TRUE(t.customNamesEnabled(true));
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
         // Index 3 is the Custom style and index 2 is Review Status.
         t.d.page<KMO_PrefsPageXmp>()->comboXmpLabelStyle->setCurrentIndex(2);
         EXPECT_TRUE(t.customNamesEnabled(false));
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
       }},
      {"unticking Use XMP withholds its pages; Cancel and reopening brings them back",
       {{"UseXMP", 1}, {"XmpLabelStyle", 3}},
       [](Dialog& t) {
         t.d.page<KMO_PrefsPageXmp>()->gbUseXMP->setChecked(false);
         EXPECT_FALSE(t.reachable(6));
         EXPECT_FALSE(t.reachable(7));
         // Section 5 has to stay reachable while 6 and 7 are withheld.
         EXPECT_TRUE(t.reachable(5));
         // The style is still Custom, so it is Use XMP that overrides the style's own rule here.
         EXPECT_TRUE(t.customNamesEnabled(false));
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbWritePhotoshopUrgency->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbXMPReadonly->isEnabled());
         t.d.initControls();  // cancelled: the copy still holds 1
         EXPECT_TRUE(t.reachable(6));
         EXPECT_TRUE(t.reachable(7));
         EXPECT_TRUE(t.customNamesEnabled(true));
       }},
      {"a stored Use XMP 0 opens with both pages withheld",
       {{"UseXMP", 0}},
       [](Dialog& t) {
         // The rule has to run on loading too, as nothing is clicked in this case.
         EXPECT_FALSE(t.reachable(6));
         EXPECT_FALSE(t.reachable(7));
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbForceXMPCreate->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbXMPTIFFEnable->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->comboGPSDataSource->isEnabled());
       }},
      {"process version 4 unticks and disables contrast; version 3 offers it again unticked",
       {{"AdobeProcessVersion", 2}, {"AdobeXMPContrast", 1}},
       [](Dialog& t) {
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isEnabled());
         // Indexes, like the stored values, count from 0: index 3 is version 4 and index 2 is
         // version 3.
         t.d.page<KMO_PrefsPageXmp>()->xmpProcessVersionCombo->setCurrentIndex(3);
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isChecked());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isEnabled());
         t.d.page<KMO_PrefsPageXmp>()->xmpProcessVersionCombo->setCurrentIndex(2);
         EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isEnabled());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isChecked());
       }},
      {"stored contrast with version 1 opens unticked and stores 0; so does an unticked group",
       {{"AdobeProcessVersion", 0}, {"AdobeXMPContrast", 1}},
       [](Dialog& t) {
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isChecked());
         EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->cbAdobeXMPContrast->isEnabled());
         EXPECT_EQ(t.storedAfterOk(pref_key::AdobeXMPContrast), 0);
         // The contrast value is given again because the check above has just stored 0 over it.
         // Version index 2 allows contrast, so the 0 expected next comes from the unticked group
         // alone.
         t.open({{"AdobeProcessVersion", 2}, {"AdobeXMPContrast", 1}, {"UseAdobeXMPExposureWB", 0}});
         EXPECT_EQ(t.storedAfterOk(pref_key::AdobeXMPContrast), 0);
       }},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case keeps control states, stored values and the box count from
    // leaking into the next one.
    Dialog t;
    t.open(c.stored);
    c.run(t);
  }
}

// In these rows the linear curve box needs version index 1 and a tone curve other than 4, and the
// brightness box needs UseAdobeBLE off. Both also need the group ticked.
TEST(XmpPages, TheLinearCurveAndBrightnessBoxesFollowTheImageDisplayPage) {
  struct Case {
    int version, curve, useAdobeBLE, group;
    bool linearEnabled, brightnessEnabled;
  };
  // The rows vary the inputs around {1, 0, 0, 1}, where both boxes are enabled. Curve 3 with
  // UseAdobeBLE 1 turns off brightness alone; curve 4 turns off the linear curve alone.
  const Case cases[] = {
      {1, 0, 0, 1, true, true},  {1, 3, 1, 1, true, false}, {1, 4, 0, 1, false, true},
      {2, 0, 0, 1, false, true}, {0, 0, 0, 1, false, true},
      // An unticked group greys out all it holds, whatever the rules say.
      {1, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " curve " << c.curve << " group " << c.group);
    Dialog t;
    t.open({{"AdobeProcessVersion", c.version},
            {"ToneCurveType", c.curve},
            {"UseAdobeBLE", c.useAdobeBLE},
            {"UseAdobeXMPExposureWB", c.group}});
    EXPECT_EQ(t.d.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox->isEnabled(), c.linearEnabled);
    EXPECT_EQ(t.d.page<KMO_PrefsPageXmp>()->xmpMatchBrightnessBox->isEnabled(), c.brightnessEnabled);
    // With the group ticked, a tooltip is expected exactly when the linear curve box is disabled.
    // With the group unticked the tooltip is left unchecked.
    if (c.group) {
      EXPECT_EQ(t.d.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox->toolTip().isEmpty(), c.linearEnabled);
    }
  }
  // The table tested loading; this part changes the controls live. Version index 2 opens with the
  // box disabled, index 1 enables it, and tone curve 4, chosen on another page, disables it again.
  Dialog t;
  t.open({{"AdobeProcessVersion", 2}, {"ToneCurveType", 0}});
  t.d.page<KMO_PrefsPageXmp>()->xmpProcessVersionCombo->setCurrentIndex(1);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox->isEnabled());
  t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveType->setCurrentIndex(4);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox->isEnabled());
}

TEST(XmpPages, TheNotSetLabelFollowsItsBox) {
  Dialog t;
  t.open({{"XmpUseCustomNoLabel", 0}});
  EXPECT_FALSE(t.d.page<KMO_PrefsPageXmp>()->leXmpNoLabelText->isEnabled());
  t.d.page<KMO_PrefsPageXmp>()->cbXmpUseCustomNoLabel->setChecked(true);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageXmp>()->leXmpNoLabelText->isEnabled());
  // The expected width is measured with the dialog's own font, so it holds for whatever font the
  // machine uses.
  EXPECT_EQ(t.d.page<KMO_PrefsPageXmp>()->leXmpNoLabelText->maximumWidth(),
            t.d.fontMetrics().horizontalAdvance(QStringLiteral("No label set")));
}

}  // namespace
}  // namespace prefs_page_xmp_test
