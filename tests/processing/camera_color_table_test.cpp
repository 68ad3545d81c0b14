#include "processing/camera_color_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <strings.h>

#include "rawlib/core/camera_tables.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_reference.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_camera_color_table_test {

namespace {

const std::set<int> coveredMakers = {7, 8, 15, 18, 24, 29, 31, 32, 43, 45, 46, 47,
                                     49, 50, 54, 56, 59, 60, 63, 68, 71};

// The library's colour row of the maker whose model is `prefix`, whole.
const adobe_coeff_row_t* libraryRow(int maker, const char* prefix) {
  for (size_t i = 0; i < kColourMatrixRowCount; ++i)
    if (kColourMatrixRows[i].maker_index == maker && !strcmp(kColourMatrixRows[i].prefix, prefix))
      return &kColourMatrixRows[i];
  return nullptr;
}

void expectNormalised(int maker, const char* name) {
  SCOPED_TRACE(testing::Message() << maker << " " << name);
  EXPECT_TRUE(coveredMakers.count(maker));
  const char* makerName = Corvid::cameramakeridx2maker(static_cast<unsigned>(maker));
  ASSERT_NE(makerName, nullptr);
  char make[64] = {}, model[64] = {};
  std::strncpy(make, makerName, 63);
  std::strncpy(model, name, 63);
  unsigned index = 0;
  EXPECT_EQ(Corvid::simplify_make_model(&index, make, 64, model, 64), 0);
  EXPECT_EQ(index, static_cast<unsigned>(maker));
  EXPECT_STREQ(model, name);
}

TEST(CameraColorTable, EveryModelIsAsTheLibraryNormalisesItsMakerAndModel) {
  for (size_t i = 0; i < cameraOwnColorRowCount; ++i)
    expectNormalised(cameraOwnColorRows[i].makerIndex, cameraOwnColorRows[i].model);
  for (size_t i = 0; i < cameraColorTableCount; ++i) {
    const camera_color_row_t& row = cameraColorTable[i];
    ASSERT_GE(row.libraryRow, 0);
    ASSERT_LT(static_cast<size_t>(row.libraryRow), kColourMatrixRowCount);
    const adobe_coeff_row_t& library = kColourMatrixRows[row.libraryRow];
    expectNormalised(library.maker_index, row.model ? row.model : library.prefix);
  }
}

TEST(CameraColorTable, FindsWholeModelsOfTheMakerWithoutRegardToCase) {
  const adobe_coeff_row_t* ilce7m4 = libraryRow(63, "ILCE-7M4");
  const adobe_coeff_row_t* e550 = libraryRow(18, "E550");
  ASSERT_TRUE(ilce7m4 && e550);
  struct Case {
    int maker;
    const char* model;
    const int32_t* want;  // null: no matrix
  } cases[] = {
      {63, "ilce-7m4", ilce7m4->trans},
      {63, "ILCE-7M4 II", nullptr},
      {63, "ILCE-7", libraryRow(63, "ILCE-7")->trans},
      {8, "ILCE-7M4", nullptr},
      {63, nullptr, nullptr},
      // The processor names the model as the normaliser leaves it.
      {18, "E550", e550->trans},
      {18, "FinePix E550", nullptr},
      // Aliases of the library's table are not the processor's.
      {8, "EOS Rebel T7i", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maker << " " << (c.model ? c.model : "null"));
    EXPECT_EQ(findCameraColorMatrix(c.maker, c.model), c.want);
  }
}

TEST(CameraColorTable, OwnMatricesReplaceOrJoinTheLibrarys) {
  struct Own {
    int maker;
    const char* model;
    int c0, c8;
  } own[] = {{7, "RPi IMX219", 5302, 5136}, {8, "EOS 5D Mark IV", 5057, 5821}, {63, "ZV-E1", 5071, 5799}};
  for (const Own& o : own) {
    SCOPED_TRACE(o.model);
    const int32_t* coeffs = findCameraColorMatrix(o.maker, o.model);
    ASSERT_NE(coeffs, nullptr);
    EXPECT_EQ(coeffs[0], o.c0);
    EXPECT_EQ(coeffs[8], o.c8);
    EXPECT_EQ(coeffs[9], 0);
    const adobe_coeff_row_t* library = libraryRow(o.maker, o.model);
    if (library) EXPECT_NE(library->trans[0], o.c0);  // the library keeps its own
  }
}

TEST(CameraColorTable, EveryRowIsFoundByItsOwnMakerAndModel) {
  // Own rows come first: a library row of the same camera yields to them.
  for (size_t i = 0; i < cameraOwnColorRowCount; ++i) {
    const camera_color_own_row_t& row = cameraOwnColorRows[i];
    SCOPED_TRACE(row.model);
    EXPECT_EQ(findCameraColorMatrix(row.makerIndex, row.model), row.coeffs);
  }
  for (size_t i = 0; i < cameraColorTableCount; ++i) {
    const adobe_coeff_row_t& library = kColourMatrixRows[cameraColorTable[i].libraryRow];
    const char* name = cameraColorTable[i].model ? cameraColorTable[i].model : library.prefix;
    SCOPED_TRACE(testing::Message() << i << " " << name);
    const int32_t* found = findCameraColorMatrix(library.maker_index, name);
    bool own = false;
    for (size_t k = 0; k < cameraOwnColorRowCount; ++k)
      own = own || (cameraOwnColorRows[k].makerIndex == library.maker_index &&
                    !strcasecmp(cameraOwnColorRows[k].model, name));
    if (own) continue;
    ASSERT_NE(found, nullptr);
    // The first row of that name wins; every later one carries the same matrix.
    EXPECT_EQ(std::memcmp(found, library.trans, sizeof library.trans), 0);
  }
}

std::string colorReferencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/processing/camera_color_matrices.txt";
}

// Every camera the tables name, as "maker/model", with the matrix the
// processor finds for it, against the committed list: a row whose maker,
// model, library row or coefficient moved shows by its camera. Rewritten on
// purpose with KMO_WRITE_CAMERA_MATRICES naming the file.
TEST(CameraColorTable, EveryCameraFindsTheMatrixOfTheReference) {
  std::map<std::string, std::string> now;
  const auto note = [&](int maker, const char* model) {
    const int32_t* found = findCameraColorMatrix(maker, model);
    std::string text;
    for (int k = 0; found && k < 12; ++k) text += (k ? " " : "") + std::to_string(found[k]);
    now[std::to_string(maker) + "/" + model] = found ? text : "none";
  };
  for (size_t i = 0; i < cameraOwnColorRowCount; ++i) note(cameraOwnColorRows[i].makerIndex, cameraOwnColorRows[i].model);
  for (size_t i = 0; i < cameraColorTableCount; ++i) {
    const adobe_coeff_row_t& library = kColourMatrixRows[cameraColorTable[i].libraryRow];
    note(library.maker_index, cameraColorTable[i].model ? cameraColorTable[i].model : library.prefix);
  }
  EXPECT_EQ(now.size(), cameraOwnColorRowCount + cameraColorTableCount) << "a camera named twice";
  if (kmo::test::writeOrCompareOutcomes(now, colorReferencePath(), "KMO_WRITE_CAMERA_MATRICES"))
    GTEST_SKIP() << "reference written";
}

}  // namespace
}  // namespace processing_camera_color_table_test
