/*
 * Runs the culling code against a fake host and real files in a temporary folder, then checks the
 * sidecars and JPEGs on disk, the undo records, the boxes and the host's log of calls. A test
 * lists images in `host.rows`, names the checked files or the current one, sets preferences and
 * faults, and then starts a single write, a batch or an undo. Records that a batch leaves in
 * `host.undo` are handed back to the matching undo method, and the old values are read from the
 * files again. Setup has to come before the call under test, because the host answers from its
 * fields during that call.
 */
#include "culling/base/kmo_culling.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/culling/fake_culling_host.h"
#include "tests/support/xmp/foreign_sidecar.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "vocab/flip_orientation.h"
#include "vocab/kmo_file_io.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_write.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_kmo_culling_test {

namespace {

using box_call_t = kmo::test::culling_box_call_t;
using FakeHost = kmo::test::FakeCullingHost;

// A fatal assertion needs a function without a return value and ends this helper alone, so the
// calling test goes on after a failed write.
void put(const QString& path, const QByteArray& data) { ASSERT_FALSE(kmo::test::writeBytes(path, data).isEmpty()); }

// A listed image file and, for a rating of -1 or more, its sidecar.
void addImage(FakeHost& host, const QString& name, int rating = -2) {
  // The default rating of -2 gives an image without a sidecar, while -1, a reject, does get one.
  // The sidecar takes the image's base name, so "a.CR2" is paired with "a.xmp".
  const QString image = host.path(name);
  put(image, "image bytes");
  if (rating >= -1)
    put(host.path(QFileInfo(name).completeBaseName() + ".xmp"),
        kmo::test::xmpPacket({{"xmp:Rating", QString::number(rating)}}));
  // Rows keep the order of the calls, so the tests can address the first image added as
  // `host.rows[0]`.
  host.rows << image;
}

// The sha256 of every file of a folder.
QMap<QString, QByteArray> sha256Table(const QString& folder) {
  // The table is keyed by file name, so comparing two of them finds a file that was added or
  // removed as well as one whose bytes changed.
  QMap<QString, QByteArray> table;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(kmo::test::readBytes(info.filePath()));
    table.insert(info.fileName(), hash.result());
  }
  return table;
}

// A sidecar that does not parse answers "(none)" and a property that is not there answers "-", so
// a test expecting a missing property does not pass on a broken file.
QString property(const QString& sidecar, const char* ns, const char* name) {
  KMO_XmpTree tree;
  if (!tree.parse(kmo::test::readBytes(sidecar))) return QStringLiteral("(none)");
  QString value;
  return tree.getText(ns, name, value) == xmp_get_t::found ? value : QStringLiteral("-");
}

// Reads through the host, as the code under test does, so the result is what a later read of the
// file would give and not what the last write claimed.
int ratingOf(FakeHost& host, const QString& image) {
  XMPData data;
  host.readXMP(image, data, XMPF_RATING);
  return data.rating;
}

// ---- one file ----

TEST(CullingWrite, XmpOffAnswersOneAndChangesNoFile) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "a.CR2", 2);
  host.prefs["UseXMP"] = 0;
  const auto before = sha256Table(dir.path());
  KMO_Culling culling(host);
  XMPData data;
  data.rating = 5;
  // The answer is 1, the same as after a successful write. That nothing was written shows only in
  // the hashes and in the host's empty list of writes.
  EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_RATING), 1);
  EXPECT_EQ(sha256Table(dir.path()), before);
  EXPECT_TRUE(host.writes.isEmpty());
}

TEST(CullingWrite, PreferenceFieldsUrgencyAndCameraRawExposure) {
  struct row_t {
    int style;
    int urgencyPref;
    const char* urgency;
  };
  // Label 3 is stored as urgency 2 under styles 1 and 3 when the preference is on. Style 0 leaves
  // the urgency out, and so does the preference when it is off.
  const row_t rows[] = {{1, 1, "2"}, {0, 1, "-"}, {1, 0, "-"}, {3, 1, "2"}};
  for (const row_t& r : rows) {
    // The trace joins both values into one number, so 31 stands for style 3 with the preference
    // on.
    SCOPED_TRACE(r.style * 10 + r.urgencyPref);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    addImage(host, "a.CR2");
    host.prefs["XmpLabelStyle"] = r.style;
    host.prefs["WritePhotoshopUrgency"] = r.urgencyPref;
    KMO_Culling culling(host);
    XMPData data;
    data.label = 3;
    EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_LABEL), 1);
    EXPECT_EQ(property(host.path("a.xmp"), photoshop_xmp_namespace_uri, "Urgency"), r.urgency);
  }

  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "e.CR2");
  host.prefs["AdobeExposureInverseBLE"] = 1;
  KMO_Culling culling(host);
  XMPData data;
  data.exposure = 1.0f;
  EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_PROCESSING | XMPF_CRS), 1);
  // The write completes the caller's own `data`: the camera-raw exposure is filled in there, and
  // the same 0.3 has to stand in the sidecar.
  EXPECT_NEAR(data.crsExposure, 0.3f, 1e-5);
  EXPECT_NEAR(property(host.path("e.xmp"), crs_xmp_namespace_uri, "Exposure").toDouble(), 0.3, 1e-6);
}

// The fields a write completes from the preferences: the camera-raw
// exposure against the baseline in use, the linear curve, the settings
// text and the process version.
TEST(CullingWrite, PreferencesCompleteTheExposureCurveAndSettingsOfAWrite) {
  // The first nine fields after the name are the input, the last four what the write has to make
  // of it: the exposure, whether the linear curve joins the mask, whether settings text is passed,
  // and the process version kept in the data.
  struct row_t {
    const char* what;
    unsigned mask;
    float exposure;
    int useAdobeBle, inverseBle;
    float camera, full;
    int toneCurve, processVersion, linearCurve;
    float crs;  // XMP_EXPOSURE_NONE: left as it was
    bool linear, settings;
    int storedVersion;
  };
  // Also the expected result where the write does not touch the camera-raw exposure, since `data`
  // starts out without one.
  const float none = XMP_EXPOSURE_NONE;
  const unsigned proc = XMPF_PROCESSING | XMPF_CRS;
  // The full baseline is subtracted: 1.0 - 0.4 = 0.6. `UseAdobeBLE` keeps that result even with
  // the inverse on. An exposure of -12.0 still counts and gives -12.5, while -12.5 itself is taken
  // as no exposure. The linear curve is left out by tone curve 4, by process version 2, by its
  // preference being off, or by a mask without the camera-raw bit.
  const row_t rows[] = {
      {"full baseline", proc, 1.0f, 0, 0, -999.0f, 0.4f, 3, 1, 1, 0.6f, true, true, 1},
      {"no camera baseline", proc, 1.0f, 0, 1, -999.0f, 0.4f, 3, 1, 1, 0.3f, true, true, 1},
      {"camera baseline", proc, 1.0f, 0, 1, 0.5f, 0.4f, 3, 1, 1, 0.45f, true, true, 1},
      {"own baseline wins", proc, 1.0f, 1, 1, 0.5f, 0.4f, 3, 1, 1, 0.6f, true, true, 1},
      {"lowest exposure", proc, -12.0f, 0, 0, -999.0f, 0.5f, 3, 1, 1, -12.5f, true, true, 1},
      {"no exposure", proc, -12.5f, 0, 0, -999.0f, 0.5f, 3, 1, 1, none, true, true, 1},
      {"white balance", XMPF_WB | XMPF_CRS, 1.0f, 0, 0, -999.0f, 0.0f, 0, 1, 1, none, true, true, 1},
      {"contrast", XMPF_CONTRAST | XMPF_CRS, 1.0f, 0, 0, -999.0f, 0.0f, 0, 1, 1, none, false, true, 1},
      {"no camera raw", XMPF_PROCESSING, 1.0f, 0, 0, -999.0f, 0.0f, 3, 1, 1, 1.0f, false, true, 1},
      {"tone curve", proc, 1.0f, 0, 0, -999.0f, 0.0f, 4, 1, 1, 1.0f, false, true, 1},
      {"process version", proc, 1.0f, 0, 0, -999.0f, 0.0f, 3, 2, 1, 1.0f, false, true, 2},
      {"linear off", proc, 1.0f, 0, 0, -999.0f, 0.0f, 3, 1, 0, 1.0f, false, true, 1},
      {"rating", XMPF_RATING | XMPF_CRS, 1.0f, 0, 0, -999.0f, 0.0f, 3, -4, 1, none, false, false, 0},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    addImage(host, "p.CR2");
    host.prefs["UseAdobeBLE"] = r.useAdobeBle;
    host.prefs["AdobeExposureInverseBLE"] = r.inverseBle;
    host.prefs["ToneCurveType"] = r.toneCurve;
    host.prefs["AdobeProcessVersion"] = r.processVersion;
    host.prefs["AdobeXMPWriteLinearCurve"] = r.linearCurve;
    host.prefs["XmpLabelStyle"] = 2;
    host.cameraBaseline = r.camera;
    host.fullBaseline = r.full;
    KMO_Culling culling(host);
    XMPData data;
    data.exposure = r.exposure;
    data.rating = 3;
    EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, r.mask), 1);
    // The tolerance is needed because the subtraction is done in float: 1.0 - 0.4 does not give
    // exactly 0.6.
    EXPECT_NEAR(data.crsExposure, r.crs, 1e-5);
    EXPECT_EQ(data.processVersion, r.storedVersion);
    // The label style is filled in from the preferences for all the masks of the table, though
    // none of them names the label.
    EXPECT_EQ(data.labelStyle, 2);
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(bool(host.writes[0].mask & XMPF_LINEAR_CURVE), r.linear);
    // The linear curve is the one bit that the write may add; the rest of the caller's mask has to
    // reach the writer unchanged.
    EXPECT_EQ(host.writes[0].mask & ~unsigned(XMPF_LINEAR_CURVE), r.mask);
    EXPECT_EQ(host.writes[0].settingsString, r.settings ? QStringLiteral("BLE:0") : QString());
  }
}

TEST(CullingWrite, SidecarOfThePairedJpegIsGuardedByTheQuestion) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "X.CR2");
  put(host.path("X.JPG"), "jpeg bytes");
  host.rows << host.path("X.JPG");
  const QString sidecar = host.path("X.xmp");
  // The sidecar states that it belongs to the JPG, so writing the RAW file's rating into it would
  // overwrite the values of another listed file.
  put(sidecar, kmo::test::foreignSidecar("photoshop:SidecarForExtension=\"JPG\" xmp:Rating=\"1\""));
  const QByteArray before = kmo::test::readBytes(sidecar);
  KMO_Culling culling(host);

  XMPData data;
  data.rating = 4;
  host.boxAnswers = {false};  // Cancel
  // The answer 2 stands for a write the user cancelled, apart from 1 for done and 0 for failed.
  EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_RATING), 2);
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::OverwriteOtherSidecar);
  EXPECT_TRUE(host.boxes[0].text.contains("<b>X.CR2</b>") && host.boxes[0].text.contains("<b>X.JPG</b>"));
  EXPECT_EQ(kmo::test::readBytes(sidecar), before);
  EXPECT_TRUE(host.writes.isEmpty());

  // Without the check the same call writes at once. The count of boxes stays at the one from
  // before, and the other owner is still named to the writer.
  host.prefs["CheckOtherXMPBeforeWrite"] = 0;
  EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_RATING), 1);
  EXPECT_EQ(host.boxes.size(), 1);
  ASSERT_EQ(host.writes.size(), 1);
  EXPECT_EQ(host.writes[0].other, host.path("X.JPG"));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 4);
}

