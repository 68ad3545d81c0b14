// The Special browse modes and File formats pages: every key through the
// settings file, the reset values, and the rules that tie the controls
// together.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>
#include <functional>
#include <iterator>
#include <vector>

#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_browse_modes_formats.h"
#include "tests/prefs/page_roundtrip_kit.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Fallback passed to ints.value(), so a key that was never saved fails its comparison with an odd
// number. A fallback of 0 would go unnoticed, because many rows expect 0.
constexpr qint32 missing = -12345;

// Builds a machine description in which only the memory differs from the defaults. The count is
// widened to 64 bits before the multiplication; 8 GiB becomes 8192 MiB.
KMO_PrefsMachine withMemoryGiB(int gib) {
  KMO_PrefsMachine m;
  m.memoryMiB = qint64(gib) * 1024;
  return m;
}

using int_values_t = std::vector<std::pair<const char*, qint32>>;

// Holds a dialog without a parent for the length of one scope. Tests that loop over rows make a
// new one per row, so values and enabled states can't carry over from the row before.
struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  // Loads `ints` over the defaults as an opening does.
  void open(const int_values_t& ints) {
    // Keys not in `ints` keep what the new dialog already holds in prefs. The values have to be in
    // place before initControls(), which fills the controls from them.
    for (const auto& [key, value] : ints) d.prefs.ints[pref_key_t(key)] = value;
    d.initControls();
  }
  // Saves the whole dialog, not only `key`, so after one call a test can read other saved keys
  // straight from d.prefs. Returns `missing` if the save left no such key.
  qint32 saved(const char* key) {
    d.controls2data();
    return d.prefs.ints.value(key, missing);
  }
};

// Finds the two pages by their position in the dialog, 3 and 4, so inserting or moving a page
// ahead of them means changing these indexes. isAncestorOf() accepts controls nested at any depth,
// such as those inside group boxes.
bool onPages(const KMO_Prefs_Dialog& dialog, const QWidget* control) {
  return dialog.pages.at(3)->isAncestorOf(control) || dialog.pages.at(4)->isAncestorOf(control);
}

// Values other than the defaults that the pages' rules keep as they are:
// pairing off with embedded JPEGs decoded leaves "Internal JPEG" offered.
const std::pair<const char*, qint32> intValues[] = {
    {"SubFolderFullPathSort", 0},
    {"SubFolderDropBehaviour", 2},
    {"RememberVisitedSubfolders", 1},
    {"WarnDuplicatedSubfolders", 0},
    {"SubFolderFileLimitMode", 0},
    {"SubFolderFileLimitCount", 999999},
    {"SubFolderFolderLimitMode", 0},
    {"SubFolderFolderLimitCount", 10000},
    {"HotFolderDropBehaviour", 0},
    {"HotFolderJoinFilesMode", 2},
    {"HotFolderForcedRefresh", 0},
    {"HotFolderSortOrder", 1},
    {"HotFolderCheckMetadata", 1},
    {"FixedFilelistSortMode", 0},
    {"PNGSupport", 0},
    {"TIFFSupport", 0},
    {"TIFFSupportMode", 2},
    {"JoinRawAndJpeg", 0},
    {"DisableIntJpegIfExtJpeg", 0},
    {"AnalyzeExternalJpegOrientation", 0},
    {"UseExternalJPEGAsThumbnail", 2},
    {"HEICSupport", 0},
    {"HEICJoinRAW", 1},
    {"HEICPreferThumbnails", 0},
    {"AloneJpegOpenMode", 1},
    {"InternalJpegOpenMode", 3},
    {"ExternalJpegOpenMode", 2},
    {"AlonePNGOpenMode", 1},
    {"AloneTIFFOpenMode", 1},
    {"HEICAloneOpenMode", 1},
    {"HEICExternalOpenMode", 3},
    {"DefaultFileView", 2},
};
const std::pair<const char*, float> floatValues[] = {{"HotFolderRefreshPeriod", 2.5f}};
const std::pair<const char*, const char*> stringValues[] = {
    {"FileListExtensions", "*.lst *.txt"},
    {"HEICExtensions", "*.HEIC *.AVCI"},
};

