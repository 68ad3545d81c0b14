#include "processing/camera_icc_profiles.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "processing/raw_processor.h"
#include "tests/support/log_capture.h"
#include "tests/support/processing/synthetic_decoder.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_camera_icc_profiles_test {

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(CameraIccProfiles, KeysJoinIndexMakeAndModelWithoutBlanks) {
  EXPECT_EQ(cameraICCProfiles::profileKey(0, QStringLiteral("Canon"), QStringLiteral("EOS 5D Mark IV")),
            QStringLiteral("0-canon-eos_5d_mark_iv"));
  EXPECT_EQ(cameraICCProfiles::profileKey(2, QStringLiteral("Fujifilm"), QStringLiteral("X-Pro3\tA")),
            QStringLiteral("2-fujifilm-x-pro3_a"));
}

TEST(CameraIccProfiles, BuiltInRowsWithoutDataArePassedOverWithOneLineSayingHowMany) {
  ASSERT_EQ(cameraICCTableCount, 39u);
  EXPECT_STREQ(cameraICCTable[0].file, "0-Canon-EOS_RP.icc");
  EXPECT_STREQ(cameraICCTable[11].file, "2-Fujifilm-X-Pro3.icc");
  LogCapture log;
  const QString passedOver = QStringLiteral("Built-in camera profile rows passed over, no profile file:");
  const cameraICCProfiles rows(QString(), cameraICCTable, cameraICCTableCount);
  EXPECT_EQ(LogCapture::count(passedOver), 1);
  EXPECT_TRUE(LogCapture::contains(passedOver + QStringLiteral(" 39")));
  EXPECT_TRUE(rows.profileForCamera.isEmpty());

  // Every processor makes its own; the built-in rows are read once a run.
  const cameraICCProfiles first{QString()};
  const cameraICCProfiles second{QString()};
  EXPECT_LE(LogCapture::count(passedOver), 2);
  EXPECT_EQ(LogCapture::count(QStringLiteral("Unable to read profile")), 0);
  const camera_icc_item_t none = second.getProfile(0, QStringLiteral("Canon"), QStringLiteral("EOS RP"));
  EXPECT_TRUE(none.name.isEmpty());
  EXPECT_TRUE(none.data.isEmpty());

  const camera_icc_row_t unnamed[] = {{"Canon", "EOS R", 0, ""}};
  const cameraICCProfiles empty(QString(), unnamed, 1);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("ICC name not specified for")));
}

TEST(CameraIccProfiles, CustomFolderProfilesAreFoundByCameraKey) {
  QTemporaryDir dir;
  writeFile(dir.filePath(QStringLiteral("0-Canon-EOS_5D_Mark_IV.icc")), "profile-a");
  writeFile(dir.filePath(QStringLiteral("1-Fujifilm-X-T3.ICM")), "profile-b");
  writeFile(dir.filePath(QStringLiteral("2-canon-eos 5d.icc")), "blank kept");
  writeFile(dir.filePath(QStringLiteral("0-Nikon-Z 8.txt")), "not a profile");
  LogCapture log;
  const camera_icc_row_t rows[] = {{"Canon", "EOS 5D Mark IV", 0, "0-Canon-EOS_5D_Mark_IV.icc"}};
  const cameraICCProfiles profiles(dir.path(), rows, 1);

  const camera_icc_item_t a = profiles.getProfile(0, QStringLiteral("Canon"), QStringLiteral("EOS 5D Mark IV"));
  EXPECT_EQ(a.name, QStringLiteral("0-canon-eos_5d_mark_iv.icc"));
  EXPECT_EQ(a.data, QByteArray("profile-a"));  // the custom file replaces the missing built-in one
  const camera_icc_item_t b = profiles.getProfile(1, QStringLiteral("Fujifilm"), QStringLiteral("X-T3"));
  EXPECT_EQ(b.name, QStringLiteral("1-fujifilm-x-t3.icm"));
  EXPECT_EQ(b.data, QByteArray("profile-b"));
  EXPECT_TRUE(profiles.getProfile(2, QStringLiteral("Canon"), QStringLiteral("EOS 5D")).data.isEmpty());
  EXPECT_TRUE(profiles.getProfile(0, QStringLiteral("Nikon"), QStringLiteral("Z 8")).data.isEmpty());
  EXPECT_EQ(profiles.profileFiles.size(), 3);
  EXPECT_EQ(LogCapture::count(QStringLiteral("Added custom camera profile")), 3);

  const cameraICCProfiles missing(dir.filePath(QStringLiteral("nowhere")), rows, 1);
  EXPECT_TRUE(missing.profileFiles.isEmpty());
}