// The sidecar's other owner is named to the writer only while the list
// holds it: an unlisted JPEG beside the RAW file is not another file's.
TEST(CullingWrite, AnUnlistedOtherOwnerOfTheSidecarIsNotNamed) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "X.CR2");
  put(host.path("X.JPG"), "jpeg bytes");
  // The sidecar names the JPG as its owner and the JPG is on disk, but it was not added to
  // `host.rows`, which is what decides here.
  put(host.path("X.xmp"), kmo::test::foreignSidecar("photoshop:SidecarForExtension=\"JPG\" xmp:Rating=\"1\""));
  host.prefs["CheckOtherXMPBeforeWrite"] = 0;
  KMO_Culling culling(host);
  XMPData data;
  data.rating = 3;
  EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_RATING), 1);
  ASSERT_EQ(host.writes.size(), 1);
  EXPECT_TRUE(host.writes[0].other.isEmpty());
  EXPECT_EQ(ratingOf(host, host.rows[0]), 3);
}

TEST(CullingWrite, ReadOnlyJpegWarnsAndFallsBackToASidecarOnlyWhenAsked) {
  for (const int fallback : {1, 0}) {
    SCOPED_TRACE(fallback);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    const QString jpeg = host.path("ro.jpg");
    ASSERT_FALSE(kmo::test::writeBytes(jpeg, kmo::test::jpegWithXmp()).isEmpty());
    QFile::setPermissions(jpeg, QFile::ReadOwner);
    host.rows << jpeg;
    // The writer's flag and the preference are set together, so that the values go to the JPEG
    // itself and not to a sidecar from the start.
    host.config.flags |= XMPW_WRITE_JPEG;
    host.prefs["WriteXMPToJPEGs"] = 1;
    host.prefs["WriteXMPToJPEGFallbackToSidecar"] = fallback;
    KMO_Culling culling(host);
    XMPData data;
    data.rating = 2;
    // An empty path stands for the current file. With none set the call fails before it reaches
    // the writer; once `host.current` is set, the same call works on the JPEG.
    EXPECT_EQ(culling.setCFXMPData(QString(), data, XMPF_RATING), 0);  // no current file
    EXPECT_EQ(host.writes.size(), 0);
    host.current = jpeg;
    EXPECT_EQ(culling.setCFXMPData(QString(), data, XMPF_RATING), fallback ? 1 : 0);
    ASSERT_GE(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::JpegWriteFailed);
    EXPECT_TRUE(host.boxes[0].text.endsWith(": file is read-only"));
    // With the fallback the writer is called twice, first for the JPEG and then for the sidecar,
    // and the second success turns the answer into 1.
    EXPECT_EQ(host.writes.size(), fallback ? 2 : 1);
    EXPECT_EQ(QFile::exists(host.path("ro.xmp")), fallback == 1);

    // Quiet writes show nothing and do not fall back.
    host.boxes.clear();
    // The quiet bit wins over the fallback preference: even in the round with the fallback on, the
    // answer is 0.
    EXPECT_EQ(culling.setCFXMPData(jpeg, data, XMPF_RATING | XMPF_QUIET), 0);
    EXPECT_TRUE(host.boxes.isEmpty());
  }
}

// The box of a JPEG that cannot take the values names why: read-only, not
// a file, a full disk, or else the general advice.
TEST(CullingWrite, JpegFailureBoxesNameTheReason) {
  // Makes a JPEG that could take the values, so that a failure comes from the permission or the
  // disk error and not from the file's content.
  const auto validJpeg = [](const QString& p) {
    ASSERT_FALSE(kmo::test::writeBytes(p, kmo::test::jpegWithXmp()).isEmpty());
  };
  // `make` puts the obstacle in place under the given path, and `ending` is what follows the
  // common first part of the box text.
  const struct {
    const char* what;
    std::function<void(const QString&)> make;
    int writeError;  // 0: the disk writes
    const char* ending;
  } cases[] = {
      {"read-only", [&](const QString& p) {
         validJpeg(p);
         QFile::setPermissions(p, QFile::ReadOwner);
       }, 0, ": file is read-only"},
      {"a folder of that name", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, 0,
       ": file is not exists or not regular file"},
      {"a full disk", validJpeg, ENOSPC, ": the disk is full.<p>The file was left as it was."},
      {"a failing disk", validJpeg, EIO,
       ".<p>Check card write lock switch, available disk space, or folder/file access rights."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    const QString jpeg = host.path("x.jpg");
    c.make(jpeg);
    const QByteArray before = kmo::test::readBytes(jpeg);
    host.rows << jpeg;
    host.current = jpeg;
    host.config.flags |= XMPW_WRITE_JPEG;
    host.prefs["WriteXMPToJPEGs"] = 1;
    KMO_Culling culling(host);
    XMPData data;
    data.rating = 2;
    {
      // The fault lasts for this block alone: the JPEG is made before it and read again after it,
      // so the test's own file work does not meet the error.
      KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Write, c.writeError);
      KMO_ScopedFileIO scoped(c.writeError ? &faulty : nullptr);
      EXPECT_EQ(culling.setCFXMPData(QString(), data, XMPF_RATING), 0);
    }
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::JpegWriteFailed);
    EXPECT_EQ(host.boxes[0].text,
              QStringLiteral("XMP data block in file <b>%1</b> cannot be created or updated").arg(jpeg) +
                  QString::fromLatin1(c.ending));
    // A disk that fails during the write must not leave a half-written JPEG behind, so the bytes
    // are compared for the two disk errors.
    if (c.writeError) EXPECT_EQ(kmo::test::readBytes(jpeg), before);
  }
}

// A raw's paired JPEG takes the values too; when it cannot, the write of
// the raw still counts and the box names the JPEG. Every write is noted
// once notes are kept.
TEST(CullingWrite, PairedJpegTakesTheValuesOrIsNamedInTheBox) {
  // `quiet` is added to the write's mask and `dialogs` goes into the `DisplayXMPErrors`
  // preference. Either one can hold back the box, but neither changes whether the JPEG is written.
  struct row_t {
    const char* what;
    bool readOnly;
    unsigned quiet;
    int dialogs;
    int boxes;
    bool missing = false;
  };
  const row_t rows[] = {
      {"writable", false, 0, 1, 0},
      {"read-only", true, 0, 1, 1},
      {"read-only, quiet", true, XMPF_QUIET, 1, 0},
      {"read-only, no error boxes", true, 0, 0, 0},
      {"missing", false, 0, 1, 1, true},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    addImage(host, "P.CR2");
    const QString jpeg = host.path("P.JPG");
    if (!r.missing) ASSERT_FALSE(kmo::test::writeBytes(jpeg, kmo::test::jpegWithXmp()).isEmpty());
    if (r.readOnly) QFile::setPermissions(jpeg, QFile::ReadOwner);
    const QByteArray jpegBefore = r.missing ? QByteArray() : kmo::test::readBytes(jpeg);
    // The host names the pair. The path is given even when the file does not exist, which is how
    // the missing JPEG comes to be tried and reported.
    host.pairedOf[host.rows[0]] = jpeg;
    host.config.flags |= XMPW_WRITE_PAIRED_JPEG;
    host.prefs["DisplayXMPErrors"] = r.dialogs;
    KMO_Culling culling(host);
    EXPECT_TRUE(culling.takeWriteNotes().isEmpty());
    // Notes must be switched on before the write; taking them earlier gives an empty list.
    culling.keepWriteNotes();
    XMPData data;
    data.rating = 4;
    EXPECT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_RATING | r.quiet), 1);
    EXPECT_EQ(ratingOf(host, host.rows[0]), 4);
    // The RAW file and its paired JPEG go to the writer in one call, with the JPEG as an extra
    // path, so there is a single entry even when the JPEG fails.
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(host.writes[0].paired, jpeg);
    if (r.missing) {
      EXPECT_FALSE(QFile::exists(jpeg));
    } else if (r.readOnly) {
      EXPECT_EQ(kmo::test::readBytes(jpeg), jpegBefore);
    } else {
      EXPECT_NE(kmo::test::readBytes(jpeg), jpegBefore);
      EXPECT_TRUE(kmo::test::readBytes(jpeg).contains("Rating"));
    }
    ASSERT_EQ(host.boxes.size(), r.boxes);
    if (r.boxes) {
      EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::JpegWriteFailed);
      EXPECT_EQ(host.boxes[0].title, QStringLiteral("Cannot write XMP block into file"));
      EXPECT_EQ(host.boxes[0].text, QStringLiteral("XMP data block in file <b>%1</b> cannot be created or updated: %2")
                                        .arg(QDir::toNativeSeparators(jpeg),
                                             r.missing ? "file is not exists or not regular file" : "file is read-only"));
    }
    const QList<kmo_xmp_write_note_t> notes = culling.takeWriteNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].file, host.rows[0]);
    EXPECT_EQ(notes[0].paired, jpeg);
    // The note keeps the mask as the caller gave it, the quiet bit included.
    EXPECT_EQ(notes[0].mask, XMPF_RATING | r.quiet);
    EXPECT_EQ(notes[0].rating, 4);
    // The write did not name the label, so the note holds -2, the value that the batch methods
    // take for "leave as it is".
    EXPECT_EQ(notes[0].label, -2);
    EXPECT_TRUE(notes[0].written);
    // Taking the notes empties the store, so a second call does not report the same write again.
    EXPECT_TRUE(culling.takeWriteNotes().isEmpty());
  }
}

// ---- progress and steps ----

TEST(CullingProgress, OpensOnlyForLongRunsEarlyEnough) {
  struct row_t {
    int files;
    qint64 costMs;
    bool opens;
  };
  // Twenty files at 50 ms have used 200 ms by the fourth, still within the first fifth of the run,
  // so the box opens. At 20 ms only 80 ms have passed by then. Five files stay without a box
  // however slow they are.
  const row_t rows[] = {{5, 1000, false}, {20, 50, true}, {20, 20, false}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.files * 1000 + r.costMs);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    for (int i = 0; i < r.files; ++i) {
      addImage(host, QStringLiteral("f%1.CR2").arg(i), 0);
      host.checked << host.rows.last();
    }
    host.writeCostMs = r.costMs;
    // An empty list and an empty path make the batch take the checked files. The label -2 leaves
    // labels alone, and `false` makes 3 a rating to set and not a step.
    KMO_Culling(host).batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString());
    EXPECT_EQ(host.progressOpenedAt >= 0, r.opens);
    if (r.opens) EXPECT_LE(host.progressOpenedAt, r.files / 5);
    // A run gives one record with an item for each file written, so a single undo takes back the
    // whole batch.
    EXPECT_EQ(host.undo.size(), 1);
    EXPECT_EQ(host.undo[0].items.size(), r.files);
  }
  EXPECT_FALSE(batchProgressDue(1, 5, 100000));
  // The fourth of 20 files is the last at which the box may open; at the fifth it stays closed
  // even after 100 seconds, because too little of the run is left.
  EXPECT_TRUE(batchProgressDue(4, 20, 151));
  EXPECT_FALSE(batchProgressDue(5, 20, 100000));
  EXPECT_FALSE(batchProgressDue(0, 20, 150));
}

