/*
 * Checks how CorvidData_wrapper turns option bits into library settings and how it carries a file
 * from opening to a result. Most tests write a small file, call corvidProcessFile and read the
 * outcome from resultCode, processState, supportLevel and imageSources. In these tests
 * processState 8 goes with a completed decode, 1 with preview only, 2 with a failure and 16 with a
 * cancel, while imageSources pairs the path with 1 for raw data or 8 for the preview. Several
 * tests reuse one wrapper, so state left over from an earlier run would show.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "decode/corvid_option_bits.h"
#include "decode/dng_threaded_host.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/decode/zip_writer.h"
#include "tests/support/rawlib/cr3_builder.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/samples.h"

namespace {

using Sources = QList<QPair<qint32, QString>>;

// Only the option bits vary between tests. They go in through the constructor because the DNG host
// is chosen there and not by a later setCorvidFlags.
std::unique_ptr<CorvidData_wrapper> makeWrapper(quint32 bits = 0) {
  return std::make_unique<CorvidData_wrapper>(0, nullptr, bits, nullptr, 1.0f, nullptr);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const std::vector<uint8_t>& bytes) {
  return kmo::test::writeBytes(dir.filePath(name), bytes);
}

TEST(CorvidOptionBits, EachBitMapsOntoTheLibraryWords) {
  // With no bits set the option word is 0x40088, and the rows show what a bit adds: 0x80 adds
  // 0xA00. The six bits of 0xFC000 go to the other word as 0x707, which has a gap, so they cannot
  // be copied across with a single shift.
  const struct {
    quint32 bits;
    unsigned options, rawspeed;
    int p1;
  } cases[] = {
      {0, 0x40088, 0, 0},
      {0x80, 0x40A88, 0, 0},
      {0x800, 0x840088, 0, 0},
      {0x400000, 0x40089, 0, 0},
      {0x400, 0x48088, 0, 0},
      {0x200000, 0x8044088, 0, 0},
      {0x1000, 0x344088, 0, 0},
      {0x201000, 0x8044088, 0, 0},  // every opcode stage wins over stage 3
      {0xFC000, 0x40088, 0x707, 0},
      {0x4000 | 0x80000, 0x40088, 0x401, 0},
      {0x100000, 0x40088, 0, 1},
      {0x1 | 0x2 | 0x4 | 0x10, 0x40088, 0, 0},  // not option-word bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.bits);
    const CorvidOptionWords words = corvidOptionWords(c.bits);
    EXPECT_EQ(words.options, c.options);
    EXPECT_EQ(words.rawspeed, c.rawspeed);
    EXPECT_EQ(words.p1Correction, c.p1);
  }
}

TEST(CorvidOptionBits, OnlyTheConstructorChoosesTheDngHostUse) {
  auto plain = makeWrapper(0);
  // Taken before any flags are changed, as the reference for showing that setCorvidFlags leaves
  // this field alone.
  const unsigned libraryDefault = plain->imgdata.options.dng_sdk_flags;
  auto all = makeWrapper(0x2 | 0x80 | 0x100000);
  EXPECT_EQ(all->imgdata.options.dng_sdk_flags, CorvidData_wrapper::kDngSdkAllKinds);
  EXPECT_EQ(all->imgdata.options.options, 0x40A88u);
  EXPECT_EQ(all->imgdata.output.use_p1_correction, 1);
  EXPECT_NE(all->dngHost, nullptr);

  // Bit 0x2 is stored in optionBits but does not switch the DNG flags on after construction, while
  // 0x8000 takes effect at once as rawspeed flag 0x2.
  plain->setCorvidFlags(0x2 | 0x8000);
  EXPECT_EQ(plain->imgdata.options.dng_sdk_flags, libraryDefault);
  EXPECT_EQ(plain->imgdata.options.rawspeed_flags, 0x2u);
  EXPECT_EQ(plain->optionBits, 0x8002u);
  // Clearing the bits returns the option word to its base and resets the P1 correction, yet the
  // DNG flags chosen at construction stay.
  all->setCorvidFlags(0);
  EXPECT_EQ(all->imgdata.options.options, 0x40088u);
  EXPECT_EQ(all->imgdata.output.use_p1_correction, 0);
  EXPECT_EQ(all->imgdata.options.dng_sdk_flags, CorvidData_wrapper::kDngSdkAllKinds);
}

TEST(VendorDNGOptions, ParsedAsLowerCaseVendorsAndSearchedInKeyOrder) {
  auto w = makeWrapper();
  // Leica and LEICA fold into one key and the later value, 3, wins. Entries without exactly one
  // colon (the empty one, odd, a:b:c) are dropped, and a value that is not a number is kept as 0.
  w->setVendorDNGOptions("Leica:1;hasselblad:6;;odd;a:b:c;x:y;LEICA:3");
  const QMap<QString, quint32> expected{{"leica", 3}, {"hasselblad", 6}, {"x", 0}};
  EXPECT_EQ(w->vendorDNGOptions, expected);

  // A key matches when the maker contains it, and QMap iterates in ascending key order. Both keys
  // match here; le comes first, so its value 2 gives 0x2000 and the exact name is not reached.
  const QMap<QString, quint32> vendors = parseVendorDNGOptions("leica:1;le:2");
  EXPECT_EQ(vendorDNGExtraOptions(vendors, "leica"), 0x2000u) << "le sorts before leica";
  EXPECT_EQ(vendorDNGExtraOptions(vendors, "hasselblad"), 0u);
  // The value lands at bit 12 and three bits of it survive: 15 gives 0x7000, not 0xF000.
  EXPECT_EQ(vendorDNGExtraOptions(parseVendorDNGOptions("has:15"), "hasselblad"), 0x7000u);
  EXPECT_EQ(vendorDNGExtraOptions(parseVendorDNGOptions("Has:1"), "Hasselblad"), 0u)
      << "the search is case-sensitive on the lower-cased maker";
}

TEST(CorvidDataWrapper, AFileTooShortToSniffFailsToOpen) {
  QTemporaryDir dir;
  auto w = makeWrapper();
  w->corvidProcessFile(writeFile(dir, "four.raw", {1, 2, 3, 4}), 1);
  EXPECT_EQ(w->resultCode, CORVID_IO_ERROR);
  EXPECT_EQ(w->supportLevel, 3);
  EXPECT_EQ(w->processState, 2);
  EXPECT_TRUE(w->imageSources.isEmpty());
  // A missing file ends with the same code as one that is too short, so the code alone does not
  // tell them apart.
  w->corvidProcessFile(dir.filePath("missing.raw"), 1);
  EXPECT_EQ(w->resultCode, CORVID_IO_ERROR);
}

TEST(CorvidDataWrapper, RawPixelLimitIsInclusive) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "small.dng", kmo::test::makeSmallDng(true, 64, 48));
  auto w = makeWrapper();
  // 64 x 48 is 3072 pixels, exactly the limit, and the raw data is decoded. At 3071 below, the
  // same file falls back to its preview, with source kind 8 instead of 1.
  w->maxRawPixels = 64 * 48;
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->resultCode, 0);
  EXPECT_EQ(w->processState, 8);
  EXPECT_EQ(w->supportLevel, 0);
  EXPECT_EQ(w->imageSources, (Sources{{1, path}}));
  EXPECT_FALSE(w->exifTags.isEmpty());

  w->maxRawPixels = 64 * 48 - 1;
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->processState, 1);
  EXPECT_EQ(w->supportLevel, 2);
  EXPECT_EQ(w->imageSources, (Sources{{8, path}}));
}

// What of a file's raw data the viewer shows, by the colour count and the
// filter code the library found: special layouts (filter codes 1 to 999
// other than X-Trans's 9) and Foveon data show their preview only, and so
// do colour counts other than 1, 3 and 4; the metadata of Foveon and of
// special layouts is not read either.
TEST(CorvidDataWrapper, ColourCountsAndFilterLayoutsDecideWhatIsShown) {
  struct Case {
    int colors;
    unsigned filters;
    bool foveon;
    int image;  // checkImageSupported
    int exif;   // checkExifSupported
  };
  const Case cases[] = {
      {3, 0, false, 0, 0},          {3, 0x94949494u, false, 0, 0}, {3, 9, false, 0, 0},
      {3, 1, false, 2, 2},          {3, 2, false, 2, 2},           {3, 999, false, 2, 2},
      {3, 1000, false, 0, 0},       {1, 0, false, 0, 0},           {4, 0, false, 0, 0},
      {0, 0, false, 2, 0},          {2, 0, false, 2, 0},           {5, 0, false, 2, 0},
      {3, 0, true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colors << " colours, filters " << c.filters << (c.foveon ? ", Foveon" : ""));
    // No file is opened: the checks work from the fields set here, so each combination can be
    // tried without a matching camera file.
    auto w = makeWrapper();
    w->maxRawPixels = 1000;
    w->imgdata.raw.identity.colors = c.colors;
    w->imgdata.raw.identity.filters = c.filters;
    w->imgdata.raw.identity.is_foveon = c.foveon ? 1 : 0;
    // 40 x 25 is 1000 pixels, exactly maxRawPixels, so size does not affect the first two checks.
    // With 26 rows it is 1040, and the result is 2 whatever the colours and filters.
    w->imgdata.sizes.raw_width = 40;
    w->imgdata.sizes.raw_height = 25;
    EXPECT_EQ(w->checkImageSupported(QStringLiteral("f.raw")), c.image);
    EXPECT_EQ(w->checkExifSupported(), c.exif);
    // The pixel limit is inclusive.
    w->imgdata.sizes.raw_height = 26;
    EXPECT_EQ(w->checkImageSupported(QStringLiteral("f.raw")), 2);
  }
}

TEST(CorvidDataWrapper, DisabledRawDecodingLeavesThePreviewOnly) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "small.dng", kmo::test::makeSmallDng(true, 64, 48));
  // Bit 0x10 does not show up in the library's option words; the wrapper acts on it when it
  // processes a file.
  auto w = makeWrapper(0x10);
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->supportLevel, 2);
  EXPECT_EQ(w->processState, 1);
  // Leaving the raw data out by option is not an error: the code stays 0 and only the state and
  // support level tell.
  EXPECT_EQ(w->resultCode, 0);
  // The bit is looked at again for each file, so clearing it on the same wrapper is enough for a
  // full decode.
  w->setCorvidFlags(0);
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->processState, 8);
}

TEST(CorvidDataWrapper, ACancelledDecodeAddsNoImageSource) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "small.dng", kmo::test::makeSmallDng(true, 64, 48));
  auto w = makeWrapper();
  w->imgdata.options.dng_sdk_flags = 0;  // the library's own DNG loader, which polls the request
  // The request comes from another thread while the raw data is loading.
  w->set_progress_handler(
      [](void* data, int stage, int, int) {
        // The handler returns 0 at every stage; the stop comes from setCancelFlag on the wrapper
        // passed as its data pointer.
        if (stage == CORVID_PROGRESS_LOAD_RAW) static_cast<CorvidData_wrapper*>(data)->setCancelFlag();
        return 0;
      },
      w.get());
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->resultCode, CORVID_CANCELLED_BY_CALLBACK);
  EXPECT_EQ(w->processState, 16);
  EXPECT_TRUE(w->imageSources.isEmpty());
  // The handler must go before the second run, or it would cancel again. That run completes
  // without a clearCancelFlag call in between.
  w->set_progress_handler(nullptr, nullptr);
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->processState, 8);
}

TEST(CorvidDataWrapper, ACancelReachesTheDngHostThroughTheWrappersSniffer) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "small.dng", kmo::test::makeSmallDng(true, 64, 48));
  // Bit 0x2 asks for the DNG host and 0x4 makes it the threaded one, so the cancel is tried on
  // both kinds.
  for (quint32 bits : {0x2u, 0x2u | 0x4u}) {
    SCOPED_TRACE(bits);
    auto w = makeWrapper(bits);
    auto* threaded = dynamic_cast<dng_threaded_host*>(w->dngHost.get());
    EXPECT_EQ(threaded != nullptr, (bits & 0x4) != 0);
    if (threaded) {
      EXPECT_EQ(threaded->threadCount, QThread::idealThreadCount());
    }
    // The host holds the address of a member of the wrapper, so the sniffer has to stay in place
    // as long as the host may poll it.
    EXPECT_EQ(w->dngHost->Sniffer(), &w->abortSniffer);
    // Only the host's sniffer sees this request: the library's own one is clear.
    w->abortSniffer.abortCount = 1;
    // The request was made before the call and still stops it: processing a file does not reset
    // the sniffer first.
    w->corvidProcessFile(path, 0);
    EXPECT_EQ(w->resultCode, CORVID_CANCELLED_BY_CALLBACK);
    EXPECT_EQ(w->processState, 16);
    // Needed before the next decode through the host, since the sniffer's count stays set after a
    // cancelled run.
    w->clearCancelFlag();
    EXPECT_EQ(w->abortSniffer.abortCount.load(), 0);
    w->corvidProcessFile(path, 0);
    EXPECT_EQ(w->processState, 8);
    EXPECT_NE(w->imgdata.process_warnings & 0x20000, 0u);  // decoded by the host
    // One call also reaches the host's sniffer, so callers need not know which decoder is at work.
    w->setCancelFlag();
    EXPECT_EQ(w->abortSniffer.abortCount.load(), 1);
  }
}

TEST(CorvidDataWrapper, ARawFileInsideAnEipPackageIsReadInPlace) {
  QTemporaryDir dir;
  const std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 64, 48);
  // The raw member is the second one, behind a small XML member, so the stream must begin at an
  // offset inside the package.
  const std::vector<kmo::test::ZipMember> members = {{"meta.xml", {1, 2, 3}}, {"0.IIQ", dng}};
  const QString package = writeFile(dir, "p.eip", kmo::test::buildZip(members).bytes);
  auto w = makeWrapper();
  ASSERT_EQ(w->open_qfile(package), 0);
  EXPECT_STREQ(w->imgdata.identity.model, "Fixture One");
  // The stream reports the size of the member, not of the package, so offsets relative to the end
  // stay inside the raw file.
  EXPECT_EQ(w->internal_data.input->size(), qint64(dng.size()));
  EXPECT_EQ(w->internal_data.input_internal, 1);
  EXPECT_EQ(w->unpack(), 0);
  // Recycling also closes the stream that open_qfile set up; the pointer must be null afterwards,
  // not dangling.
  w->recycle();
  EXPECT_EQ(w->internal_data.input, nullptr);

  // A zip whose version byte is not 20 goes to the library as it is.
  const QString plainZip = writeFile(dir, "p.zip", kmo::test::buildZip(members, 10).bytes);
  // The members are the same as before, so the version byte alone decides that no inner file is
  // looked for. The failed open leaves no internal stream marked.
  EXPECT_EQ(w->open_qfile(plainZip), CORVID_FILE_UNSUPPORTED);
  EXPECT_EQ(w->internal_data.input_internal, 0);

  // A window opened by hand, without a package lookup.
  const kmo::test::ZipLayout layout = kmo::test::buildZip(members);
  const QString other = writeFile(dir, "q.bin", layout.bytes);
  // The window is given as the data offset of member 1 and its length, which is what the package
  // lookup would otherwise have to find.
  EXPECT_EQ(w->open_ldatastream(other, layout.dataOffsets[1], qint64(dng.size())), 0);
  EXPECT_STREQ(w->imgdata.identity.model, "Fixture One");
  EXPECT_EQ(w->open_ldatastream(dir.filePath("none"), 0, 0), CORVID_IO_ERROR);
}

TEST(CorvidDataWrapper, RecycleDropsSourcesAndTagsButKeepsThePreviewBlock) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "small.dng", kmo::test::makeSmallDng(true, 64, 48));
  auto w = makeWrapper();
  // Gives the bitmap a 4 x 4 block before any decode, so that there is memory for recycle to keep.
  w->previewBitmap.width = w->previewBitmap.height = w->previewBitmap.pitch = 4;
  ASSERT_TRUE(w->previewBitmap.ensureCapacity());
  w->corvidProcessFile(path, 1);
  ASSERT_EQ(w->processState, 8);
  w->recycle();
  EXPECT_TRUE(w->imageSources.isEmpty());
  EXPECT_TRUE(w->exifTags.isEmpty());
  EXPECT_NE(w->previewBitmap.memory, nullptr);
  // The state outlives the data: after recycle it still says 8 although sources and tags are gone,
  // so it does not prove that an image is loaded.
  EXPECT_EQ(w->processState, 8);
}

// A CR3 whose raw track lies past the end of the file, with a whole large
// preview (a 64 x 48 JPEG) before its media data.
std::vector<uint8_t> cr3WithCutRawData() {
  using namespace kmo::test::cr3;
  kmo::test::JpegRecipe recipe;
  recipe.width = 64;
  recipe.height = 48;
  const Bytes jpeg = kmo::test::makeJpeg(recipe);
  // The preview header is 32 bytes, zero but for the PRVW mark at byte 12 and the width and
  // height, 64 and 48, in bytes 23 and 25.
  Bytes header(32, 0);
  std::memcpy(header.data() + 12, "PRVW", 4);
  header[23] = 64;
  header[25] = 48;
  const Bytes previewUuid = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                             0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
  TrackTables raw;
  // The one sample is placed at 1 MiB with 4096 bytes, far beyond this small file. The track's
  // description stays valid, so opening works and the failure comes when the raw data is read.
  raw.chunk_offsets = {1u << 20};
  raw.sizes = {4096};
  CrxHeader h;
  // The tile is as large as the picture, which makes a single tile.
  h.width = h.tile_width = 256;
  h.height = h.tile_height = 128;
  const Bytes moov = box("moov", track("vide", stsd("CRAW", box("CMP1", cmp1Payload(h))), raw));
  return cat({ftyp(), moov, box("uuid", cat({previewUuid, header, jpeg})), box("mdat", Bytes(64, 0))});
}

// Broken raw data empties the library's object; the preview unpacked before
// it is there again afterwards, decoded or left compressed as asked, for the
// display to show instead of the raw data.
TEST(CorvidDataWrapper, ABrokenRawKeepsItsPreviewForTheDisplay) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "cut.cr3", cr3WithCutRawData());
  auto w = makeWrapper();
  // A budget of 1 decodes the preview into the bitmap; -1 leaves it as JPEG data in the thumbnail.
  for (const qint32 previewMpix : {1, -1}) {
    SCOPED_TRACE(previewMpix);
    w->corvidProcessFile(path, previewMpix);
    EXPECT_EQ(w->resultCode, CORVID_IO_ERROR);
    EXPECT_EQ(w->supportLevel, 3);
    EXPECT_EQ(w->processState, 2);
    // The preview is listed as a source even though the result is an error, so a caller must not
    // take a failed code to mean there is nothing to show.
    EXPECT_EQ(w->imageSources, (Sources{{8, path}}));
    EXPECT_EQ(w->imgdata.thumbnail.format, CORVID_THUMBNAIL_JPEG);
    EXPECT_NE(w->imgdata.thumbnail.data, nullptr);
    EXPECT_EQ(w->imgdata.thumbnail.width, 64);
    EXPECT_STREQ(w->imgdata.identity.make, "Canon");
    // The second pass follows one that left a width of 64, so the expected 0 also shows that the
    // bitmap's geometry is reset for each file.
    EXPECT_EQ(w->previewBitmap.width, previewMpix > 0 ? 64 : 0);
  }
  // Without the preview first nothing was unpacked to keep.
  w->previewFirst = false;
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->supportLevel, 3);
  EXPECT_EQ(w->imgdata.thumbnail.data, nullptr);
}

// Real camera files.
TEST(CorvidDataWrapperSamples, ACompleteDngDecodesWithItsPreview) {
  KMO_NEED_SAMPLES();
  const QString path = QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng"));
  auto w = makeWrapper();
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->resultCode, 0);
  EXPECT_EQ(w->processState, 8);
  EXPECT_EQ(w->supportLevel, 0);
  EXPECT_EQ(w->imageSources, (Sources{{1, path}}));
  EXPECT_EQ(w->previewBitmap.width, 1024);
  EXPECT_EQ(w->previewBitmap.height, 683);
  // 1024 pixels of 4 bytes take 4096, so each row carries 128 bytes of padding. Code that walks
  // the rows must step by the pitch.
  EXPECT_EQ(w->previewBitmap.pitch, 4224);
  EXPECT_EQ(w->previewBitmap.bytesPerPixel, 4);
  EXPECT_TRUE(w->imgdata.process_warnings & 0x20000) << "decoded by the DNG host";
  // Tag 0x010F is the TIFF Make tag.
  EXPECT_EQ(w->exifTags.value(0x010F).text, "Canon");

  // Without a preview budget the preview is not decoded.
  w->corvidProcessFile(path, 0);
  EXPECT_EQ(w->processState, 8);
  // The run before left 1024 and 4 here, so 0 and 1 are reset values and not leftovers.
  EXPECT_EQ(w->previewBitmap.width, 0);
  EXPECT_EQ(w->previewBitmap.bytesPerPixel, 1);
}

// A GoPro file's raw data is VC-5 coded, which no decoder of this build
// reads: the file is not broken, and its metadata stays for the display.
TEST(CorvidDataWrapperSamples, ARawCodingWithoutADecoderKeepsTheFilesMetadata) {
  KMO_NEED_SAMPLES();
  const QString path = QString::fromStdString(kmo::test::samplePath("gopro/Hero8.GPR"));
  auto w = makeWrapper();
  w->corvidProcessFile(path, 1);
  EXPECT_EQ(w->resultCode, CORVID_FILE_UNSUPPORTED);
  // Level 2, as for other preview-only files, keeps a coding without a decoder apart from broken
  // raw data, which gets level 3.
  EXPECT_EQ(w->supportLevel, 2);
  EXPECT_EQ(w->imageSources, (Sources{{8, path}}));
  EXPECT_STREQ(w->imgdata.identity.make, "GoPro");
  EXPECT_STREQ(w->imgdata.identity.model, "HERO8 Black");
  EXPECT_EQ(w->imgdata.sizes.raw_width, 4000);
}

TEST(CorvidDataWrapperSamples, PreviewOnlyAndBrokenFilesKeepTheirPreview) {
  KMO_NEED_SAMPLES();
  const struct {
    const char* file;
    qint32 supportLevel, processState;
    int previewWidth, previewHeight;  // -1: not checked
  } cases[] = {
      {"sigma/Sigma.x3f", 2, 1, -1, -1},  // Foveon
      {"sony/sample.arw", 3, 2, 160, 120},
      {"panasonic/Panasonic.rw2", 3, 2, 8, 8},  // its CFA code gives a 2 x 2 pattern
  };
  // One wrapper goes through all the files, so a preview left by one file would show up in the
  // checks of the next.
  auto w = makeWrapper();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = QString::fromStdString(kmo::test::samplePath(c.file));
    w->corvidProcessFile(path, 1);
    EXPECT_EQ(w->supportLevel, c.supportLevel);
    EXPECT_EQ(w->processState, c.processState);
    EXPECT_EQ(w->imageSources, (Sources{{8, path}}));
    // The Foveon row has -1 for its sizes and skips this; its source entry is still checked above.
    if (c.previewWidth >= 0) {
      EXPECT_EQ(w->previewBitmap.width, c.previewWidth);
      EXPECT_EQ(w->previewBitmap.height, c.previewHeight);
    }
  }
}

}  // namespace

// The decoder's memory allowance for unpacking follows the raw pixel limit:
// 8 MiB a megapixel, never less than 2048 MiB, at most what 32 bits hold.
TEST(CorvidDataWrapper, TheUnpackingMemoryAllowanceFollowsThePixelLimit) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "small.dng", kmo::test::makeSmallDng(true, 64, 48));
  // 256 Mi pixels at 8 bytes make exactly 2048 MiB, where the floor ends; 257 Mi give 2056 and 300
  // Mi give 2400. The last limit would come to 2^43 MiB and is held at the 32-bit maximum.
  const struct {
    qint64 maxPixels;
    unsigned mb;
  } cases[] = {{64 * 48, 2048},
               {(qint64(256) << 20) - 1, 2048},
               {qint64(256) << 20, 2048},
               {qint64(257) << 20, 2056},
               {qint64(300) << 20, 2400},
               {qint64(1) << 60, 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxPixels);
    auto w = makeWrapper();
    w->maxRawPixels = c.maxPixels;
    // The picture has 3072 pixels, which even the smallest limit in the table admits, so the
    // decode succeeds in each case.
    w->corvidProcessFile(path, 1);
    EXPECT_EQ(w->resultCode, 0);
    EXPECT_EQ(w->imgdata.options.max_raw_memory_mb, c.mb);
  }
}
