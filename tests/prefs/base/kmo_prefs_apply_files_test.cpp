// The apply blocks of GPU options, file types, thumbnails and pairing,
// display shaders, image-size limits, tone and colour, the thumbnail
// database and exposure marks: (old, new, shown image) -> port calls and marks.
#include "prefs/base/kmo_prefs_apply_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/prefs/base/recording_files_ports.h"
#include "vocab/pref_keys.h"

namespace {

using Edit = std::function<void(KMO_Prefs&)>;
using PortSetup = std::function<void(RecordingFilesPorts&)>;

// Returns an edit to run later on whichever settings record it is given. It writes straight into
// the map, where an unknown key simply becomes a new entry, so a misspelt key leads to a case in
// which nothing seems to change. The key pointer is captured, not the text, which suits the string
// literals passed here.
Edit setInt(const char* key, qint32 v) {
  return [key, v](KMO_Prefs& p) { p.ints[pref_key_t(QLatin1String(key))] = v; };
}
Edit setFloat(const char* key, float v) {
  return [key, v](KMO_Prefs& p) { p.floats[pref_key_t(QLatin1String(key))] = v; };
}
// Takes UTF-8 text and leaves letter case alone, which several cases below depend on.
Edit setText(const char* key, const char* v) {
  return [key, v](KMO_Prefs& p) { p.strings[pref_key_t(QLatin1String(key))] = QString::fromUtf8(v); };
}
// Runs a and then b on the same record, so b wins where both write one key. both(base,
// setInt("TIFFCMYKasGray", 1)) therefore starts from the 0 of base and ends with 1.
Edit both(Edit a, Edit b) {
  return [a, b](KMO_Prefs& p) {
    a(p);
    b(p);
  };
}
// Leaves old and new equal, for cases about what a block does on an accept without changes.
const Edit none = [](KMO_Prefs&) {};
// Keeps the starting state of the ports, which the cases below treat as a loaded RAW image shown
// outside the grid; other setups state how they depart from it.
const PortSetup asIs = [](RecordingFilesPorts&) {};

// Turns the marks into words in a fixed order, so expected strings have to follow it: "reopen
// reload clearJpeg", not "reload reopen clearJpeg". With no mark set the result is empty.
QString marksText(const KMO_PrefsApplyMarks& m) {
  QStringList on;
  if (m.reopenRaw) on << "reopen";
  if (m.reloadFolder) on << "reload";
  if (m.redisplay) on << "redisplay";
  if (m.reprocessRaw) on << "reprocess";
  if (m.clearJpegCache) on << "clearJpeg";
  if (m.refreshViews) on << "refreshViews";
  return on.join(' ');
}

// One row of a table: how to build the old and new settings and the ports, and the outcome to
// expect.
struct Case {
  const char* name;
  Edit base;    // applied to old and new
  Edit change;  // applied to new only
  PortSetup setup;
  // The full list in order of calling, not a selection.
  QStringList calls;
  // Words as marksText joins them.
  const char* marks;
};

using Block = std::function<void(const KMO_Prefs&, const KMO_Prefs&, RecordingFilesPorts&, KMO_PrefsApplyMarks&)>;

// Builds old from base, copies it and applies change to the copy, so the two records differ by
// that change alone. Ports and marks are new for each case, which makes the rows independent of
// their order.
void runTable(const Block& block, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_Prefs old;
    c.base(old);
    KMO_Prefs now = old;
    c.change(now);
    RecordingFilesPorts ports;
    c.setup(ports);
    KMO_PrefsApplyMarks marks;
    block(old, now, ports, marks);
    // Comparing whole lists means an extra, a missing or a reordered port call fails the case.
    EXPECT_EQ(ports.calls, c.calls);
    EXPECT_EQ(marksText(marks), QString::fromLatin1(c.marks));
  }
}