TEST(CullingSteps, SingleFileAndBatchPlusAndMinus) {
  struct step_t {
    int shown, step, single;
  };
  // Nothing to write is -2, as for 5 plus one or 0 minus one. A minus on a shown reject gives -2
  // too, where the batch step below gives 0.
  const step_t single[] = {{-1, 1, 0}, {0, 1, 1}, {-3, 1, 1}, {5, 1, -2}, {4, 1, 5},
                           {0, -1, -2}, {-1, -1, -2}, {1, -1, 0}, {5, -1, 4}};
  for (const step_t& s : single) {
    SCOPED_TRACE(s.shown * 10 + s.step);
    EXPECT_EQ(singleRatingStep(s.shown, s.step), s.single);
  }

  // The batch step from a file's own rating: no rating (-3 and below)
  // counts as 0, a reject steps from -1; -2 answers "nothing to write".
  const int batchSteps[][3] = {{-3, 1, 1}, {-5, 1, 1}, {-3, -1, -2}, {-1, 1, 0}, {-1, -1, 0}, {-2, 1, 0},
                               {0, -1, -2}, {5, 1, -2}, {4, 1, 5},   {2, 3, 5},  {3, -5, 0},  {1, -1, 0}};
  // Steps of more than one are cut to the range: 2 + 3 = 5, and 3 - 5 ends at 0. A file already at
  // the limit, such as 5 plus one, gives -2 instead, so that it is not written again.
  for (const auto& b : batchSteps) EXPECT_EQ(batchRatingStep(b[0], b[1]), b[2]) << b[0] << " " << b[1];

  // A file stays shown when its new rating or label is among the filter's
  // codes (ratings from 514 + rating in group 2, labels from 769 + label in
  // group 3), or when the filter has no group of that kind.
  const QHash<quint32, QSet<quint32>> ratings{{2, {514 + 3, 514 - 1}}};
  const QHash<quint32, QSet<quint32>> labels{{3, {769 + 1}}};
  // Rating 3 has the code 517 and a reject 514 - 1 = 513, and both are in the group. Rating 4
  // gives 518, which is not, so such a file would leave the list.
  EXPECT_TRUE(ratingPassesFilter(ratings, 3));
  EXPECT_TRUE(ratingPassesFilter(ratings, -1));
  EXPECT_FALSE(ratingPassesFilter(ratings, 4));
  EXPECT_FALSE(ratingPassesFilter(ratings, 2));
  EXPECT_TRUE(ratingPassesFilter(labels, 4));
  EXPECT_TRUE(labelPassesFilter(labels, 1));
  EXPECT_FALSE(labelPassesFilter(labels, 0));
  EXPECT_FALSE(labelPassesFilter(labels, 2));
  EXPECT_TRUE(labelPassesFilter(ratings, 5));

  // A batch works from each file's own rating; a minus clears a reject.
  struct batch_t {
    int step;
    int before[3];
    int after[3];
  };
  // The expected values come from the step table: a plus turns -1, 0 and 5 into 0, 1 and 5, and a
  // minus turns -1, 0 and 1 into 0, 0 and 0.
  const batch_t batches[] = {{1, {-1, 0, 5}, {0, 1, 5}}, {-1, {-1, 0, 1}, {0, 0, 0}}};
  for (const batch_t& b : batches) {
    SCOPED_TRACE(b.step);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    for (int i = 0; i < 3; ++i) {
      addImage(host, QStringLiteral("s%1.CR2").arg(i), b.before[i]);
      host.checked << host.rows.last();
    }
    // With `true` the second argument is a step added to each file's own rating.
    KMO_Culling(host).batchRatingLabel(kmo_filelist_t(), b.step, -2, true, QString());
    int written = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ratingOf(host, host.rows[i]), b.after[i]) << i;
      // Files whose rating does not change are not written and get no undo item: the 5 of the plus
      // batch and the 0 of the minus batch leave two items in both runs.
      written += b.after[i] != b.before[i];
    }
    ASSERT_EQ(host.undo.size(), 1);
    EXPECT_EQ(host.undo[0].items.size(), written);
    EXPECT_EQ(host.undo[0].type, KMO_UNDO_RATING);
    EXPECT_EQ(host.undo[0].flags, 3);
    ASSERT_EQ(host.changed.size(), 1);
    EXPECT_FALSE(host.changed[0].drop);  // steps never drop files at once
    EXPECT_EQ(host.changed[0].navigate, 1);
    EXPECT_EQ(host.changed[0].step, 1);
    EXPECT_EQ(host.changed[0].kinds, 0u);
  }
}

// ---- the current file ----

TEST(CullingCurrentFile, RatingKeyWritesRecordsAndDropsFromTheFilter) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "a.CR2", 3);
  addImage(host, "b.CR2", 3);
  host.current = host.rows[0];
  // The filter passes rating 3 alone, so both files are in the list at first and the new rating 4
  // puts the first one outside it.
  host.ratingFilter3Only = true;
  KMO_Culling culling(host);

  // The label -2 stands for no label. The last argument is handed on to the host as the step of
  // the list change, seen below as `changed[0].step`.
  EXPECT_TRUE(culling.writeRatingLabel(4, -2, 0));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 4);
  ASSERT_EQ(host.undo.size(), 1);
  EXPECT_EQ(host.undo[0].type, KMO_UNDO_RATING);
  EXPECT_EQ(host.undo[0].flags, KMO_UNDO_RESTORE_CURRENT);
  ASSERT_EQ(host.undo[0].items.size(), 1);
  // The item holds the rating from before the write, which is why it has to be read before the
  // sidecar is changed.
  EXPECT_EQ(host.undo[0].items[0].rating, 3);
  ASSERT_EQ(host.changed.size(), 1);
  EXPECT_TRUE(host.changed[0].drop);
  EXPECT_EQ(host.changed[0].paths, QStringList{host.rows[0]});
  EXPECT_EQ(host.changed[0].path, host.rows[0]);
  EXPECT_EQ(host.changed[0].navigate, 1);
  EXPECT_EQ(host.changed[0].step, 0);
  EXPECT_EQ(host.changed[0].kinds, unsigned(XMPF_RATING));
  EXPECT_EQ(host.feedbackText, "4 saved");
  EXPECT_EQ(host.feedbackKinds, QStringList{"rating"});
  // The file stays in the list: its new value is shown, without forcing.
  EXPECT_EQ(host.shownRating, 4);
  EXPECT_EQ(host.shownForces, QList<bool>{false});
  // Batch mode has to be switched off as often as it was switched on, on all paths through the
  // write.
  EXPECT_EQ(host.batchOn, host.batchOff);

  // The undo of the single write is the batch replay.
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo.takeLast()));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 3);
  ASSERT_EQ(host.changed.size(), 2);
  EXPECT_EQ(host.changed[1].path, host.rows[0]);
  // The replay reports the file as changed but names no paths to drop, unlike the key press that
  // it takes back.
  EXPECT_FALSE(host.changed[1].drop);
  EXPECT_TRUE(host.changed[1].paths.isEmpty());
  EXPECT_EQ(host.changed[1].navigate, 1);
  EXPECT_EQ(host.changed[1].step, 1);
  EXPECT_EQ(host.changed[1].kinds, 0u);
}

// A label key writes the label, says so as a label, and a label the filter
// does not pass drops the file, from a single write as from a batch.
TEST(CullingCurrentFile, LabelKeyFollowsTheLabelFilter) {
  // -1 stands for no label filter and 2 for a filter that passes label 2 alone, so the labels 4
  // and 5 written below fall outside the second one.
  for (int passing : {-1, 2}) {
    SCOPED_TRACE(passing);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    addImage(host, "a.CR2", 3);
    addImage(host, "b.CR2", 3);
    host.current = host.rows[0];
    host.labelFilterOnly = passing;
    KMO_Culling culling(host);
    EXPECT_TRUE(culling.writeRatingLabel(-2, 4, 1));
    EXPECT_EQ(host.feedbackKinds, QStringList{"label"});
    EXPECT_EQ(host.feedbackText, "4 saved");
    ASSERT_EQ(host.changed.size(), 1);
    EXPECT_EQ(host.changed[0].drop, passing >= 0);
    EXPECT_EQ(host.changed[0].step, 1);
    EXPECT_EQ(host.changed[0].kinds, unsigned(XMPF_LABEL));

    // The second file is checked and not current, so the batch has to apply the filter to it
    // without the help of the shown file.
    host.checked << host.rows[1];
    culling.batchRatingLabel(kmo_filelist_t(), -2, 5, false, QString());
    ASSERT_EQ(host.changed.size(), 2);
    EXPECT_EQ(host.changed[1].drop, passing >= 0);
    EXPECT_EQ(host.changed[1].paths, QStringList{host.rows[1]});
  }
}