TEST(BrowseModesAndFormatsPages, EveryKeyRoundTripsThroughTheSettingsFile) {
  KMO_Prefs_Dialog dialog(nullptr);
  QSet<QString> bound, listed;
  // Rows without a control are skipped. Comparing the two sets works both ways: a control newly
  // bound on these pages fails until a value is listed for it, and a listed key fails once its
  // binding is gone.
  for (const KMO_PrefBinding& row : dialog.bindingTable().rows())
    if (row.control && onPages(dialog, row.control)) bound << row.key;
  for (const auto& [key, value] : intValues) listed << key;
  for (const auto& [key, value] : floatValues) listed << key;
  for (const auto& [key, value] : stringValues) listed << key;
  EXPECT_EQ(bound, listed);

  // 8 GiB: the machine default of the lone-file modes is "On file open".
  kmo::test::expectPageRoundTrip(dialog, intValues, floatValues, stringValues, 8 * 1024);
}

// Starts from the non-default tables above, so a control that defaults() passes over keeps its old
// value and shows up as a failure. Every integer expected here differs from the entry for the same
// key in intValues.
TEST(BrowseModesAndFormatsPages, RestoreDefaultsGivesTheBuiltInValues) {
  Dialog t;
  // The memory has to be known before defaults() runs, because it decides the three
  // Alone...OpenMode values: 8 GiB gives 0 for each.
  t.d.setMachine(withMemoryGiB(8));
  // open() takes integers only, so the float and the strings go into prefs first and are loaded by
  // the initControls() call inside it.
  for (const auto& [key, value] : floatValues) t.d.prefs.floats[pref_key_t(key)] = value;
  for (const auto& [key, value] : stringValues) t.d.prefs.strings[pref_key_t(key)] = value;
  t.open(int_values_t(std::begin(intValues), std::end(intValues)));
  t.d.defaults();
  // Saving after the reset makes the checks below read what the controls would store.
  t.d.controls2data();
  const std::pair<const char*, qint32> defaults[] = {
      {"SubFolderFullPathSort", 1},
      {"SubFolderDropBehaviour", 1},
      {"RememberVisitedSubfolders", 0},
      {"WarnDuplicatedSubfolders", 1},
      {"SubFolderFileLimitMode", 1},
      {"SubFolderFileLimitCount", 10000},
      {"SubFolderFolderLimitMode", 1},
      {"SubFolderFolderLimitCount", 100},
      {"HotFolderDropBehaviour", 1},
      {"HotFolderJoinFilesMode", 0},
      {"HotFolderForcedRefresh", 1},
      {"HotFolderSortOrder", 0},
      {"HotFolderCheckMetadata", 0},
      {"FixedFilelistSortMode", 1},
      {"PNGSupport", 1},
      {"TIFFSupport", 1},
      {"TIFFSupportMode", 1},
      {"JoinRawAndJpeg", 1},
      {"DisableIntJpegIfExtJpeg", 1},
      {"AnalyzeExternalJpegOrientation", 1},
      {"UseExternalJPEGAsThumbnail", 1},
      {"HEICSupport", 1},
      {"HEICJoinRAW", 0},
      {"HEICPreferThumbnails", 1},
      {"InternalJpegOpenMode", 1},
      {"ExternalJpegOpenMode", 1},
      {"HEICAloneOpenMode", 0},
      {"HEICExternalOpenMode", 1},
      {"DefaultFileView", 1},
      {"AloneJpegOpenMode", 0},
      {"AlonePNGOpenMode", 0},
      {"AloneTIFFOpenMode", 0},
  };
  for (const auto& [key, value] : defaults) EXPECT_EQ(t.d.prefs.ints.value(key, missing), value) << key;
  // These lookups pass no fallback. An absent key would give 0 or an empty string, and neither
  // equals the expected value.
  EXPECT_FLOAT_EQ(t.d.prefs.floats.value(pref_key::HotFolderRefreshPeriod), 1.5f);
  EXPECT_EQ(t.d.prefs.strings.value(pref_key::FileListExtensions), "*.txt");
  EXPECT_EQ(t.d.prefs.strings.value(pref_key::HEICExtensions), "*.HEIC *.HIF *.HEIF");
  // The defaults show the default image "RAW" with "Internal JPEG" withheld.
  EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageBrowseModesFormats>()->comboDefaultFileView, 2));
  // The item numbers are the stored DefaultFileView values: 1 is RAW, 2 Internal JPEG and 3
  // External JPEG.
  EXPECT_TRUE(kmo_combo_offered(t.d.page<KMO_PrefsPageBrowseModesFormats>()->comboDefaultFileView, 3));
}