// In the pairing word RAW+JPEG adds 1 and HEIC joining adds 2. The last row shows how odd values
// count: -1 adds nothing and 5 counts as on, giving 2.
TEST(ApplyFiles, PairingWordAndToneCurveIndex) {
  const struct {
    int raw, heic;
    unsigned word;
  } words[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {-1, 5, 2}};
  for (const auto& w : words) {
    KMO_Prefs prefs;
    prefs.setInt(pref_key::JoinRawAndJpeg, w.raw);
    prefs.setInt(pref_key::HEICJoinRAW, w.heic);
    EXPECT_EQ(filePairingWord(prefs), w.word) << w.raw << " " << w.heic;
  }
  // Above 3 the tenth curve, or the last of fewer; else the clamped type.
  const int curves[][3] = {{7, 21, 9}, {4, 10, 9}, {4, 9, 8}, {3, 21, 3}, {3, 2, 1}, {-1, 5, 0}, {7, 0, 0}, {0, 0, 0}};
  // Type 7 of 21 curves gives 9 and type 4 of 9 curves gives 8, the last index. Type 3 of 2 curves
  // is held to 1, a negative type becomes 0, and an empty curve table gives 0 rather than -1.
  for (const auto& c : curves) EXPECT_EQ(toneCurveIndexFor(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST(ApplyFiles, FileTypesExtensionListsAndRefreshPeriod) {
  // The three blocks share one set of marks, as they do for one accept. The ports go to the middle
  // block alone, so the recorded calls all come from it and the outer two can be seen only through
  // the marks.
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks& m) {
    applyFileTypeSupportBlock(o, n, m);
    applyExtensionListsBlock(o, n, p, m);
    applyRawExtensionsChangedBlock(o, n, m);
  };
  // The base spells out the values that later show up in the expected table call, so the cases do
  // not hang on the defaults of the settings.
  const Edit base = [](KMO_Prefs& p) {
    p.ints[pref_key::analyzeRGBFileContent] = 0;
    p.ints[pref_key::TIFFSupport] = 1;
    p.ints[pref_key::PNGSupport] = 1;
    p.ints[pref_key::HEICSupport] = 0;
    p.strings[pref_key::AdditionalTIFFExts] = "tif2";
    p.strings[pref_key::HEICExtensions] = "heic;hif";
    p.strings[pref_key::TIFFKnownRAWs2] = "3:leaf";
    p.floats[pref_key::DirectoryRefreshPeriod] = 1.0f;
    p.ints[pref_key::TIFFSupportMode] = 1;
    p.ints[pref_key::JoinRawAndJpeg] = 1;
  };
  // The third digit follows PNG support: 0110 in the other rebuilds becomes 0100 here. The texts
  // after the digits are the three extension lists of the base.
  const QString rebuiltPngOff = "initExtTable 0100 tif2|heic;hif|3:leaf";
  // The refresh period is sent in all cases, changed or not. A rebuild is two calls, the table
  // first and the extension data after it, and comes with at least the reload mark. The known RAW
  // TIFFs and extra TIFF extensions are handed to the table when something else rebuilds it, but a
  // change to either alone starts nothing.
  runTable(block, {
      {"no change still sets the refresh period", base, none, asIs, {"dirRefresh 1"}, ""},
      {"PNG support off rebuilds, reloads and reopens", base, setInt("PNGSupport", 0), asIs,
       {"dirRefresh 1", rebuiltPngOff, "rebuildExtensionData"}, "reopen reload"},
      {"known RAW TIFFs alone do nothing", base, setText("TIFFKnownRAWs2", "3:other"), asIs, {"dirRefresh 1"}, ""},
      {"extra TIFF extensions alone do nothing", base, setText("AdditionalTIFFExts", "tiff3"), asIs,
       {"dirRefresh 1"}, ""},
      {"TIFF support mode rebuilds without reopening", base, setInt("TIFFSupportMode", 2), asIs,
       {"dirRefresh 1", "initExtTable 0110 tif2|heic;hif|3:leaf", "rebuildExtensionData"}, "reload"},
      {"list-file extensions rebuild without reopening", base, setText("FileListExtensions", "zzlist"), asIs,
       {"dirRefresh 1", "initExtTable 0110 tif2|heic;hif|3:leaf", "rebuildExtensionData"}, "reload"},
      {"extra RAW extensions rebuild and reopen", base, setText("AdditionalRawExts", "xyz"), asIs,
       {"dirRefresh 1", "initExtTable 0110 tif2|heic;hif|3:leaf", "rebuildExtensionData"}, "reopen reload"},
      {"letter case alone counts", both(base, setText("ExcludeExtFromBrowsing", "jpg")),
       setText("ExcludeExtFromBrowsing", "JPG"), asIs,
       {"dirRefresh 1", "initExtTable 0110 tif2|heic;hif|3:leaf", "rebuildExtensionData"}, "reopen reload"},
      {"RAW+JPEG joining rebuilds and reloads", base, setInt("JoinRawAndJpeg", 0), asIs,
       {"dirRefresh 1", "initExtTable 0110 tif2|heic;hif|3:leaf", "rebuildExtensionData"}, "reload"},
      {"the period goes to the cache as it is", base, setFloat("DirectoryRefreshPeriod", 0.05f), asIs,
       {"dirRefresh 0.05"}, ""},
  });
}

TEST(ApplyFiles, RotationXMPControlsAndPanel) {
  // The block takes just the new settings: it puts the controls in their right state on each
  // accept instead of reacting to a difference.
  const Block block = [](const KMO_Prefs&, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks&) {
    applyRotationAndXMPPanelBlock(n, p);
  };
  const Edit base = both(setInt("UseXMP", 1), setInt("AllowRotationWOXMP", 0));
  // With writable XMP the grid gets its own call where a shown image gets rotation enabled. With
  // read-only XMP, rotation needs both the AllowRotationWOXMP setting and a loaded image. The menu
  // call comes first and the panel call last in all cases, even when the controls between them are
  // left alone.
  runTable(block, {
      {"writable XMP in the grid", base, none, [](RecordingFilesPorts& p) { p.grid = true; },
       {"fileMenu /photos/a.cr2", "enableXMP", "xmpFromGrid", "xmpPanel 1"}, ""},
      {"writable XMP with an image", base, none, asIs,
       {"fileMenu /photos/a.cr2", "enableXMP", "enableRotation", "xmpPanel 1"}, ""},
      {"read-only XMP, rotation allowed", base, setInt("AllowRotationWOXMP", 1),
       [](RecordingFilesPorts& p) { p.writable = false; },
       {"fileMenu /photos/a.cr2", "enableRotation", "disableXMP", "xmpPanel 1"}, ""},
      {"read-only XMP, rotation not allowed", base, none, [](RecordingFilesPorts& p) { p.writable = false; },
       {"fileMenu /photos/a.cr2", "disableRotation", "disableXMP", "xmpPanel 1"}, ""},
      {"read-only XMP without an image", base, setInt("AllowRotationWOXMP", 1),
       [](RecordingFilesPorts& p) {
         // Rotation is allowed by the setting in this case, so the missing image alone must
         // disable it.
         p.writable = false;
         p.loaded = false;
       },
       {"fileMenu /photos/a.cr2", "disableRotation", "disableXMP", "xmpPanel 1"}, ""},
      {"batch keys leave the controls alone", base, none, [](RecordingFilesPorts& p) { p.singleKeys = false; },
       {"fileMenu /photos/a.cr2", "xmpPanel 1"}, ""},
      {"grid without raw reading names the active thumbnail", base, none,
       [](RecordingFilesPorts& p) {
         // With no current file the name has to come from the grid, hence b.cr2 instead of a.cr2.
         // Single keys are switched off to keep the control calls out of the list.
         p.current.clear();
         p.gridWithoutRaw = true;
         p.singleKeys = false;
       },
       {"fileMenu /photos/b.cr2", "xmpPanel 1"}, ""},
      {"no current file otherwise", base, setInt("UseXMP", 0),
       [](RecordingFilesPorts& p) {
         // Here the grid offers no substitute, so the menu call carries an empty name and the
         // expected text ends in a space.
         p.current.clear();
         p.singleKeys = false;
       },
       {"fileMenu ", "xmpPanel 0"}, ""},
  });
}

TEST(ApplyFiles, ThumbnailOptionsAndPairing) {
  // The block takes two port interfaces and the recording object serves as both, so calls through
  // either land in one list and their order can be checked.
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks& m) {
    applyThumbnailsAndPairingBlock(o, n, p, p, m);
  };
  // Joining and the external JPEG thumbnail are on from the start, which gives the value 1 that
  // the cases build on.
  const Edit base = [](KMO_Prefs& p) {
    for (const char* key : {"ThumbnailDragEnabled", "ThumbnailsAutoBright", "AnalyzeExternalJpegOrientation",
                            "JpegRawOrientationMatchMode", "CanonIgnoreRotationMakernotes", "HEICJoinRAW"})
      p.ints[pref_key_t(QString::fromLatin1(key))] = 0;
    p.ints[pref_key::JoinRawAndJpeg] = 1;
    p.ints[pref_key::UseExternalJPEGAsThumbnail] = 1;
  };
  // The expected key13 values are sums: 1 from the base, plus 4 for the external JPEG preference,
  // 2 for auto brightening or 8 for the orientation match, hence 5, 3 and 9. The forced clear
  // follows a change of the pairing word, so it is missing from the first change, where that word
  // stays 1. With joining off the whole value drops to 0.
  runTable(block, {
      {"nothing changed", base, none, asIs, {}, ""},
      {"external JPEG always preferred: same pairing word, bit 2", base, setInt("UseExternalJPEGAsThumbnail", 2),
       asIs, {"pairing 1", "key13 5"}, "reopen reload"},
      {"joining off clears the cache's listing", base, setInt("JoinRawAndJpeg", 0), asIs,
       {"pairing 0", "forcedClear", "key13 0"}, "reopen reload"},
      {"HEIF joining sets bit 1", base, setInt("HEICJoinRAW", 1), asIs, {"pairing 3", "forcedClear", "key13 1"},
       "reopen reload"},
      {"auto brightening republishes without reopening", base, setInt("ThumbnailsAutoBright", 1), asIs,
       {"key13 3"}, "reload"},
      {"orientation match mode 3 counts with analysis on", both(base, setInt("AnalyzeExternalJpegOrientation", 1)),
       setInt("JpegRawOrientationMatchMode", 3), asIs, {"key13 9"}, "reload"},
      {"orientation match mode 1 never counts", both(base, setInt("AnalyzeExternalJpegOrientation", 1)),
       setInt("JpegRawOrientationMatchMode", 1), asIs, {}, ""},
      {"orientation match mode without analysis", base, setInt("JpegRawOrientationMatchMode", 2), asIs, {}, ""},
      {"thumbnail drag", base, setInt("ThumbnailDragEnabled", 1), asIs, {"drag 1"}, ""},
  });
}

TEST(ApplyFiles, HEIFThumbnailsReaderOptionsAndGPUProcessingMode) {
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks& m) {
    applyHEIFThumbnailsBlock(o, n, p, p, m);
  };
  // All switches start at 0, so the bits of an expected key12 value come from what a case sets.
  const Edit base = [](KMO_Prefs& p) {
    for (const char* key : {"HQThumbnails", "NonBayerTIFFIsNotRAW", "TIFFCMYKasGray", "XMPTIFFEnable", "XMPPNGEnable",
                            "XMPHEICEnable", "HEICPreferThumbnails", "HEICOrientationPreferEXIF"})
      p.ints[pref_key_t(QString::fromLatin1(key))] = 0;
    p.ints[pref_key::GPUProcessing2] = 1;
  };
  // The same change of GPUProcessing2 is tried with and without this state, and just the first
  // reopens the image.
  const PortSetup gpuRaw = [](RecordingFilesPorts& p) { p.gpuRaw = true; };
  // 0x440 holds two bits although one setting changed: the CMYK switch was already on in old and
  // new. The block thus sends the whole word and not the difference, while the marks depend on
  // what changed.
  runTable(block, {
      {"HEIF thumbnails preferred", both(base, setInt("TIFFCMYKasGray", 1)), setInt("HEICPreferThumbnails", 1), asIs,
       {"key12 0x440"}, "reopen reload clearJpeg"},
      {"high-quality thumbnails", base, setInt("HQThumbnails", 1), asIs, {"key12 0x10"}, ""},
      {"XMP in PNG files", base, setInt("XMPPNGEnable", 1), asIs, {"key12 0x100"}, ""},
      {"HEIF orientation alone republishes nothing", base, setInt("HEICOrientationPreferEXIF", 1), asIs, {}, ""},
      {"GPU processing mode with GPU raw processing", base, setInt("GPUProcessing2", 0), gpuRaw, {}, "reopen"},
      {"GPU processing mode without it", base, setInt("GPUProcessing2", 0), asIs, {}, ""},
  });
}