TEST(CullingCurrentFile, RefusedOrFailedWriteSaysSoAndShowsTheFileValue) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "a.CR2", 2);
  host.current = host.rows[0];
  KMO_Culling culling(host);

  // The host now refuses its lock, so the method has to give up before it reads or writes the
  // sidecar for the new rating.
  host.busy = true;
  EXPECT_FALSE(culling.writeRatingLabel(5, -2, 0));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 2);
  EXPECT_TRUE(host.undo.isEmpty());
  // The lock is asked with the thumbnail queue checked, for at most 25 ms.
  EXPECT_EQ(host.lockRequests,
            QStringList{"writeRatingLabel: File processing in progress, could not edit XMP|1|25"});
  EXPECT_TRUE(host.releaseArguments.isEmpty());
  // The file's own value is shown again, forced over what the key showed.
  EXPECT_EQ(host.shownRating, 2);
  EXPECT_EQ(host.shownForces, QList<bool>{true});
  host.busy = false;
  // The shown value is set back to -10, which is no rating, so the next check cannot pass on the 2
  // shown after the refusal.
  host.shownRating = -10;
  host.shownForces.clear();

  QFile::setPermissions(host.path("a.xmp"), QFile::ReadOwner);
  // A read-only folder refuses new files too, so neither writing into the sidecar nor putting
  // another file in its place can succeed.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_FALSE(culling.writeRatingLabel(5, -2, 0));
  // Write access comes back at once: the later steps add files here, and the temporary folder has
  // to be removable at the end.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(ratingOf(host, host.rows[0]), 2);
  EXPECT_TRUE(host.undo.isEmpty());
  EXPECT_EQ(host.feedbackText, "5 not saved");
  // The failed write too shows the file's own value, forced.
  EXPECT_EQ(host.shownRating, 2);
  EXPECT_EQ(host.shownForces, QList<bool>{true});
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::SidecarWriteFailed);
  // Refused requests are not counted as taken, so the two counts match only if the write that did
  // get the lock also gave it back.
  EXPECT_EQ(host.lockTaken, host.lockReleased);
  // A failed write releases the lock and clears the pager.
  EXPECT_EQ(host.releaseArguments, QList<bool>{true});

  // No file shown and none active in the grid: nothing to write, no box.
  host.current.clear();
  host.gridTarget.clear();
  // Earlier steps have left boxes and writes behind, so the counts are compared with those from
  // before the call and not with 0.
  const int boxesBefore = host.boxes.size(), writesBefore = host.writes.size();
  EXPECT_FALSE(culling.writeRatingLabel(4, -2, 0));
  EXPECT_EQ(host.boxes.size(), boxesBefore);
  EXPECT_EQ(host.writes.size(), writesBefore);
  // The grid's active file is written when no file is shown.
  addImage(host, "g.CR2", 1);
  host.gridTarget = host.path("g.CR2");
  EXPECT_TRUE(culling.writeRatingLabel(4, -2, 0));
  EXPECT_EQ(ratingOf(host, host.path("g.CR2")), 4);
  host.gridTarget.clear();

  // A missing target warns every time and writes nothing.
  host.current = host.path("gone.CR2");
  EXPECT_FALSE(culling.writeRatingLabel(1, -2, 0));
  EXPECT_EQ(host.boxes.last().title, "File does not exists");
  EXPECT_FALSE(QFile::exists(host.path("gone.xmp")));

  // A sidecar in a text encoding that cannot be written again stays as it
  // was, and the box says why.
  addImage(host, "e.CR2");
  const QByteArray foreign = "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
  // The sidecar's declaration names an encoding that no reader knows. Rewriting it could damage
  // its text, so the write has to fail before it touches the file.
  put(host.path("e.xmp"), foreign);
  host.current = host.path("e.CR2");
  EXPECT_FALSE(culling.writeRatingLabel(3, -2, 0));
  EXPECT_EQ(kmo::test::readBytes(host.path("e.xmp")), foreign);
  EXPECT_EQ(host.boxes.last().kind, kmo_culling_box::SidecarWriteFailed);
  EXPECT_TRUE(host.boxes.last().text.contains("text encoding")) << qPrintable(host.boxes.last().text);
}

// A write the disk refuses for lack of space says so in the box of a single
// write and in the warning of a batch; any other failure keeps the general
// advice.
TEST(CullingCurrentFile, FailureBoxesNameAFullDisk) {
  // `says` is a part of the box text that tells the reasons apart. EIO has no wording of its own
  // and gets the general advice.
  struct row_t {
    int error;
    const char* says;
  };
  const row_t rows[] = {{ENOSPC, ": the disk is full."},
                        {EDQUOT, ": the disk quota is used up."},
                        {EIO, "Check card write lock switch, available disk space"}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.error);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    addImage(host, "a.CR2", 2);
    addImage(host, "b.CR2", 2);
    host.current = host.rows[0];
    host.checked << host.rows[0] << host.rows[1];
    KMO_Culling culling(host);
    // The fault is put in place after the images and sidecars exist and stays until the end of the
    // round, so it meets both the single write and the batch.
    KMO_FaultyFileIO full(KMO_FaultyFileIO::Write, r.error);
    KMO_ScopedFileIO scoped(&full);
    EXPECT_FALSE(culling.writeRatingLabel(5, -2, 0));
    culling.batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString());
    // One box comes from the single write and two from the batch, which warns for both of its
    // files as no answer told it to stop.
    ASSERT_EQ(host.boxes.size(), 3);
    EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::SidecarWriteFailed);
    EXPECT_EQ(host.boxes[1].kind, kmo_culling_box::XMPWarning);
    for (const auto& box : host.boxes) {
      EXPECT_EQ(box.title, "Cannot write to XMP file");
      EXPECT_TRUE(box.text.contains(r.says)) << qPrintable(box.text);
    }
    EXPECT_TRUE(host.boxes[2].text.contains("<b>" + QDir::toNativeSeparators(host.rows[1]) + "</b>"));
  }
}

// ---- batches and their undo ----

TEST(CullingBatch, CancelKeepsTheWrittenFilesAndUndoRestoresThem) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  // The files get the ratings 0, 1, 2 in turn, so an undo that wrote one value to all of them
  // would be noticed. The two-digit names keep the files in the order of their numbers when
  // sorted.
  for (int i = 0; i < 20; ++i) {
    addImage(host, QStringLiteral("b%1.CR2").arg(i, 2, 10, QChar('0')), i % 3);
    host.checked << host.rows.last();
  }
  const QString readOnly = host.path("b04.xmp");
  // Only this sidecar is protected, which puts one failure in the middle of the run: the files
  // after it must still be written.
  QFile::setPermissions(readOnly, QFile::ReadOwner);
  const auto start = sha256Table(dir.path());
  QMap<QString, int> ratings;
  for (const QString& row : host.rows) ratings[row] = ratingOf(host, row);

  host.writeCostMs = 50;
  host.cancelAtValue = 9;  // Cancel on reaching the tenth file
  host.boxAnswers = {false};
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), 5, -2, false, QString());

  ASSERT_EQ(host.undo.size(), 1);
  const KMO_Undo_record record = host.undo[0];
  QStringList expected;
  // Files 0 to 8 were reached before the cancel and number 4 could not be written, which leaves
  // eight files in the record.
  for (int i = 0; i < 9; ++i)
    if (i != 4) expected << host.rows[i];
  EXPECT_EQ(record.filesInOp(0), expected);
  // The items remember that the files came from the check marks and were not chosen as the current
  // file.
  for (const KMO_Undo_item& item : record.items) EXPECT_EQ(item.bits, FUF_CHECKED);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ratingOf(host, host.rows[i]), i < 9 && i != 4 ? 5 : ratings[host.rows[i]]);
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_EQ(host.boxes[0].kind, kmo_culling_box::XMPWarning);
  EXPECT_EQ(host.boxes[0].title, "Cannot write to XMP file");
  // The lock is taken once for the whole run and not again for each file.
  EXPECT_EQ(host.lockTaken, 1);
  EXPECT_EQ(host.monitorPauses, host.monitorResumes);
  EXPECT_EQ(host.batchOn, host.batchOff);

  // An undo cancelled half-way keeps its record; the second one finishes.
  host.lastProgressValue = -1;
  host.progressOpenedAt = -1;
  // With eight items the box has to open by the first one, 8 / 5 = 1, so a write now costs 200 ms.
  // Without an open box there would be nothing to cancel.
  host.writeCostMs = 200;
  host.cancelAtValue = 3;
  // The answer `false` tells the caller to keep the record. By then the first item is restored
  // while the last still has the batch's 5.
  EXPECT_FALSE(culling.undoBatchLabelOrRating(record));
  EXPECT_EQ(ratingOf(host, expected[0]), ratings[expected[0]]);
  EXPECT_EQ(ratingOf(host, expected[7]), 5);
  host.cancelAtValue = -1;
  // The same record is replayed from its start; the items restored before the cancel already hold
  // their old values and do no harm.
  EXPECT_TRUE(culling.undoBatchLabelOrRating(record));
  for (const QString& row : host.rows) EXPECT_EQ(ratingOf(host, row), ratings[row]) << qPrintable(row);
  // Files the run never touched are byte for byte as they were.
  const auto end = sha256Table(dir.path());
  for (int i = 9; i < 20; ++i) {
    const QString name = QStringLiteral("b%1.xmp").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(end[name], start[name]) << qPrintable(name);
  }
  EXPECT_EQ(end["b04.xmp"], start["b04.xmp"]);
}

TEST(CullingBatch, UnreadRatingIsReadFirstSoUndoRestoresIt) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "u.CR2", 2);
  host.checked << host.rows[0];
  // The list does not know this file's rating yet. If the batch took the list's word for it, the
  // undo item would not hold the 2 from the sidecar.
  host.notRead << host.rows[0];
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString());
  ASSERT_EQ(host.undo.size(), 1);
  ASSERT_EQ(host.undo[0].items.size(), 1);
  EXPECT_EQ(host.undo[0].items[0].rating, 2);
  host.notRead.clear();
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo[0]));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 2);
}

TEST(CullingBatch, ReadOnlyXmpKeepsTheRecordAndDeletedFilesGetNoSidecar) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "k.CR2", 1);
  addImage(host, "d.CR2");
  host.checked << host.rows[0] << host.rows[1];
  QFile::remove(host.rows[1]);  // deleted after listing
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString());
  ASSERT_EQ(host.undo.size(), 1);
  EXPECT_EQ(host.undo[0].filesInOp(0), QStringList{host.rows[0]});
  EXPECT_FALSE(QFile::exists(host.path("d.xmp")));
  ASSERT_EQ(host.boxes.size(), 1);
  // The missing image is reported and passed over. Writing it would leave a sidecar without an
  // image.
  EXPECT_EQ(host.boxes[0].title, "File does not exists");

  KMO_Undo_record record = host.undo[0];
  host.prefs["XMPReadonly"] = 1;
  // With XMP set to read-only the undo writes nothing and answers `false`, so the record stays
  // usable for the next try after the preference is changed back.
  EXPECT_FALSE(culling.undoBatchLabelOrRating(record));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 3);
  host.prefs["XMPReadonly"] = 0;

  // An item for the image that no longer exists is added by hand. It must neither stop the undo
  // nor turn its answer into `false`, and it must not create a sidecar.
  KMO_Undo_item ghost;
  ghost.path = host.rows[1];
  ghost.rating = 2;
  record.items << ghost;
  EXPECT_TRUE(culling.undoBatchLabelOrRating(record));
  EXPECT_EQ(ratingOf(host, host.rows[0]), 1);
  EXPECT_FALSE(QFile::exists(host.path("d.xmp")));
}

