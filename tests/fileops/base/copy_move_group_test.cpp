/*
 * Checks which files travel together with an image and what they are called at the destination.
 * Each test creates real files in a temporary folder, fills the inputs with an image path and
 * optional extras, and compares the pairs that buildCopyMoveGroup returns. Sources are looked up
 * on disk, while "/dest" matters only as text in the target paths. The last test passes a built
 * group on to renameGroupTargets, which changes its targets in place.
 */
#include "fileops/base/copy_move_group.h"

#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"

namespace {

// Keeps the order of the pairs, so comparing the result checks the order of the members as well as
// their presence.
QStringList fromNames(const copy_move_group_t& group) {
  QStringList names;
  for (const auto& pair : group.pairs) names << QFileInfo(pair.from).fileName();
  return names;
}

// A sidecar named after the full image name ("IMG_1.JPG.xmp").
QString fullNameSidecar(const QString& image) {
  const QString sidecar = image + ".xmp";
  return QFileInfo::exists(sidecar) ? sidecar : QString();
}

// The suffix is what follows the last dot of the file name, a leading dot
// included; a dot in a folder name is not one.
TEST(CopyMoveGroup, TheSuffixFollowsTheLastDotOfTheName) {
  const struct {
    const char* path;
    const char* suffix;
  } cases[] = {{"/a/IMG_1.CR2", "CR2"}, {"/a/IMG_1.JPG.xmp", "xmp"}, {"/a/.CR2", "CR2"},
               {"/a/README", ""},       {"/a.b/README", ""},         {"/a/IMG_1.", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fileSuffixOf(c.path), QString::fromLatin1(c.suffix));
  }
}

TEST(CopyMoveGroup, PairedImageTravelsWithItsOwnSidecarAndSettings) {
  TempImageFolder src;
  src.addAll({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.CR2.xmp", "IMG_1.JPG.xmp", "IMG_1.CR2.rpps", "IMG_1.JPG.rpps",
              "IMG_1.dop", "IMG_2.CR2"});
  copy_move_group_inputs_t in;
  in.path = src.path("IMG_1.CR2");
  in.paired = src.path("IMG_1.JPG");
  // No IMG_1.missing exists in the folder, so this entry shows that a companion suffix without a
  // file adds nothing.
  in.companionSuffixes = QStringList({"dop", "missing"});
  in.sidecar = fullNameSidecar;
  in.writeRpps = true;
  const copy_move_group_t group = buildCopyMoveGroup(in, "/dest");
  // Images come first, then companions, sidecars and settings files, with the raw ahead of its
  // paired image in each kind. IMG_2.CR2 has another base name and stays out.
  EXPECT_EQ(fromNames(group), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.dop", "IMG_1.CR2.xmp", "IMG_1.JPG.xmp",
                                           "IMG_1.CR2.rpps", "IMG_1.JPG.rpps"}));
  // These suffixes are whatever follows the shared "IMG_1.", so the two sidecars stay distinct as
  // "CR2.xmp" and "JPG.xmp".
  EXPECT_EQ(group.presentSuffixes,
            QStringList({"CR2", "JPG", "dop", "CR2.xmp", "JPG.xmp", "CR2.rpps", "JPG.rpps"}));
  EXPECT_EQ(group.pairs.first().to, "/dest/IMG_1.CR2");
  EXPECT_EQ(group.pairs.first().kind, -1);

  // Without sidecars and settings files only the images and companions go.
  in.sidecar = nullptr;
  in.writeRpps = false;
  EXPECT_EQ(fromNames(buildCopyMoveGroup(in, "/dest")), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.dop"}));
}

TEST(CopyMoveGroup, AFileReachedTwiceIsOneMember) {
  TempImageFolder src;
  src.addAll({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.xmp"});
  copy_move_group_inputs_t in;
  in.path = src.path("IMG_1.CR2");
  in.paired = src.path("IMG_1.JPG");
  // The companion list names the paired image again, and both images share
  // the base-name sidecar.
  in.companionSuffixes = QStringList({"JPG"});
  // completeBaseName drops only the last suffix, so IMG_1.CR2 and IMG_1.JPG both lead to the same
  // IMG_1.xmp.
  in.sidecar = [](const QString& image) {
    const QString s = QFileInfo(image).dir().absoluteFilePath(QFileInfo(image).completeBaseName() + ".xmp");
    return QFileInfo::exists(s) ? s : QString();
  };
  const copy_move_group_t group = buildCopyMoveGroup(in, "/dest");
  EXPECT_EQ(fromNames(group), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.xmp"}));
}

// The four names must be four separate files, which needs a case-sensitive file system under the
// temporary folder.
TEST(CopyMoveGroup, LetterCaseNamesADifferentFile) {
  TempImageFolder src;
  src.addAll({"IMG_1.CR2", "IMG_1.xmp", "img_1.cr2", "img_1.xmp"});
  copy_move_group_inputs_t in;
  in.path = src.path("img_1.cr2");
  in.companionSuffixes = QStringList({"xmp"});
  const copy_move_group_t group = buildCopyMoveGroup(in, "/dest");
  EXPECT_EQ(fromNames(group), QStringList({"img_1.cr2", "img_1.xmp"}));
}

TEST(CopyMoveGroup, RenamedTargetsKeepEachMembersSuffix) {
  TempImageFolder src;
  src.addAll({"IMG_1.CR2", "IMG_1.CR2.xmp"});
  copy_move_group_inputs_t in;
  in.path = src.path("IMG_1.CR2");
  in.sidecar = fullNameSidecar;
  copy_move_group_t group = buildCopyMoveGroup(in, "/dest");
  // Only the base name is replaced. If just the last suffix were kept, the sidecar would become
  // IMG_1-(1).xmp and lose the "CR2" that ties it to its raw.
  renameGroupTargets(group, "/dest", "IMG_1-(1)");
  EXPECT_EQ(group.pairs.at(0).to, "/dest/IMG_1-(1).CR2");
  EXPECT_EQ(group.pairs.at(1).to, "/dest/IMG_1-(1).CR2.xmp");
}

}  // namespace