TEST(ApplyFiles, GPUOptionsSyncUploadAndShaders) {
  // The blocks run in this order, which the expected lists repeat. Upload, shader selection and
  // buttons are applied on an accept without changes too; the GPU options are re-applied when they
  // changed.
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks& m) {
    applyGPUOptionsBlock(o, n, p, m);
    applySyncUploadBlock(n, p);
    applyShaderSelectionBlock(o, n, p, m);
    applyProcessingButtonsBlock(p);
  };
  // The resample, downsample and peaking modes become the first, second and fourth number of the
  // shader call, so the base gives "selectShader 1 2 0 3".
  const Edit base = [](KMO_Prefs& p) {
    p.ints[pref_key::ResampleMode] = 1;
    p.ints[pref_key::DownsampleMode] = 2;
    p.ints[pref_key::FPMode] = 3;
    p.ints[pref_key::SyncUpload] = 0;
    p.ints[pref_key::GpuMemoryUsage] = 2;
    p.ints[pref_key::ResampleAdvancedLimit] = 0;
  };
  // The third shader number comes from the ports, not from the settings: setting fpBits to 10
  // turns it from 0 to 10. In the second case the settings ask for more GPU memory, but the ports
  // report that the GPU cannot be used, so rendering is switched to 0.
  runTable(block, {
      {"no change still sets the upload bit and the shader", base, none,
       [](RecordingFilesPorts& p) { p.fpBits = 10; },
       {"syncUpload 0", "selectShader 1 2 10 3", "processingButtons"}, ""},
      {"GPU memory use re-applies the GPU options", base, setInt("GpuMemoryUsage", 3),
       [](RecordingFilesPorts& p) { p.gpuPossible = false; },
       {"setGPURendering 0", "syncUpload 0", "selectShader 1 2 0 3", "processingButtons"}, "reopen"},
      {"synchronous upload", base, setInt("SyncUpload", 1), asIs,
       {"syncUpload 1", "selectShader 1 2 0 3", "processingButtons"}, ""},
      {"advanced resample limit redisplays", base, setInt("ResampleAdvancedLimit", 777), asIs,
       {"syncUpload 0", "selectShader 1 2 0 3", "processingButtons"}, "redisplay"},
      {"focus-peaking mode picks the new shader", base, setInt("FPMode", 5), asIs,
       {"syncUpload 0", "selectShader 1 2 0 5", "processingButtons"}, "redisplay"},
  });
}