// What a run tells the statistics of the checked files: how many of them
// hold the value set (-1: count them anew).
TEST(CullingBatch, RunsTellHowManyCheckedFilesHoldTheValue) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "a.CR2", 3);
  addImage(host, "b.CR2", 1);
  addImage(host, "d.CR2", 1);
  const QString a = host.rows[0], b = host.rows[1], d = host.rows[2];
  host.checked << a << b;
  KMO_Culling culling(host);
  // With no run reported yet the lambda gives -9, which no check expects, so a missing report
  // fails the comparison and does not read the last element of an empty list.
  const auto last = [&] { return host.runs.isEmpty() ? FakeHost::after_run_t{-9, 0, 0, 0, {}} : host.runs.last(); };

  // a already holds 3 and is not written; it holds the value all the same.
  culling.batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString());
  // Both a and b hold 3 now. The unchecked d does not count although it is in the list.
  EXPECT_EQ(last().settled, 2);
  EXPECT_EQ(last().fields, unsigned(XMPF_RATING));
  EXPECT_EQ(last().rating, 3);
  culling.batchRatingLabel(kmo_filelist_t(), 1, -2, true, QString());
  EXPECT_EQ(last().settled, -1) << "a step leaves each file its own rating";
  // A file named by the context menu is one of the checked files, or none.
  culling.batchRatingLabel(kmo_filelist_t(), -2, 2, false, b);
  EXPECT_EQ(last().settled, 1);
  EXPECT_EQ(last().fields, unsigned(XMPF_LABEL));
  EXPECT_EQ(last().label, 2);
  culling.batchRatingLabel(kmo_filelist_t(), -2, 2, false, d);
  // d got the label but is not checked, so none of the checked files is known to hold it by this
  // run.
  EXPECT_EQ(last().settled, 0);
  culling.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE, "T", "D");
  EXPECT_EQ(last().settled, 2);
  EXPECT_EQ(last().fields, unsigned(XMPF_TITLE));
  EXPECT_EQ(last().title, "T");
  ASSERT_TRUE(culling.undoBatchIPTC(host.undo.last()));
  // The undo gives back different titles to different files, so no single number can describe the
  // checked files and they have to be counted again.
  EXPECT_EQ(last().settled, -1);

  // A checked file deleted after listing does not hold the label.
  addImage(host, "c.CR2");
  host.checked << host.rows.last();
  QFile::remove(host.rows.last());
  culling.batchRatingLabel(kmo_filelist_t(), -2, 4, false, QString());
  // Three files are checked now, but c no longer exists and was not written, so two hold the
  // label.
  EXPECT_EQ(last().settled, 2);

  // One file changed alone: counted anew when it is checked.
  const int runs = host.runs.size();
  host.current = d;
  ASSERT_TRUE(culling.writeRatingLabel(5, -2, 0));
  // d is not checked, so changing it alone cannot alter the statistics and no run is reported.
  EXPECT_EQ(host.runs.size(), runs);
  host.current = a;
  ASSERT_TRUE(culling.writeRatingLabel(5, -2, 0));
  ASSERT_EQ(host.runs.size(), runs + 1);
  EXPECT_EQ(last().settled, -1);
}

// The undo record of a batch keeps each file's own label and rating, and
// its undo writes them back.
TEST(CullingBatch, UndoRecordsKeepEachFilesOwnLabelAndRating) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  const int labels[] = {3, 0, 5};
  const int ratings[] = {4, 0, -1};
  // Each file's own label and rating, in its sidecar.
  const auto writeOwnValues = [&] {
    // The values are written directly and not through the culling code, so this leaves no undo
    // record behind.
    for (int i = 0; i < 3; ++i) {
      XMPData data;
      data.label = labels[i];
      data.rating = ratings[i];
      ASSERT_EQ(writeXMPData(host.rows[i], QString(), QByteArray(), data, XMPF_LABEL | XMPF_RATING, host.config,
                             nullptr, nullptr, nullptr),
                1);
    }
  };
  for (int i = 0; i < 3; ++i) {
    addImage(host, QStringLiteral("o%1.CR2").arg(i));
    host.checked << host.rows[i];
  }
  // An assertion that fails inside the lambda ends only the lambda, so the test has to be stopped
  // here if the starting values are not in place.
  ASSERT_NO_FATAL_FAILURE(writeOwnValues());
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString());
  culling.batchRatingLabel(kmo_filelist_t(), 2, -2, false, QString());
  // The label and the rating were set by separate runs, so there are two records, and each of them
  // is checked for the field that its run changed.
  ASSERT_EQ(host.undo.size(), 2);
  ASSERT_EQ(host.undo[0].items.size(), 3);
  ASSERT_EQ(host.undo[1].items.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host.undo[0].items[i].label, labels[i]);
    EXPECT_EQ(host.undo[1].items[i].rating, ratings[i]);
    XMPData now;
    host.readXMP(host.rows[i], now, XMPF_LABEL | XMPF_RATING);
    EXPECT_EQ(now.label, 2);
    EXPECT_EQ(now.rating, 2);
  }
  // The records are undone newest first, as a user would do it. Both fields have to return to
  // their own values for all three files.
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo[1]));
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo[0]));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    XMPData back;
    host.readXMP(host.rows[i], back, XMPF_LABEL | XMPF_RATING);
    EXPECT_EQ(back.label, labels[i]);
    EXPECT_EQ(back.rating, ratings[i]);
  }

  // Ratings out of range in a record are written back within 0 to 5.
  KMO_Undo_record ratingRecord = host.undo[1];
  // 6 and 9 are cut to 5 and -3 to 0. The answer of the undo is left unchecked here; what counts
  // is the rating in the file.
  const int storedRatings[] = {6, 9, -3}, writtenRatings[] = {5, 5, 0};
  for (int i = 0; i < 3; ++i) ratingRecord.items[i].rating = storedRatings[i];
  culling.undoBatchLabelOrRating(ratingRecord);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    XMPData back;
    host.readXMP(host.rows[i], back, XMPF_RATING);
    EXPECT_EQ(back.rating, writtenRatings[i]);
  }
  // The starting values are put back, so the single writes below have the label 3 and the rating 4
  // of the first file to record.
  ASSERT_NO_FATAL_FAILURE(writeOwnValues());

  // A key on the shown file records its value the same way.
  host.undo.clear();
  host.current = host.rows[0];
  EXPECT_TRUE(culling.writeRatingLabel(-2, 1, 0));
  EXPECT_TRUE(culling.writeRatingLabel(5, -2, 0));
  ASSERT_EQ(host.undo.size(), 2);
  EXPECT_EQ(host.undo[0].type, KMO_UNDO_LABEL);
  EXPECT_EQ(host.undo[0].items[0].path, host.rows[0]);
  EXPECT_EQ(host.undo[0].items[0].label, 3);
  EXPECT_EQ(host.undo[1].type, KMO_UNDO_RATING);
  EXPECT_EQ(host.undo[1].items[0].rating, 4);
  EXPECT_EQ(host.undo[1].flags, int(KMO_UNDO_RESTORE_CURRENT));
}

TEST(CullingBatch, LabelsAreWrittenAlwaysAndUndoKeepsForeignLabelTexts) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "l.CR2");
  // The label text is none of the program's own, so a label number alone could not bring it back;
  // the undo item has to carry the text itself.
  put(host.path("l.xmp"), kmo::test::xmpPacket({{"xmp:Label", "Purple-ish"}}));
  addImage(host, "m.CR2");
  host.checked << host.rows[0] << host.rows[1];
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString());
  // The second run sets the same label again. Ratings that do not change are skipped, while here
  // both files are written and recorded once more.
  culling.batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString());
  ASSERT_EQ(host.undo.size(), 2);
  EXPECT_EQ(host.undo[1].type, KMO_UNDO_LABEL);
  EXPECT_EQ(host.undo[1].items.size(), 2);  // written again though unchanged
  EXPECT_EQ(host.undo[0].items[0].labelText, "Purple-ish");
  // The first record is the one that holds the texts from before both runs. The second one was
  // made when the files already had label 2.
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo[0]));
  EXPECT_EQ(property(host.path("l.xmp"), xmp_basic_namespace_uri, "Label"), "Purple-ish");
  // This file had no label before the batch, so the undo has to remove the property and not leave
  // an empty or a standard one.
  EXPECT_EQ(property(host.path("m.xmp"), xmp_basic_namespace_uri, "Label"), "-");
}

// A file whose XMP the list has not read yet is read before the batch: its
// label text goes into the undo record, and the undo puts it back.
TEST(CullingBatch, AnUnreadFilesForeignLabelTextIsReadIntoTheUndoRecord) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "l.CR2");
  put(host.path("l.xmp"), kmo::test::xmpPacket({{"xmp:Label", "Purple-ish"}}));
  host.checked << host.rows[0];
  // The list has nothing to offer for this file, so the text can only come from a read of the
  // sidecar before the batch overwrites it.
  host.notRead << host.rows[0];
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString());
  ASSERT_EQ(host.undo.size(), 1);
  ASSERT_EQ(host.undo[0].items.size(), 1);
  EXPECT_EQ(host.undo[0].items[0].labelText, "Purple-ish");
  host.notRead.clear();
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo[0]));
  EXPECT_EQ(property(host.path("l.xmp"), xmp_basic_namespace_uri, "Label"), "Purple-ish");
}

TEST(CullingBatch, FilterDropsAbsoluteRatingsOnly) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "r.CR2", -1);
  host.checked << host.rows[0];
  host.ratingFilter3Only = true;
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString());
  ASSERT_EQ(host.changed.size(), 1);
  EXPECT_TRUE(host.changed[0].drop);
  // The file is named because 4 does not pass a filter for rating 3. A step, tried next, keeps the
  // file in the list although its new rating does not pass either.
  EXPECT_EQ(host.changed[0].paths, QStringList{host.rows[0]});

  // A single path that is not the current file gives flags 0.
  culling.batchRatingLabel(kmo_filelist_t(), 1, -2, true, host.rows[0]);
  EXPECT_EQ(host.undo.last().flags, 0);
  EXPECT_FALSE(host.changed.last().drop);
  // The step starts from the 4 just written, not from the reject the file began with: 4 + 1 = 5.
  EXPECT_EQ(ratingOf(host, host.rows[0]), 5);
}

// ---- titles and descriptions ----

QString textOf(FakeHost& host, const QString& image, unsigned field) {
  // The field chooses what is read and also what is returned; anything but the title gives the
  // description.
  XMPData data;
  host.readXMP(image, data, field);
  return field == XMPF_TITLE ? data.title : data.description;
}

TEST(CullingTitles, BoxesChooseTheFieldsAndTheSingleFormWritesBoth) {
  // The number is a pair of check boxes, 1 for the title and 2 for the description. The single
  // form, chosen by `true`, ignores them and takes both fields.
  EXPECT_EQ(iptcEditMask(false, 0), 0u);
  EXPECT_EQ(iptcEditMask(false, 1), unsigned(XMPF_TITLE));
  EXPECT_EQ(iptcEditMask(false, 2), unsigned(XMPF_DESCRIPTION));
  EXPECT_EQ(iptcEditMask(false, 3), unsigned(XMPF_TITLE | XMPF_DESCRIPTION));
  EXPECT_EQ(iptcEditMask(true, 0), unsigned(XMPF_TITLE | XMPF_DESCRIPTION));

  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "t.CR2", 1);
  host.checked << host.rows[0];
  const auto before = sha256Table(dir.path());
  KMO_Culling culling(host);
  culling.batchSetIPTC(kmo_filelist_t(), iptcEditMask(false, 0), "T", "D");
  EXPECT_EQ(sha256Table(dir.path()), before);
  EXPECT_TRUE(host.undo.isEmpty());
  // A mask without fields ends the batch before it asks for the lock, so nothing has to be
  // released and no empty undo record is stored.
  EXPECT_EQ(host.lockTaken, 0);
}

