// The file-type, thumbnail-database and shader blocks inside a whole run of
// the preferences applier: their place in the order and the finish they ask for.
#include <gtest/gtest.h>

#include "prefs/base/kmo_prefs_applier.h"
#include "tests/prefs/recording_applier_port.h"
#include "vocab/pref_keys.h"

namespace {

// Plays one whole run in its constructor, so a test gets a port whose recorded calls are ready to
// read. The change edits the dialog's copy, and the answer 1 accepts it.
struct FilesRun {
  RecordingPort port;
  explicit FilesRun(std::function<void(KMO_Prefs&)> change) {
    port.window.ints[pref_key::ExtProgCheckStart] = 0;
    port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
    // With colour management off an accepted dialog asks for a redisplay even without a change,
    // which would spoil the empty lists expected below.
    port.window.ints[pref_key::ColorManagement] = 1;
    port.answer = [change](RecordingPort& p) {
      change(p.dialog);
      return 1;
    };
    KMO_PrefsApplier(port).run(-1);
  }
};

TEST(PrefsApplierFiles, PNGSupportFlushesAndReloadsButKnownRawTiffsAloneDoNothing) {
  // Flips the setting from whatever it starts at: 2 becomes 0 and 0 becomes 1, so the run sees a
  // real change.
  FilesRun png(
      [](KMO_Prefs& p) { p.ints[pref_key::PNGSupport] = p.ints.value(pref_key::PNGSupport) > 0 ? 0 : 1; });
  EXPECT_EQ(png.port.afterDialog(), (QStringList{"flushRawCache", "reloadFolder"}));
  EXPECT_TRUE(png.port.files.calls.contains("rebuildExtensionData"));

  FilesRun tiffs([](KMO_Prefs& p) { p.strings[pref_key::TIFFKnownRAWs2] = "3:nobody"; });
  EXPECT_EQ(tiffs.port.afterDialog(), QStringList{});
  EXPECT_FALSE(tiffs.port.files.calls.contains("rebuildExtensionData"));
}

TEST(PrefsApplierFiles, BlocksRunInTheirPlaces) {
  FilesRun run([](KMO_Prefs&) {});
  QStringList order;
  for (const QString& call : run.port.files.calls) {
    const QString word = call.section(' ', 0, 0);
    // Neighbouring calls with the same first word count once, but a word that comes back after
    // another is listed again, so a split or moved block shows.
    if (order.isEmpty() || order.last() != word) order << word;
  }
  EXPECT_EQ(order, (QStringList{"fileMenu", "enableXMP", "enableRotation", "xmpPanel", "syncUpload", "dirRefresh",
                                "selectShader", "processingButtons", "imageLimits", "rawMpix", "sizeKeys", "ble",
                                "clearThumbsDB"}));
}

TEST(PrefsApplierFiles, ANewThumbnailDatabaseFolderReopensTheWriterThere) {
  FilesRun run([](KMO_Prefs& p) {
    p.ints[pref_key::p_ThumbnailDatabaseUse] = 1;
    p.strings[pref_key::p_ThumbnailDatabasePath] =
        p.strings.value(pref_key::p_ThumbnailDatabasePath) + "/elsewhere";
  });
  const QStringList requests = run.port.files.calls.filter("dbRequest");
  ASSERT_EQ(requests.size(), 1);
  EXPECT_TRUE(requests[0].startsWith("dbRequest 7 '")) << requests[0].toStdString();
  // The closing quote is part of the match: the requested path must end in the new folder.
  EXPECT_TRUE(requests[0].contains("/elsewhere'"));
  EXPECT_EQ(run.port.afterDialog(), QStringList{});
}

}  // namespace