TEST(BrowseModesPage, LimitsAndPeriodShowWhatTheirBoxesCanHold) {
  // One count stored before opening and the value expected after an immediate save with no user
  // action.
  struct row_t {
    const char* key;
    qint32 stored;
    qint32 savedBack;
  };
  // The stored value is clamped to 0..999999 on reading, then to the box.
  const row_t rows[] = {
      {"SubFolderFileLimitCount", 0, 1},           {"SubFolderFileLimitCount", 1000000, 999999},
      {"SubFolderFileLimitCount", 999999, 999999}, {"SubFolderFolderLimitCount", 0, 1},
      {"SubFolderFolderLimitCount", 20000, 10000},
  };
  // The two limits act in turn. 1000000 is already cut to 999999 on reading, while 20000 passes
  // that step and is cut to 10000 by the folder box. A stored 0 also passes reading and is raised
  // to 1 by the box.
  for (const row_t& r : rows) {
    Dialog t;
    t.open({{r.key, r.stored}});
    EXPECT_EQ(t.saved(r.key), r.savedBack) << r.key << " " << r.stored;
  }
  // The file-limit box stops where the stored value can be read back.
  Dialog t;
  // Here the value comes through the control instead of the settings, so only the box's own
  // maximum can stop it. A larger maximum would let a user save a count that reopens as a
  // different one.
  t.d.page<KMO_PrefsPageBrowseModesFormats>()->sbSubFolderFileLimitCount->setValue(1000000);
  EXPECT_EQ(t.d.page<KMO_PrefsPageBrowseModesFormats>()->sbSubFolderFileLimitCount->value(), 999999);

  // The box holds 0.5 to 5.0: 7.25 falls to the upper end, 0.2 rises to the lower end and 2.5
  // passes unchanged. The three shown values are exact in binary, so going from float to double
  // adds no rounding error.
  const std::pair<float, double> periods[] = {{7.25f, 5.0}, {0.2f, 0.5}, {2.5f, 2.5}};
  for (const auto& [stored, shown] : periods) {
    Dialog p;
    p.d.prefs.floats[pref_key::HotFolderRefreshPeriod] = stored;
    p.d.initControls();
    EXPECT_DOUBLE_EQ(p.d.page<KMO_PrefsPageBrowseModesFormats>()->dsbHotFolderRefreshPeriod->value(), shown)
        << stored;
  }
  // With no stored period the box shows 1.0, which is not the 1.5 that Restore Defaults gives. The
  // key must be removed before initControls() for this case to arise.
  Dialog absent;
  absent.d.prefs.floats.remove(pref_key::HotFolderRefreshPeriod);
  absent.d.initControls();
  EXPECT_DOUBLE_EQ(absent.d.page<KMO_PrefsPageBrowseModesFormats>()->dsbHotFolderRefreshPeriod->value(), 1.0);
  absent.d.controls2data();
  // Saving an untouched box must not turn the displayed 1.0 into a stored setting, so the key
  // stays absent.
  EXPECT_FALSE(absent.d.prefs.floats.contains(pref_key::HotFolderRefreshPeriod));
}