// A description batch and a batch of both fields write what their mask
// names and keep the other field; the undo brings back both.
TEST(CullingTitles, DescriptionAndBothBatchesWriteTheirFieldsAndUndo) {
  const struct {
    unsigned mask;
    int undoType;
    bool title, description;  // the field is written
  } cases[] = {{XMPF_DESCRIPTION, KMO_UNDO_DESCRIPTION, false, true},
               {XMPF_TITLE | XMPF_DESCRIPTION, KMO_UNDO_TITLE_DESCRIPTION, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    for (int i = 0; i < 2; ++i) {
      addImage(host, QStringLiteral("e%1.CR2").arg(i));
      // The images have no sidecar yet, so this direct write creates one with texts that differ
      // from file to file.
      XMPData data;
      data.title = QStringLiteral("old title %1").arg(i);
      data.description = QStringLiteral("old text %1").arg(i);
      ASSERT_EQ(writeXMPData(host.rows[i], QString(), QByteArray(), data, XMPF_TITLE | XMPF_DESCRIPTION, host.config,
                             nullptr, nullptr, nullptr),
                1);
      host.checked << host.rows[i];
    }
    // The file shown is not in the batch: its shown texts stay.
    addImage(host, "shown.CR2");
    host.current = host.rows.last();
    KMO_Culling culling(host);
    // Both texts are passed in both rounds, so the mask alone decides which of them is written.
    // The angle brackets check that markup in a text comes back unchanged.
    culling.batchSetIPTC(kmo_filelist_t(), c.mask, "New title", "New <text>");
    EXPECT_TRUE(host.shownTitle.isEmpty());
    ASSERT_EQ(host.undo.size(), 1);
    EXPECT_EQ(host.undo[0].type, c.undoType);
    EXPECT_EQ(host.undo[0].items.size(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(textOf(host, host.rows[i], XMPF_TITLE),
                c.title ? QStringLiteral("New title") : QStringLiteral("old title %1").arg(i));
      EXPECT_EQ(textOf(host, host.rows[i], XMPF_DESCRIPTION),
                c.description ? QStringLiteral("New <text>") : QStringLiteral("old text %1").arg(i));
    }
    // The record of a batch that wrote the description alone has to leave the title as it is, and
    // the loop below checks both fields after the undo.
    EXPECT_TRUE(culling.undoBatchIPTC(host.undo[0]));
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(textOf(host, host.rows[i], XMPF_TITLE), QStringLiteral("old title %1").arg(i));
      EXPECT_EQ(textOf(host, host.rows[i], XMPF_DESCRIPTION), QStringLiteral("old text %1").arg(i));
    }
  }
}

TEST(CullingTitles, TitleOnlyBatchAndItsUndoLeaveDescriptions) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  // One description is empty and one holds an ampersand, two texts that a careless rewrite of the
  // sidecar could lose or change.
  const char* descriptions[] = {"first", "", "third & more"};
  for (int i = 0; i < 3; ++i) {
    addImage(host, QStringLiteral("d%1.CR2").arg(i));
    XMPData data;
    data.title = QStringLiteral("old %1").arg(i);
    data.description = QString::fromUtf8(descriptions[i]);
    ASSERT_EQ(writeXMPData(host.rows[i], QString(), QByteArray(), data, XMPF_TITLE | XMPF_DESCRIPTION, host.config,
                           nullptr, nullptr, nullptr),
              1);
    host.checked << host.rows[i];
  }
  // The current file is part of this batch, so its new title also has to appear on the panel,
  // checked below through `shownTitle`.
  host.current = host.rows[1];
  KMO_Culling culling(host);
  culling.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE, "A & B", "ignored");
  ASSERT_EQ(host.undo.size(), 1);
  EXPECT_EQ(host.undo[0].type, KMO_UNDO_TITLE);
  EXPECT_EQ(host.undo[0].items.size(), 3);
  EXPECT_EQ(host.shownTitle, "A & B");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(textOf(host, host.rows[i], XMPF_TITLE), "A & B");
    EXPECT_EQ(textOf(host, host.rows[i], XMPF_DESCRIPTION), QString::fromUtf8(descriptions[i]));
  }
  // A title changed back by hand is skipped; the others get theirs back.
  XMPData byHand;
  byHand.title = "old 2";
  // The mask names the title alone, so the description, which `byHand` leaves unset, stays in the
  // sidecar.
  writeXMPData(host.rows[2], QString(), QByteArray(), byHand, XMPF_TITLE, host.config, nullptr, nullptr, nullptr);
  const int writesBefore = host.writes.size();
  EXPECT_TRUE(culling.undoBatchIPTC(host.undo[0]));
  // Two writes for three items: the third file already holds "old 2" and needs none.
  EXPECT_EQ(host.writes.size(), writesBefore + 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(textOf(host, host.rows[i], XMPF_TITLE), QStringLiteral("old %1").arg(i));
    EXPECT_EQ(textOf(host, host.rows[i], XMPF_DESCRIPTION), QString::fromUtf8(descriptions[i]));
  }

  // An image deleted after the batch gets no sidecar from the undo.
  KMO_Undo_record record = host.undo[0];
  QFile::remove(host.rows[0]);
  // The sidecar is removed along with the image, so if it exists after the undo, the undo has
  // created it.
  QFile::remove(host.path("d0.xmp"));
  EXPECT_TRUE(culling.undoBatchIPTC(record));
  EXPECT_FALSE(QFile::exists(host.path("d0.xmp")));
  EXPECT_EQ(host.boxes.last().title, "File does not exists");
  host.prefs["XMPReadonly"] = 1;
  EXPECT_FALSE(culling.undoBatchIPTC(record));
}

TEST(CullingTitles, SpecialCharactersReadBackUnchangedByAnIndependentReader) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "x.CR2");
  KMO_Culling culling(host);
  XMPData data;
  data.title = "A & B <c>";
  ASSERT_EQ(culling.setCFXMPData(host.rows[0], data, XMPF_TITLE), 1);
  QProcess reader;
  reader.start(QStringLiteral("exiv2"), {QStringLiteral("-px"), host.path("x.xmp")});
  // The outside reader is optional. Where it cannot be started within five seconds, the test is
  // skipped and not failed.
  if (!reader.waitForStarted(5000)) GTEST_SKIP() << "exiv2 is not installed";
  ASSERT_TRUE(reader.waitForFinished(10000));
  const QString out = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(out.contains("Xmp.dc.title")) << qPrintable(out);
  EXPECT_TRUE(out.contains("A & B <c>")) << qPrintable(out);
  // The reader decodes the XML once. If the title had been escaped twice, an "&amp;" would still
  // be left in its output.
  EXPECT_FALSE(out.contains("&amp;")) << qPrintable(out);
}

// ---- orientation ----

int xmpOrientation(FakeHost& host, const QString& image) {
  // Gives the value stored in the XMP and not the orientation of the image itself; 0 means that
  // none is stored.
  XMPData data;
  host.readXMP(image, data, XMPF_ORIENTATION);
  return data.orientation;
}

TEST(CullingRotation, FilesTurnFromTheirStoredOrientation) {
  struct row_t {
    int own;
    // Degrees to the right, with negative values turning left. The value 1 is no angle but a
    // mirror, as in the last row, where orientation 2 becomes 1.
    int step;
    int after;
  };
  // Own orientation 6 turned right, none turned left, 450 like 90, 45 and
  // a full turn leave it (and still write it).
  const row_t rows[] = {{6, 90, 3}, {0, -90, 8}, {1, 450, 6}, {3, 45, 3}, {8, 360, 8}, {2, 1, 1}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.own * 1000 + r.step);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    addImage(host, "o.CR2");
    host.ownOrientation[host.rows[0]] = r.own;
    KMO_Culling culling(host);
    int previous = 0;
    EXPECT_TRUE(culling.rotateXMP(r.step, true, host.rows[0], &previous, false));
    // The caller gets the orientation from before the turn. An image without one counts as
    // upright, so 0 is reported as 1.
    EXPECT_EQ(previous, r.own > 0 ? r.own : 1);
    EXPECT_EQ(xmpOrientation(host, host.rows[0]), r.after);
  }
  // Two mirrors restore the orientation, read back from the XMP each time.
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "m.CR2");
  host.ownOrientation[host.rows[0]] = 6;
  KMO_Culling culling(host);
  // The caller may pass no pointer when it has no use for the earlier orientation.
  culling.rotateXMP(1, true, host.rows[0], nullptr, false);
  EXPECT_NE(xmpOrientation(host, host.rows[0]), 6);
  culling.rotateXMP(1, true, host.rows[0], nullptr, false);
  EXPECT_EQ(xmpOrientation(host, host.rows[0]), 6);

  host.prefs["XMPReadonly"] = 1;
  int previous = 0;
  // With XMP set to read-only the call still answers `true`. The refusal shows in `previous`,
  // which gets -1440 in place of an orientation, and in the beep.
  EXPECT_TRUE(culling.rotateXMP(90, true, host.rows[0], &previous, false));
  EXPECT_EQ(previous, -1440);
  EXPECT_EQ(host.beeps, 1);
}

// In the grid with no file open, a rotation written to XMP goes to the
// grid's active file and leaves the view as it is.
TEST(CullingRotation, WithNoFileOpenTheRotationGoesToTheGridsActiveFile) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "g.CR2");
  addImage(host, "h.CR2");
  host.ownOrientation[host.rows[0]] = 1;
  host.ownOrientation[host.rows[1]] = 1;
  host.gridTarget = host.rows[1];
  KMO_Culling culling(host);
  // No file is open, so the rotation has to find its target through `gridTarget`. From orientation
  // 1, a turn to the right stores 6.
  EXPECT_TRUE(culling.rotateView(90, true, false, true, false));
  EXPECT_EQ(xmpOrientation(host, host.rows[1]), 6);
  EXPECT_EQ(xmpOrientation(host, host.rows[0]), 0) << "the other file's XMP was written";
  EXPECT_EQ(host.view, 1);
}

TEST(CullingRotation, CurrentFileStoresNoRecordAndListedBatchUndoTurnsTheViewBack) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "c.CR2");
  addImage(host, "d.CR2");
  host.current = host.rows[0];
  host.checked << host.rows[0] << host.rows[1];
  host.view = 1;
  KMO_Culling culling(host);

  culling.batchRotate(kmo_filelist_t(), 90, host.rows[0]);  // the context menu on the shown file
  EXPECT_EQ(host.view, 6);
  EXPECT_EQ(xmpOrientation(host, host.rows[0]), 6);
  // A rotation of the shown file by its path goes through the view and is not recorded, unlike the
  // run over the checked files that follows.
  EXPECT_TRUE(host.undo.isEmpty());

  culling.batchRotate(kmo_filelist_t(), 90, QString());
  ASSERT_EQ(host.undo.size(), 1);
  const KMO_Undo_record record = host.undo[0];
  EXPECT_EQ(record.type, KMO_UNDO_ROTATE);
  ASSERT_EQ(record.items.size(), 2);
  // The mark tells the undo that the view has to turn back together with this file. The second
  // file was not shown and has no mark.
  EXPECT_EQ(record.items[0].bits, FUF_CURRENT);
  // The item holds the 6 left by the first rotation, not the orientation the image started with,
  // so the undo goes back one step.
  EXPECT_EQ(record.items[0].orientation, 6);
  EXPECT_EQ(record.items[1].bits, 0u);
  EXPECT_EQ(record.items[1].orientation, 1);
  EXPECT_EQ(host.view, 3);
  EXPECT_EQ(xmpOrientation(host, host.rows[1]), 6);

  // The view returns from 3 to 6 and the second file from 6 to 1, both taken from the record and
  // not worked out by turning the other way.
  EXPECT_TRUE(culling.undoBatchRotate(record));
  EXPECT_EQ(host.view, 6);
  EXPECT_EQ(xmpOrientation(host, host.rows[0]), 6);
  EXPECT_EQ(xmpOrientation(host, host.rows[1]), 1);
  EXPECT_EQ(host.lockTaken, host.lockReleased);
  EXPECT_EQ(host.monitorPauses, host.monitorResumes);
}