TEST(ApplyFiles, ImageSizeLimitsAndCopyMoveExtensions) {
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks&) {
    applyImageSizeLimitsBlock(o, n, p, p);
  };
  // One common value for the limits keeps the expected lists short; a limit that a case changes
  // then stands out.
  const Edit base = [](KMO_Prefs& p) {
    for (const char* key : {"MaxJPEGMpix", "MaxPNGMpix", "MaxTIFFMpix", "MaxHEICMpix", "MaxRAWMpix",
                            "MaxPNGPreviewMpix", "MaxTIFFPreviewMpix", "MaxHEICPreviewMpix", "MaxTIFFForRAWCheck"})
      p.ints[pref_key_t(QString::fromLatin1(key))] = 50;
    p.ints[pref_key::TIFFSupportMode] = 2;
    p.strings[pref_key::AdditoinalCopyMoveExts] = "ORF+ORI";
  };
  // The fifth number is TIFFSupportMode, the one value here that is not 50. Neither the JPEG nor
  // the RAW limit is part of this list, which is why it stays the same in the cases that change
  // them.
  const QString sizes50 = "sizeKeys 50 50 50 50 2 50 50 50";
  // Image limits are megapixels times 1048576, so 50 becomes 52428800. The input 5000000 is first
  // capped to 999999 and gives 1048574951424, which no longer fits in 32 bits. The companion
  // extensions, unlike the limits, are sent only when they differ, and a difference in letter case
  // is enough.
  runTable(block, {
      {"every accept rewrites the limits", base, none, asIs,
       {"imageLimits 52428800 52428800 52428800 52428800", "rawMpix 50", sizes50}, ""},
      {"values above 999999 megapixels are capped", base, setInt("MaxJPEGMpix", 5000000), asIs,
       {"imageLimits 1048574951424 52428800 52428800 52428800", "rawMpix 50", sizes50}, ""},
      {"a negative limit is 0", base, setInt("MaxRAWMpix", -3), asIs,
       {"imageLimits 52428800 52428800 52428800 52428800", "rawMpix 0", sizes50}, ""},
      {"companion extensions: letter case counts", base, setText("AdditoinalCopyMoveExts", "orf+ORI"), asIs,
       {"imageLimits 52428800 52428800 52428800 52428800", "rawMpix 50", sizes50, "copyMoveExts orf+ORI"}, ""},
  });
}