// A profile in the folder that cannot be read is passed over: its camera
// has no profile, and the readable ones beside it are taken. The folder is
// read on a thread without capabilities, so the file's mode holds even for
// the superuser.
TEST(CameraIccProfiles, AnUnreadableCustomProfileIsPassedOver) {
  QTemporaryDir dir;
  const QString locked = dir.filePath(QStringLiteral("0-Nikon-Z_8.icc"));
  writeFile(locked, "locked");
  writeFile(dir.filePath(QStringLiteral("0-Fujifilm-X-T3.icc")), "profile-b");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
  std::unique_ptr<cameraICCProfiles> profiles;
  std::thread reader([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    syscall(SYS_capset, &header, data);
    profiles = std::make_unique<cameraICCProfiles>(dir.path(), nullptr, 0);
  });
  reader.join();
  ASSERT_TRUE(profiles);
  const camera_icc_item_t z8 = profiles->getProfile(0, QStringLiteral("Nikon"), QStringLiteral("Z 8"));
  EXPECT_TRUE(z8.name.isEmpty());
  EXPECT_TRUE(z8.data.isEmpty());
  EXPECT_EQ(profiles->getProfile(0, QStringLiteral("Fujifilm"), QStringLiteral("X-T3")).data, QByteArray("profile-b"));
  EXPECT_EQ(profiles->profileFiles.size(), 1);
}

// The processor gives a converted raw image the profile of its camera for
// the output colour space in force, from the user's folder; a JPEG's own
// profile and a processor told to skip keep what the image has.
TEST(CameraIccProfiles, TheProcessorTagsARawImageWithItsCamerasProfile) {
  QTemporaryDir dir;
  writeFile(dir.filePath(QStringLiteral("0-Synthetic-Sensor.icc")), "profile for space 0");
  writeFile(dir.filePath(QStringLiteral("2-Synthetic-Sensor.icc")), "abc");  // too short to be one
  KMO_Prefs prefs;
  prefs.strings[pref_key::CustomCameraProfilesFolder] = dir.path();
  KMO_RawProcessor p(&prefs);
  kmo::test::SyntheticDecoder raw;
  raw.make(kmo::test::SyntheticDecoder::Mono16, 16, 16, 0x94949494, 3);
  JPEG_Meta_data& meta = p.imageMeta[0];
  struct Case {
    const char* what;
    int outputSpace, override;
    quint32 flags;
    bool skip;
    const char* text;  // "kept": what the image had
  } cases[] = {
      {"the processor's space", 0, -1, 0, false, "0-synthetic-sensor.icc"},
      {"a space without a profile", 1, -1, 0, false, ""},
      {"the override's space", 1, 0, 0, false, "0-synthetic-sensor.icc"},
      {"a profile too short", 2, -1, 0, false, ""},
      {"the JPEG's own profile", 0, -1, SUBIMAGE_JPEG_PROFILE, false, "kept"},
      {"told to skip", 0, -1, 0, true, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    meta.text = QStringLiteral("kept");
    meta.block = QByteArray("kept block");
    p.outputColorSpace = c.outputSpace;
    p.procData.outputSpace = c.override;
    p.images[0].flags = c.flags;
    p.skipCameraProfile = c.skip;
    p.applyCameraICCProfile(&raw);
    EXPECT_EQ(meta.text, QString::fromLatin1(c.text));
    if (meta.text == QStringLiteral("kept")) EXPECT_EQ(meta.block, QByteArray("kept block"));
    else if (meta.text.isEmpty()) EXPECT_TRUE(meta.block.isEmpty());
    else EXPECT_EQ(meta.block, QByteArray("profile for space 0"));
  }

  // Opening the raw file gives its converted image the profile.
  p.outputColorSpace = 0;
  p.procData.outputSpace = -1;
  p.skipCameraProfile = false;
  meta.text.clear();
  meta.block.clear();
  xmp_whitebalance_t wb;
  ASSERT_EQ(p.processFile(&raw, nullptr, 0, wb, true), 0);
  EXPECT_EQ(meta.text, QStringLiteral("0-synthetic-sensor.icc"));
  EXPECT_EQ(meta.block, QByteArray("profile for space 0"));
}

}  // namespace
}  // namespace processing_camera_icc_profiles_test