TEST(BrowseModesPage, UntickedLimitsAndPairingGreyOutButKeepTheirValues) {
  Dialog t;
  t.open({{"SubFolderFileLimitMode", 0},
          {"SubFolderFileLimitCount", 5000},
          {"SubFolderFolderLimitMode", 1},
          {"JoinRawAndJpeg", 0},
          {"HotFolderJoinFilesMode", 2}});
  // The file limit is loaded off and the folder limit on, so each box is seen to follow its own
  // mode. With pairing off, the join mode is greyed while the refresh period beside it stays
  // usable.
  EXPECT_FALSE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->sbSubFolderFileLimitCount->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->sbSubFolderFolderLimitCount->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->comboHotFolderJoinFilesMode->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->dsbHotFolderRefreshPeriod->isEnabled());
  // saved() has stored every control, so the next two lines read prefs directly. The 5000 and the
  // join mode 2 survive although their controls are disabled.
  EXPECT_EQ(t.saved("SubFolderFileLimitCount"), 5000);
  EXPECT_EQ(t.d.prefs.ints.value(pref_key::SubFolderFileLimitMode), 0);
  EXPECT_EQ(t.d.prefs.ints.value(pref_key::HotFolderJoinFilesMode), 2);

  // From here the states change through the controls with no further initControls(), so the
  // enabling must react to each toggle and not only to loading.
  t.d.page<KMO_PrefsPageBrowseModesFormats>()->cbSubFolderFileLimitMode->setChecked(true);
  t.d.page<KMO_PrefsPageBrowseModesFormats>()->cbSubFolderFolderLimitMode->setChecked(false);
  t.d.page<KMO_PrefsPageBrowseModesFormats>()->gbJoinRawAndJpeg->setChecked(true);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->sbSubFolderFileLimitCount->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->sbSubFolderFolderLimitCount->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->comboHotFolderJoinFilesMode->isEnabled());
  // Pairing was already off on loading; switching it off again after it was on covers the path a
  // user takes.
  t.d.page<KMO_PrefsPageBrowseModesFormats>()->gbJoinRawAndJpeg->setChecked(false);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageBrowseModesFormats>()->comboHotFolderJoinFilesMode->isEnabled());
}