TEST(ApplyFiles, ToneCurveBaselineExposureMatricesAndBoost) {
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks& m) {
    applyToneAndColorBlock(o, n, p, m);
  };
  // Both boost coefficients start at 1.5, the size of the boost values that the setups below
  // report, so a changed coefficient is clearly told apart from the old one.
  const Edit base = [](KMO_Prefs& p) {
    p.ints[pref_key::ToneCurveType] = 2;
    p.ints[pref_key::UseAdobeBLE] = 0;
    p.ints[pref_key::UseDNGColorMatrix] = 1;
    p.ints[pref_key::UseDigiBackColorMatrix] = 0;
    p.ints[pref_key::UseDigiBackColorMatrix2] = 0;
    p.ints[pref_key::UseOtherColorMatrix] = 1;
    p.ints[pref_key::LinearModeExposureReset] = 0;
    p.floats[pref_key::BoostShadowsCoeff] = 1.5f;
    p.floats[pref_key::BoostHighlightsCoeff] = 1.5f;
  };
  // The image counts as loaded, but what is shown is not the RAW data; contrast is then expected
  // to be off although reprocessing still runs.
  const PortSetup preview = [](RecordingFilesPorts& p) { p.shownRaw = false; };
  const PortSetup gridShown = [](RecordingFilesPorts& p) { p.grid = true; };
  // The sign of the reported boost tells the kind: positive for shadows, negative for highlights.
  // The value -100 further down means linear mode and must not be taken for a highlight boost.
  const PortSetup shadowBoost = [](RecordingFilesPorts& p) { p.boostValue = 1.5f; };
  const PortSetup highlightBoost = [](RecordingFilesPorts& p) { p.boostValue = -1.5f; };
  const PortSetup linearMode = [](RecordingFilesPorts& p) { p.boostValue = -100.0f; };
  // These two calls go together and come last in the lists that contain them.
  const QStringList reprocessed = {"reprocess", "wbBar"};
  // The baseline-exposure switch is written in all cases. A new tone curve is followed by contrast
  // enabling and a contrast of 0, in that order, so the old contrast does not carry over. A linear
  // reset reopens the image in linear mode, while under a shadow boost it is just stored. The last
  // case has equal old and new settings and still reprocesses, because a NaN compares unequal even
  // to itself.
  runTable(block, {
      {"no change rewrites the baseline-exposure switch", base, none, asIs, {"ble 0"}, ""},
      {"tone curve 2 -> 7 selects the 0 curve", base, setInt("ToneCurveType", 7), asIs,
       QStringList{"toneCurve 9", "enableContrast 1", "contrast 0", "ble 0"} + reprocessed, "redisplay"},
      {"a short curve table gives its last index", base, setInt("ToneCurveType", 7),
       [](RecordingFilesPorts& p) { p.curves = 5; },
       QStringList{"toneCurve 4", "enableContrast 1", "contrast 0", "ble 0"} + reprocessed, "redisplay"},
      {"a negative type selects sRGB", base, setInt("ToneCurveType", -4), preview,
       QStringList{"toneCurve 0", "enableContrast 0", "contrast 0", "ble 0"} + reprocessed, "redisplay"},
      {"no contrast in the grid", base, setInt("ToneCurveType", 3), gridShown,
       QStringList{"toneCurve 3", "enableContrast 0", "contrast 0", "ble 0"} + reprocessed, "redisplay"},
      {"no contrast without an image", base, setInt("ToneCurveType", 3),
       [](RecordingFilesPorts& p) {
         // Both flags are cleared for the state without an image. The curve is still selected, but
         // nothing is reprocessed, so the redisplay mark is not set either.
         p.loaded = false;
         p.raw = false;
       },
       {"toneCurve 3", "enableContrast 0", "contrast 0", "ble 0"}, ""},
      {"override value with the switch off still reopens", base, setFloat("AdobeBLEOverrideValue13", 0.5f), asIs,
       {"ble 0"}, "reopen"},
      {"baseline exposure on", base, setInt("UseAdobeBLE", 1), asIs, {"ble 1"}, "reopen"},
      {"linear reset in linear mode reopens", base, setInt("LinearModeExposureReset", 1), linearMode,
       {"ble 0", "linearReset 1"}, "reopen"},
      {"linear reset with a shadow boost only stores", base, setInt("LinearModeExposureReset", 1), shadowBoost,
       {"ble 0", "linearReset 1"}, ""},
      {"second digital-back matrix key reprocesses", base, setInt("UseDigiBackColorMatrix2", 1), asIs,
       QStringList{"ble 0", "matrixSources 5", "colorProfile"} + reprocessed, "redisplay reprocess"},
      {"matrix change without an image", base, setInt("UseDigiBackColorMatrix", 1),
       [](RecordingFilesPorts& p) {
         // Without an image the new matrix sources are stored, while the colour profile and
         // reprocess calls are left out. The reprocess mark is set all the same.
         p.loaded = false;
         p.raw = false;
       },
       {"ble 0", "matrixSources 7"}, "reprocess"},
      {"shadow boost takes the new coefficient", base, setFloat("BoostShadowsCoeff", 2.0f), shadowBoost,
       QStringList{"ble 0", "boost 2"} + reprocessed, "redisplay"},
      {"highlight boost takes the negated coefficient", base, setFloat("BoostHighlightsCoeff", 2.0f),
       highlightBoost, QStringList{"ble 0", "boost -2"} + reprocessed, "redisplay"},
      {"no boost active: values stay, image reprocessed", base, setFloat("BoostShadowsCoeff", 2.0f), asIs,
       QStringList{"ble 0"} + reprocessed, "redisplay"},
      {"linear mode keeps its boost value", base, setFloat("BoostHighlightsCoeff", 2.0f), linearMode,
       QStringList{"ble 0"} + reprocessed, "redisplay"},
      {"a float that is not a number counts every time",
       both(base, setFloat("AutoExposureSensitivity", std::numeric_limits<float>::quiet_NaN())), none, asIs,
       QStringList{"ble 0"} + reprocessed, "redisplay"},
  });
}