TEST(CullingRotation, RefusedByTheLockLeavesTheFileAndSaysSo) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "r.CR2");
  put(host.path("r.xmp"), kmo::test::xmpPacket({{"tiff:Orientation", "3"}}));
  host.current = host.rows[0];
  host.view = 3;
  const QByteArray before = kmo::test::readBytes(host.path("r.xmp"));
  host.busy = true;
  KMO_Culling culling(host);
  // The view must not turn when the lock is refused, or it would show an orientation that the file
  // does not have.
  EXPECT_FALSE(culling.rotateView(90, true, false, false, false));
  EXPECT_EQ(host.view, 3);
  EXPECT_EQ(kmo::test::readBytes(host.path("r.xmp")), before);
  EXPECT_TRUE(host.feedbackText.contains("not saved"));
  EXPECT_EQ(host.lockRequests,
            QStringList{"rotateView: current file is in progress, not change XMP data|1|20"});

  // Writing nothing (showing an opened file's orientation) needs no lock.
  EXPECT_TRUE(culling.rotateView(6, false, true, false, true));
  EXPECT_EQ(host.view, 6);

  // Taken, the lock is released after the write, the pager kept.
  host.busy = false;
  EXPECT_TRUE(culling.rotateView(90, true, false, false, false));
  // Two requests in all, the refused one and this one: the call that wrote nothing in between did
  // not ask.
  EXPECT_EQ(host.lockRequests.size(), 2);
  EXPECT_EQ(host.releaseArguments, QList<bool>{false});
}

// Every batch and its undo let the events through after each file they
// worked on, and never after one they passed over (a file deleted after
// listing, or an undo item already holding its value).
TEST(CullingBatch, EventsRunAfterEachFileABatchWorkedOn) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "a.CR2", 1);
  addImage(host, "gone.CR2");
  addImage(host, "b.CR2", 2);
  for (const QString& row : host.rows) host.checked << row;
  QFile::remove(host.rows[1]);
  // The missing file would bring up a box otherwise; here it only has to be passed over.
  host.prefs["WarnOnMissingFiles"] = 0;
  KMO_Culling culling(host);
  const auto passes = [&host](const std::function<void()>& run) {
    // The counter starts at 0 for each run, so the result belongs to this run alone.
    host.eventPasses = 0;
    run();
    return host.eventPasses;
  };
  // Three files are checked and one of them is gone, which leaves two passes.
  EXPECT_EQ(passes([&] { culling.batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString()); }), 2);
  ASSERT_EQ(host.undo.size(), 1);
  KMO_Undo_record rating = host.undo.takeLast();
  // b already holds its old rating again: its undo item is passed over.
  XMPData two;
  two.rating = 2;
  ASSERT_EQ(writeXMPData(host.rows[2], QString(), QByteArray(), two, XMPF_RATING, host.config, nullptr, nullptr,
                         nullptr),
            1);
  EXPECT_EQ(passes([&] { EXPECT_TRUE(culling.undoBatchLabelOrRating(rating)); }), 1);

  EXPECT_EQ(passes([&] { culling.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE, "T", QString()); }), 2);
  ASSERT_EQ(host.undo.size(), 1);
  // The title undo works on both files that were written. The missing one has no item in the
  // record and so takes no part.
  EXPECT_EQ(passes([&] { EXPECT_TRUE(culling.undoBatchIPTC(host.undo.takeLast())); }), 2);

  EXPECT_EQ(passes([&] { culling.batchRotate(kmo_filelist_t(), 90, QString()); }), 2);
  ASSERT_EQ(host.undo.size(), 1);
  EXPECT_EQ(passes([&] { EXPECT_TRUE(culling.undoBatchRotate(host.undo.takeLast())); }), 2);
}

}  // namespace
// An undo record of `type` with an item for each of `paths`, its values
// set by `set`.
KMO_Undo_record undoRecordOver(int type, const QStringList& paths, const std::function<void(KMO_Undo_item&)>& set) {
  KMO_Undo_record record;
  record.type = type;
  for (const QString& path : paths) {
    KMO_Undo_item item;
    item.path = path;
    set(item);
    record.items << item;
  }
  return record;
}

// Every batch warns of a write that failed, once per file until the user
// asks not to be warned again, goes on with the next file and leaves the
// sidecars as they were.
TEST(CullingBatch, FailedWritesWarnUntilToldNotToAndTheRunGoesOn) {
  // Each entry starts one kind of run on the same three files. The undo runs bring a record made
  // by hand, with values that differ from the files, so that no item is passed over.
  const QList<QPair<const char*, std::function<void(KMO_Culling&, FakeHost&)>>> runs = {
      {"rating undo",
       [](KMO_Culling& c, FakeHost& h) {
         // Writes that failed do not turn the answer into `false`; the undo has gone through its
         // items and counts as done.
         EXPECT_TRUE(c.undoBatchLabelOrRating(
             undoRecordOver(KMO_UNDO_RATING, h.rows, [](KMO_Undo_item& item) { item.rating = 5; })));
       }},
      {"rotation", [](KMO_Culling& c, FakeHost&) { c.batchRotate(kmo_filelist_t(), 1, QString()); }},
      {"title", [](KMO_Culling& c, FakeHost&) { c.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE, "new", QString()); }},
      {"title undo",
       [](KMO_Culling& c, FakeHost& h) {
         EXPECT_TRUE(c.undoBatchIPTC(
             undoRecordOver(KMO_UNDO_TITLE, h.rows, [](KMO_Undo_item& item) { item.title = "older"; })));
       }},
  };
  for (const auto& run : runs) {
    for (const bool stopWarnings : {false, true}) {
      SCOPED_TRACE(testing::Message() << run.first << (stopWarnings ? ", not again" : ""));
      QTemporaryDir dir;
      FakeHost host(dir.path());
      for (const char* name : {"a.CR2", "b.CR2", "c.CR2"}) {
        addImage(host, name, 2);
        host.checked << host.rows.last();
      }
      // The hashes are taken before the permissions change and compared after all writes were
      // tried.
      const QMap<QString, QByteArray> before = sha256Table(dir.path());
      for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files))
        QFile::setPermissions(info.filePath(), QFile::ReadOwner);
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
      // An answer of `true` to the first warning means not to warn again. Without an answer set,
      // the box comes up for all three files.
      if (stopWarnings) host.boxAnswers = {true};
      KMO_Culling culling(host);
      run.second(culling, host);
      // The folder gets its write access back before the checks, so the temporary folder can be
      // removed even when one of them ends the test.
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      // All three writes are tried in both rounds: turning the warnings off silences the boxes but
      // does not stop the run.
      EXPECT_EQ(host.writes.size(), 3);
      EXPECT_EQ(sha256Table(dir.path()), before);
      ASSERT_EQ(host.boxes.size(), stopWarnings ? 1 : 3);
      for (const box_call_t& box : host.boxes) {
        EXPECT_EQ(box.kind, kmo_culling_box::XMPWarning);
        EXPECT_EQ(box.title, QStringLiteral("Cannot write to XMP file"));
      }
      EXPECT_TRUE(host.boxes[0].text.contains(QStringLiteral("<b>%1</b>").arg(QDir::toNativeSeparators(host.rows[0]))));
      EXPECT_EQ(host.lockTaken, host.lockReleased);
    }
  }
}

// The undo of a title reads the values of a file the list no longer holds
// from the file itself: one already back at the old title is left alone.
TEST(CullingTitles, UndoOfAnUnlistedFileReadsItsValuesFromTheFile) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  addImage(host, "u.CR2");
  addImage(host, "v.CR2");
  for (const QString& row : host.rows) {
    XMPData data;
    // The first file holds the batch's title and the second is already back at the old one, so the
    // undo has work to do on the first alone.
    data.title = row.endsWith("u.CR2") ? QStringLiteral("new") : QStringLiteral("older");
    data.description = QStringLiteral("kept");
    ASSERT_EQ(writeXMPData(row, QString(), QByteArray(), data, XMPF_TITLE | XMPF_DESCRIPTION, host.config, nullptr,
                           nullptr, nullptr),
              1);
  }
  const KMO_Undo_record record =
      undoRecordOver(KMO_UNDO_TITLE, host.rows, [](KMO_Undo_item& item) { item.title = "older"; });
  const QStringList listed = host.rows;
  // With the list empty, the undo cannot take the present titles from there and has to read the
  // files.
  host.rows.clear();
  KMO_Culling culling(host);
  EXPECT_TRUE(culling.undoBatchIPTC(record));
  ASSERT_EQ(host.writes.size(), 1);
  EXPECT_EQ(host.writes[0].path, listed[0]);
  EXPECT_EQ(textOf(host, listed[0], XMPF_TITLE), "older");
  EXPECT_EQ(textOf(host, listed[0], XMPF_DESCRIPTION), "kept");
  EXPECT_TRUE(host.boxes.isEmpty());
}