// The file formats page's option rules, each opened from stored values and
// optionally followed by what the user does.
TEST(FileFormatsPage, OptionRules) {
  using check_t = std::function<void(KMO_Prefs_Dialog&)>;
  // One rule as a scenario. `stored` is loaded, `action` plays the user, `shown` inspects the
  // controls, and `saved` lists the values expected after saving. Either function may be left
  // empty, and keys absent from `saved` are not compared.
  struct row_t {
    const char* what;
    int_values_t stored;
    check_t action;
    int_values_t saved;
    check_t shown;
  };
  // `item` is an index in the default image list. The rows capture this lambda by reference, which
  // holds because they are used only within this test body.
  const auto offered = [](KMO_Prefs_Dialog& d, int item) {
    return kmo_combo_offered(d.page<KMO_PrefsPageBrowseModesFormats>()->comboDefaultFileView, item);
  };
  const row_t rows[] = {
      {"no embedded JPEG: the hide box is forced on and Internal JPEG withheld",
       {{"JoinRawAndJpeg", 1},
        {"InternalJpegOpenMode", 0},
        {"DisableIntJpegIfExtJpeg", 0},
        {"DefaultFileView", 2}},
       {},
       {{"DisableIntJpegIfExtJpeg", 1}, {"DefaultFileView", 1}},
       [&](KMO_Prefs_Dialog& d) {
         // The box was stored as 0, so the tick comes from the rule and is saved as 1. Internal
         // JPEG, stored as the default image, can't stay either and is saved as RAW, 2 becoming 1.
         EXPECT_TRUE(d.page<KMO_PrefsPageBrowseModesFormats>()->cbDisableIntJpegIfExtJpeg->isChecked());
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->cbDisableIntJpegIfExtJpeg->isEnabled());
         EXPECT_FALSE(offered(d, 2));
       }},
      {"no external decoding: External JPEG falls to Internal JPEG decoded on file open",
       {{"JoinRawAndJpeg", 1},
        {"ExternalJpegOpenMode", 0},
        {"DefaultFileView", 3},
        {"InternalJpegOpenMode", 1},
        {"DisableIntJpegIfExtJpeg", 0}},
       {},
       {{"DefaultFileView", 2}, {"InternalJpegOpenMode", 2}, {"ExternalJpegOpenMode", 0}},
       [&](KMO_Prefs_Dialog& d) {
         // Two steps follow from the stored values: the default image goes from 3 to 2, and since
         // Internal JPEG now comes first, its mode is raised from 1 to 2.
         EXPECT_FALSE(offered(d, 3));
         EXPECT_TRUE(offered(d, 2));
       }},
      {"pairing off: External JPEG becomes Internal JPEG, On demand becomes On file open",
       {{"JoinRawAndJpeg", 0},
        {"DefaultFileView", 3},
        {"InternalJpegOpenMode", 1},
        {"ExternalJpegOpenMode", 1}},
       {},
       {{"DefaultFileView", 2}, {"InternalJpegOpenMode", 2}, {"ExternalJpegOpenMode", 1}},
       [&](KMO_Prefs_Dialog& d) {
         // Unlike the row above, external decoding is stored as 1 here. It is saved as 1 again
         // although its list is greyed, so it is pairing alone that withholds External JPEG.
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboExternalJpegOpenMode->isEnabled());
         EXPECT_FALSE(offered(d, 3));
         EXPECT_TRUE(offered(d, 2));
       }},
      {"pairing off without embedded JPEG: RAW",
       {{"JoinRawAndJpeg", 0},
        {"DefaultFileView", 3},
        {"InternalJpegOpenMode", 0},
        {"DisableIntJpegIfExtJpeg", 0}},
       {},
       {{"DefaultFileView", 1}, {"DisableIntJpegIfExtJpeg", 1}},
       [&](KMO_Prefs_Dialog& d) { EXPECT_FALSE(offered(d, 2) || offered(d, 3)); }},
      {"choosing a JPEG first raises its On demand decoding only",
       {{"JoinRawAndJpeg", 1},
        {"DisableIntJpegIfExtJpeg", 0},
        {"InternalJpegOpenMode", 1},
        {"ExternalJpegOpenMode", 1},
        {"DefaultFileView", 1}},
       [](KMO_Prefs_Dialog& d) {
         // Picking Internal JPEG raises its own mode from 1 to 2 and leaves the external one at 1.
         d.page<KMO_PrefsPageBrowseModesFormats>()->comboDefaultFileView->setCurrentIndex(2);
         EXPECT_EQ(d.page<KMO_PrefsPageBrowseModesFormats>()->comboInternalJpegOpenMode->currentIndex(), 2);
         EXPECT_EQ(d.page<KMO_PrefsPageBrowseModesFormats>()->comboExternalJpegOpenMode->currentIndex(), 1);
         // Picking External JPEG raises the external mode from 1 to 2, which is the value saved at
         // the end.
         d.page<KMO_PrefsPageBrowseModesFormats>()->comboDefaultFileView->setCurrentIndex(3);
         // Mode 3 is set while External JPEG comes first. Returning to Internal JPEG must then
         // leave the 3 alone, because only a mode of 1 is raised.
         d.page<KMO_PrefsPageBrowseModesFormats>()->comboInternalJpegOpenMode->setCurrentIndex(3);
         d.page<KMO_PrefsPageBrowseModesFormats>()->comboDefaultFileView->setCurrentIndex(2);
       },
       {{"DefaultFileView", 2}, {"InternalJpegOpenMode", 3}, {"ExternalJpegOpenMode", 2}},
       {}},
      {"HEIC support off greys out its controls; pairing off keeps Lone HEICs",
       {{"HEICSupport", 1}, {"JoinRawAndJpeg", 1}, {"HEICJoinRAW", 1}, {"HEICExternalOpenMode", 3}},
       [](KMO_Prefs_Dialog& d) {
         // Confirms the list starts enabled, so the greying checked next is caused by the support
         // box.
         EXPECT_TRUE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboHEICExternalOpenMode->isEnabled());
         d.page<KMO_PrefsPageBrowseModesFormats>()->gbHEICSupport->setChecked(false);
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboHEICAloneOpenMode->isEnabled());
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboHEICExternalOpenMode->isEnabled());
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->cbHEICJoinRAW->isEnabled());
         // Support is switched back on before pairing goes off, so whatever `shown` still finds
         // greyed is due to pairing alone.
         d.page<KMO_PrefsPageBrowseModesFormats>()->gbHEICSupport->setChecked(true);
         d.page<KMO_PrefsPageBrowseModesFormats>()->gbJoinRawAndJpeg->setChecked(false);
       },
       {{"HEICExternalOpenMode", 3}, {"HEICJoinRAW", 1}},
       [](KMO_Prefs_Dialog& d) {
         EXPECT_TRUE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboHEICAloneOpenMode->isEnabled());
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboHEICExternalOpenMode->isEnabled());
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->cbHEICJoinRAW->isEnabled());
       }},
      {"TIFF support off greys out the check mode, which is still stored",
       {{"TIFFSupport", 1}, {"TIFFSupportMode", 2}},
       [](KMO_Prefs_Dialog& d) {
         // The stored check mode 2 differs from the default of 1, so finding 2 after the save
         // shows the greyed value was kept and not reset.
         d.page<KMO_PrefsPageBrowseModesFormats>()->cbTIFFSupport->setChecked(false);
       },
       {{"TIFFSupport", 0}, {"TIFFSupportMode", 2}},
       [](KMO_Prefs_Dialog& d) {
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->comboTIFFSupportMode->isEnabled());
         EXPECT_FALSE(d.page<KMO_PrefsPageBrowseModesFormats>()->labelTIFFSupportMode->isEnabled());
       }},
      {"Restore Defaults decodes lone files on prefetch with 16 GiB",
       {{"AloneJpegOpenMode", 0}, {"AlonePNGOpenMode", 0}, {"AloneTIFFOpenMode", 0}},
       [](KMO_Prefs_Dialog& d) {
         // The new memory size must be set before defaults() uses it. The modes are loaded as 0,
         // so the saved 1s can only come from the reset.
         d.setMachine(withMemoryGiB(16));
         d.defaults();
       },
       {{"AloneJpegOpenMode", 1}, {"AlonePNGOpenMode", 1}, {"AloneTIFFOpenMode", 1}},
       {}},
      {"Restore Defaults decodes lone files on file open with 14 GiB",
       {{"AloneJpegOpenMode", 1}, {"AlonePNGOpenMode", 1}, {"AloneTIFFOpenMode", 1}},
       [](KMO_Prefs_Dialog& d) {
         // The reverse of the row above, loaded as 1 and reset to 0. Together the two rows place
         // the switch above 14 GiB and no higher than 16 GiB.
         d.setMachine(withMemoryGiB(14));
         d.defaults();
       },
       {{"AloneJpegOpenMode", 0}, {"AlonePNGOpenMode", 0}, {"AloneTIFFOpenMode", 0}},
       {}},
  };
  for (const row_t& r : rows) {
    // Adds the row's description to every failure in this pass, including those raised inside the
    // lambdas, which don't name the row themselves.
    SCOPED_TRACE(r.what);
    Dialog t;
    t.open(r.stored);
    // Calling an empty std::function throws std::bad_function_call, so rows without an action or a
    // check are skipped here.
    if (r.action) r.action(t.d);
    if (r.shown) r.shown(t.d);
    // Saving comes after `shown`, so those checks see the controls as the user would, before
    // controls2data() has run.
    t.d.controls2data();
    for (const auto& [key, value] : r.saved) EXPECT_EQ(t.d.prefs.ints.value(key, missing), value) << key;
  }
}

}  // namespace