// The block reads the marks as well as setting them. Old and new are the same record here, so no
// difference can start the boost group; the mark set beforehand has to do it.
TEST(ApplyFiles, AnEarlierReprocessRequestRunsTheBoostGroup) {
  KMO_Prefs prefs;
  prefs.ints[pref_key::UseAdobeBLE] = 1;
  prefs.floats[pref_key::BoostShadowsCoeff] = 2.5f;
  RecordingFilesPorts ports;
  // A positive value means a shadow boost, so the shadow coefficient 2.5 is sent on unnegated.
  ports.boostValue = 1.5f;
  KMO_PrefsApplyMarks marks;
  // Stands for a block that ran earlier in the same accept, which makes the order of the blocks
  // matter.
  marks.reprocessRaw = true;
  applyToneAndColorBlock(prefs, prefs, ports, marks);
  EXPECT_EQ(ports.calls, (QStringList{"ble 1", "boost 2.5", "reprocess", "wbBar"}));
  // The reprocessing above has to reach the screen, so the block adds this mark itself.
  EXPECT_TRUE(marks.redisplay);
}

TEST(ApplyFiles, ThumbnailDatabaseRequests) {
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks&) {
    applyThumbnailDatabaseBlock(o, n, p);
  };
  // In the expected key4 lists the first number is the use switch, the third the compression, the
  // fourth the minimum processing time and the fifth the files processing option.
  const Edit base = [](KMO_Prefs& p) {
    p.strings[pref_key::p_ThumbnailDatabasePath] = "/db/one";
    p.ints[pref_key::p_ThumbnailDatabaseUse] = 1;
    p.ints[pref_key::ThumbnailDatabaseSize] = 2000;
    p.ints[pref_key::ThumbnailDatabaseThumbSize] = 0;
    p.ints[pref_key::ThumbnailDatabaseThumbCompression] = 1;
    p.ints[pref_key::ThumbnailDatabasePixMinProcTime] = 30;
    p.ints[pref_key::ThumbnailDatabaseFilesProcessing] = 0;
  };
  // Used both as a change, to switch the database off, and as part of a base, where it is off in
  // old and new.
  const Edit off = setInt("p_ThumbnailDatabaseUse", 0);
  // Request 7 carries a folder and a size, request 8 a new size alone. While the database is off
  // the folder is sent empty, even after the stored path changed. When folder and size change
  // together there is one request 7 with the new size, not a 7 followed by an 8. key4 is left out
  // when just the folder changed, and the clear action follows the use switch in all cases.
  runTable(block, {
      {"no change only sets the action", base, none, asIs, {"clearThumbsDB 1"}, ""},
      {"switched off", base, off, asIs, {"dbRequest 7 '' 2000", "clearThumbsDB 0", "key4 0 1 1 30 0"}, ""},
      {"folder changed while off", both(base, off), setText("p_ThumbnailDatabasePath", "/db/two"), asIs,
       {"dbRequest 7 '' 2000", "clearThumbsDB 0"}, ""},
      {"folder changed while on", base, setText("p_ThumbnailDatabasePath", "/db/two"), asIs,
       {"dbRequest 7 '/db/two' 2000", "clearThumbsDB 1"}, ""},
      {"letter case of the folder counts", base, setText("p_ThumbnailDatabasePath", "/DB/one"), asIs,
       {"dbRequest 7 '/DB/one' 2000", "clearThumbsDB 1"}, ""},
      {"size only", base, setInt("ThumbnailDatabaseSize", 3000), asIs,
       {"dbRequest 8 '' 3000", "clearThumbsDB 1", "key4 1 1 1 30 0"}, ""},
      {"folder and size: one reopen with the new size", base,
       both(setText("p_ThumbnailDatabasePath", "/db/two"), setInt("ThumbnailDatabaseSize", 3000)), asIs,
       {"dbRequest 7 '/db/two' 3000", "clearThumbsDB 1", "key4 1 1 1 30 0"}, ""},
      {"storage options only", base, both(setInt("ThumbnailDatabaseThumbCompression", 2),
                                          setInt("ThumbnailDatabaseFilesProcessing", 1)),
       asIs, {"clearThumbsDB 1", "key4 1 1 2 30 1"}, ""},
  });
}