// Every batch and its undo brackets its writes the same way: the list's
// checks locked while the checked files are written, the folder monitor
// paused, and everything taken released again, in order.
TEST(CullingBatch, EachBatchAndUndoLocksAndReleasesAroundItsWrites) {
  // The order has to match `lockTexts` below, which is indexed by the number of the command.
  enum class cmd_t { rating, label, rotate, title, undoRating, undoLabel, undoRotate, undoTitle };
  struct Case {
    const char* what;
    cmd_t cmd;
    QStringList calls;
    bool writesLocked;
  };
  // The pause and its end stand next to each other because the writes are logged elsewhere, in
  // `host.writes`.
  const QStringList monitor = {"monitorPaused 1", "monitorPaused 0"};
  // The order of release is not the same for all: a rotation gives the lock back before it frees
  // the checks, the others the other way round. The undo runs do not lock the checks, as they take
  // their files from the record and not from the check marks.
  const Case cases[] = {
      {"rating", cmd_t::rating,
       QStringList{"takeLock", "batchRunning 1", "lockChecks 1"} + monitor +
           QStringList{"storeUndo", "lockChecks 0", "releaseLock", "batchRunning 0", "afterRun"},
       true},
      {"label", cmd_t::label,
       QStringList{"takeLock", "batchRunning 1", "lockChecks 1"} + monitor +
           QStringList{"storeUndo", "lockChecks 0", "releaseLock", "batchRunning 0", "afterRun"},
       true},
      {"rotate", cmd_t::rotate,
       QStringList{"takeLock", "lockChecks 1"} + monitor + QStringList{"storeUndo", "releaseLock", "lockChecks 0"},
       true},
      {"title", cmd_t::title,
       QStringList{"takeLock", "lockChecks 1"} + monitor +
           QStringList{"storeUndo", "lockChecks 0", "releaseLock", "afterRun"},
       true},
      {"undo rating", cmd_t::undoRating,
       QStringList{"takeLock", "batchRunning 1"} + monitor +
           QStringList{"refilterAfterUndo", "releaseLock", "batchRunning 0", "afterRun"},
       false},
      {"undo label", cmd_t::undoLabel,
       QStringList{"takeLock", "batchRunning 1"} + monitor +
           QStringList{"refilterAfterUndo", "releaseLock", "batchRunning 0", "afterRun"},
       false},
      {"undo rotate", cmd_t::undoRotate, QStringList{"takeLock"} + monitor + QStringList{"releaseLock"}, false},
      {"undo title", cmd_t::undoTitle, QStringList{"takeLock"} + monitor + QStringList{"releaseLock", "afterRun"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    for (const char* name : {"a.CR2", "b.CR2", "c.CR2"}) addImage(host, name, 1);
    host.checked << host.rows[0] << host.rows[2];
    // The current file is the one between the checked files, so a run that took the current file
    // or a whole range would be found out by its writes.
    host.current = host.rows[1];
    KMO_Culling culling(host);
    KMO_Undo_record record;
    // The batch commands end up with the title type too, but they do not use the record.
    record.type = c.cmd == cmd_t::undoRating   ? KMO_UNDO_RATING
                  : c.cmd == cmd_t::undoLabel  ? KMO_UNDO_LABEL
                  : c.cmd == cmd_t::undoRotate ? KMO_UNDO_ROTATE
                                               : KMO_UNDO_TITLE;
    for (int row : {0, 2}) {
      KMO_Undo_item item;
      item.path = host.rows[row];
      // All four values are filled in and differ from those in the files, so one record serves
      // each of the undo commands and none of its items is skipped.
      item.rating = 3;
      item.label = 2;
      item.orientation = 6;
      item.title = QStringLiteral("before");
      record.items << item;
    }
    switch (c.cmd) {
      case cmd_t::rating: culling.batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString()); break;
      case cmd_t::label: culling.batchRatingLabel(kmo_filelist_t(), -2, 3, false, QString()); break;
      case cmd_t::rotate: culling.batchRotate(kmo_filelist_t(), 1, QString()); break;
      case cmd_t::title: culling.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE, "new", QString()); break;
      case cmd_t::undoRating: EXPECT_TRUE(culling.undoBatchLabelOrRating(record)); break;
      case cmd_t::undoLabel: EXPECT_TRUE(culling.undoBatchLabelOrRating(record)); break;
      case cmd_t::undoRotate: EXPECT_TRUE(culling.undoBatchRotate(record)); break;
      case cmd_t::undoTitle: EXPECT_TRUE(culling.undoBatchIPTC(record)); break;
    }
    EXPECT_EQ(host.calls, c.calls);
    // Each asks once without waiting on the thumbnail queue, and releases
    // without clearing the pager.
    const char* const lockTexts[] = {"batchRatingLabel: File processing in progress",
                                     "batchRatingLabel: File processing in progress",
                                     "batchRotate: File open in progress",
                                     "batchSetIPTC: File processing in progress",
                                     "undoBatchLabelOrRating: File processing in progress",
                                     "undoBatchLabelOrRating: File processing in progress",
                                     "undoBatchRotate: File processing in progress",
                                     "undoBatchIPTC: File processing in progress"};
    EXPECT_EQ(host.lockRequests,
              QStringList{QString::fromLatin1(lockTexts[int(c.cmd)]) + ", could not edit XMP|0|25"});
    EXPECT_EQ(host.releaseArguments, QList<bool>{false});
    ASSERT_EQ(host.writes.size(), 2);
    EXPECT_EQ(host.writes[0].path, host.rows[0]);
    EXPECT_EQ(host.writes[1].path, host.rows[2]);
    for (const auto& w : host.writes) EXPECT_EQ(w.checksLocked, c.writesLocked) << qPrintable(w.path);
    EXPECT_FALSE(host.checksLocked);
    // The host's refresh is held back once for each of the two files written.
    EXPECT_EQ(host.refreshSuppressed, 2);
    // The file between the checked ones keeps its sidecar's rating.
    EXPECT_EQ(ratingOf(host, host.rows[1]), 1);
    if (c.cmd == cmd_t::undoRating) EXPECT_EQ(ratingOf(host, host.rows[2]), 3);
  }
}

// A long run names what it does and how many files in its progress box,
// and closes the box when it ends.
TEST(CullingBatch, ProgressBoxesNameTheirRunAndItsLength) {
  const struct {
    const char* text;
    std::function<void(KMO_Culling&, const KMO_Undo_record&)> run;
    int undoType;  // the record handed to an undo; -1 for a batch
  } runs[] = {
      {"Setting rating for 10 files", [](KMO_Culling& c, const KMO_Undo_record&) {
         c.batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString());
       }, -1},
      {"Setting label for 10 files", [](KMO_Culling& c, const KMO_Undo_record&) {
         c.batchRatingLabel(kmo_filelist_t(), -2, 3, false, QString());
       }, -1},
      {"Rotating 10 files", [](KMO_Culling& c, const KMO_Undo_record&) {
         c.batchRotate(kmo_filelist_t(), 1, QString());
       }, -1},
      {"Setting Title for 10 files", [](KMO_Culling& c, const KMO_Undo_record&) {
         c.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE, "t", QString());
       }, -1},
      {"Setting Description for 10 files", [](KMO_Culling& c, const KMO_Undo_record&) {
         c.batchSetIPTC(kmo_filelist_t(), XMPF_DESCRIPTION, QString(), "d");
       }, -1},
      {"Setting Title/Description for 10 files", [](KMO_Culling& c, const KMO_Undo_record&) {
         c.batchSetIPTC(kmo_filelist_t(), XMPF_TITLE | XMPF_DESCRIPTION, "t", "d");
       }, -1},
      {"Restoring rating for 10 files",
       [](KMO_Culling& c, const KMO_Undo_record& r) { c.undoBatchLabelOrRating(r); }, KMO_UNDO_RATING},
      {"Restoring label for 10 files",
       [](KMO_Culling& c, const KMO_Undo_record& r) { c.undoBatchLabelOrRating(r); }, KMO_UNDO_LABEL},
      {"Restoring orientation for 10 files",
       [](KMO_Culling& c, const KMO_Undo_record& r) { c.undoBatchRotate(r); }, KMO_UNDO_ROTATE},
      {"Restoring Title for 10 files",
       [](KMO_Culling& c, const KMO_Undo_record& r) { c.undoBatchIPTC(r); }, KMO_UNDO_TITLE},
      {"Restoring Description for 10 files",
       [](KMO_Culling& c, const KMO_Undo_record& r) { c.undoBatchIPTC(r); }, KMO_UNDO_DESCRIPTION},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.text);
    QTemporaryDir dir;
    FakeHost host(dir.path());
    for (int i = 0; i < 10; ++i) {
      addImage(host, QStringLiteral("f%1.CR2").arg(i), 1);
      host.checked << host.rows.last();
    }
    // Of ten files the first fifth is two. At 200 ms a file, enough time has passed by then for
    // the box to open in all of these runs.
    host.writeCostMs = 200;
    // The items are made for the batches as well, where the type is -1 and the record is ignored.
    // Their values differ from the files, so each undo has ten files to work on.
    const KMO_Undo_record record = undoRecordOver(r.undoType, host.rows, [](KMO_Undo_item& item) {
      item.rating = 2;
      item.label = 1;
      item.orientation = 6;
      item.title = QStringLiteral("before");
      item.description = QStringLiteral("before");
    });
    KMO_Culling culling(host);
    r.run(culling, record);
    // The number after the bar is the length given to the box, and a list with one entry means
    // that the box was opened once.
    EXPECT_EQ(host.progressOpenings, QStringList{QString::fromLatin1(r.text) + "|10"});
    // The box it opened is closed once.
    EXPECT_EQ(host.calls.count("progressClose"), 1);
  }
}

// The current row's new value is shown on the panel, the label as a label.
TEST(CullingBatch, TheCurrentRowShowsItsNewRatingOrLabel) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  for (const char* name : {"a.CR2", "b.CR2"}) addImage(host, name, 1);
  host.checked << host.rows[0] << host.rows[1];
  host.current = host.rows[1];
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), -2, 4, false, QString());
  EXPECT_EQ(host.shownLabel, 4);
  // -10 is the value from before the run: a label batch must not put anything on the panel as a
  // rating.
  EXPECT_EQ(host.shownRating, -10);
  culling.batchRatingLabel(kmo_filelist_t(), 1, -2, true, QString());
  // The step works from the file's own rating, 1 + 1 = 2, and the panel gets the result and not
  // the step.
  EXPECT_EQ(host.shownRating, 2);
  culling.undoBatchLabelOrRating(host.undo[0]);
  // The first record belongs to the label batch. The file had no label before it, so the panel
  // goes back to 0.
  EXPECT_EQ(host.shownLabel, 0);
}

// After a batch the list moves on from the shown file only when the batch
// wrote it: a batch over other checked files leaves the view where it is.
TEST(CullingBatch, TheListMovesOnFromTheShownFileOnlyWhenTheBatchWroteIt) {
  QTemporaryDir dir;
  FakeHost host(dir.path());
  for (const char* name : {"a.CR2", "b.CR2", "c.CR2"}) addImage(host, name, 1);
  host.checked << host.rows[0] << host.rows[1];
  host.current = host.rows[2];
  KMO_Culling culling(host);
  culling.batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString());
  ASSERT_EQ(host.changed.size(), 1);
  // An empty path tells the list to stay where it is, while `paths` still names the two files that
  // were written.
  EXPECT_TRUE(host.changed[0].path.isEmpty());
  EXPECT_EQ(host.changed[0].paths, QStringList({host.rows[0], host.rows[1]}));

  // Adding the shown file to the checked ones is the only change, so the path reported next comes
  // from its being part of the batch.
  host.checked << host.rows[2];
  culling.batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString());
  ASSERT_EQ(host.changed.size(), 2);
  EXPECT_EQ(host.changed[1].path, host.rows[2]);

  // A single file that is not the shown one moves nothing either.
  culling.batchRatingLabel(kmo_filelist_t(), 2, -2, false, host.rows[0]);
  ASSERT_EQ(host.changed.size(), 3);
  EXPECT_TRUE(host.changed[2].path.isEmpty());
}

}  // namespace xmp_kmo_culling_test