TEST(ApplyFiles, AutoExposureCeilingMonochromeAndExposureMarks) {
  const Block block = [](const KMO_Prefs& o, const KMO_Prefs& n, RecordingFilesPorts& p, KMO_PrefsApplyMarks& m) {
    applyExposureMarksBlock(o, n, p, m);
  };
  const Edit base = [](KMO_Prefs& p) {
    p.ints[pref_key::ForceBayerBW] = 0;
    p.ints[pref_key::dynamicUECalc] = 0;
    p.ints[pref_key::ExposureShiftsOE] = 0;
    p.ints[pref_key::OEUseLinearityLimit] = 0;
    // Not sent unless it changes, as the empty call list of the first case shows.
    p.ints[pref_key::AutoExposureMaxEffectiveISO] = 6400;
    p.floats[pref_key::UELevel1600] = 1.0f;
  };
  const PortSetup noImage = [](RecordingFilesPorts& p) { p.loaded = false; };
  // A filter word of 0 means an image without a colour filter, for which the monochrome setting
  // has nothing to change.
  const PortSetup noFilter = [](RecordingFilesPorts& p) { p.filters = 0; };
  // The ISO ceiling is sent even without an image, whereas monochrome reopens just for a loaded
  // image with a colour filter. The NaN level marks a redisplay with equal settings, since it
  // compares unequal to itself. The linearity limit sets no mark in this block, so a redisplay for
  // it cannot be expected from here.
  runTable(block, {
      {"nothing changed", base, none, asIs, {}, ""},
      {"ISO ceiling, also without an image", base, setInt("AutoExposureMaxEffectiveISO", 12345), noImage,
       {"aeIso 12345"}, "redisplay"},
      {"monochrome for a colour-filter image reopens", base, setInt("ForceBayerBW", 2), asIs, {}, "reopen"},
      {"monochrome for an image without colour filter", base, setInt("ForceBayerBW", 2), noFilter, {}, ""},
      {"monochrome without an image", base, setInt("ForceBayerBW", 1), noImage, {}, ""},
      {"ISO-based under-exposure limit", base, setInt("dynamicUECalc", 1), asIs, {}, "redisplay"},
      {"an under-exposure level", base, setFloat("UELevel1600", 1.5f), asIs, {}, "redisplay"},
      {"a level that is not a number", both(base, setFloat("UELevel", std::numeric_limits<float>::quiet_NaN())),
       none, asIs, {}, "redisplay"},
      {"exposure shifts", base, setInt("ExposureShiftsOE", 1), asIs, {}, "redisplay"},
      {"linearity limit is left to the finish", base, setInt("OEUseLinearityLimit", 1), asIs, {}, ""},
  });
}

}  // namespace
