// Camera list, colour-matrix table lookup and matrix arithmetic, and the
// colour of a mosaic cell.
#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>

#include <utility>
#include <vector>

#include "rawlib/corvid.h"

namespace {

// The XYZ-to-sRGB matrix inverted: a camera that sees in sRGB.
void inverseOfSrgb(double out[4][3]) {
  // m takes linear sRGB to XYZ, so its inverse turns XYZ into the values a camera with sRGB's own
  // primaries would record.
  const double m[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                          {0.2126729, 0.7151522, 0.0721750},
                          {0.0193339, 0.1191920, 0.9503041}};
  // The determinant is expanded along the first row. It is clearly above zero for this matrix, so
  // the division below needs no guard.
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // The indices run cyclically through the two rows and columns left after dropping row j and
      // column i, which gives each cofactor its sign without a separate factor. For i = 0, j = 1
      // they are r0 = 2, r1 = 0, c0 = 1, c1 = 2, and the product is m[2][1] * m[0][2] - m[2][2] *
      // m[0][1], the negated minor. Swapping i and j here also does the transpose an inverse
      // needs.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      out[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  // cam_xyz_coeff takes four rows, one for each possible colour. The fourth is zeroed so that no
  // caller passes on uninitialised values.
  for (int j = 0; j < 3; j++) out[3][j] = 0;
}

// The colour count has to be set before a matrix call, because a fresh object has no camera
// identified and a count outside one to four makes the lookup leave the matrices alone.
Corvid& threeColours(Corvid& c) {
  c.imgdata.identity.colors = 3;
  return c;
}

// Inverse and forward matrix cancel, so each camera row comes to a unit row that sums to 1. That
// gives multiplier 1 for each colour and an identity from camera to sRGB.
TEST(ColourMatrices, CameraSeeingInSrgbGivesIdentity) {
  Corvid c(2);
  threeColours(c);
  double cam_xyz[4][3];
  inverseOfSrgb(cam_xyz);
  c.cam_xyz_coeff(c.imgdata.color.rgb_from_camera, cam_xyz);
  for (int i = 0; i < 3; i++) {
    // The tolerance leaves room for the results being stored as floats.
    EXPECT_NEAR(c.imgdata.color.pre_multipliers[i], 1.0, 1e-5);
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(c.imgdata.color.rgb_from_camera[i][j], i == j ? 1.0 : 0.0, 1e-5) << i << j;
  }
}

// Stands for a colour that has no response. The normalisation by the row's sum would divide by
// zero, so the multiplier falls back to 1.
TEST(ColourMatrices, RowThatSumsToZeroGivesAZeroRowAndMultiplierOne) {
  Corvid c(2);
  threeColours(c);
  double cam_xyz[4][3];
  inverseOfSrgb(cam_xyz);
  for (int j = 0; j < 3; j++) cam_xyz[2][j] = 0;
  c.cam_xyz_coeff(c.imgdata.color.rgb_from_camera, cam_xyz);
  EXPECT_FLOAT_EQ(c.imgdata.color.pre_multipliers[2], 1.0f);
  // The result has output colours as rows and camera colours as columns, so the dead camera colour
  // 2 shows up as column 2, not as row 2.
  for (int j = 0; j < 3; j++) EXPECT_FLOAT_EQ(c.imgdata.color.rgb_from_camera[j][2], 0.0f);
}

// A row that sums to zero changes nothing of the other rows, wherever it
// stands: with it first the matrix is the one with it last, its columns
// in the same order as the rows.
TEST(ColourMatrices, AZeroRowFirstLeavesTheOtherRowsAsWithItLast) {
  // Only rows 1 and 2 of the base are used below. The place of the zero row is then the one
  // difference between the two inputs.
  double base[4][3];
  inverseOfSrgb(base);
  // Without these shifts the two rows would stand for pure green and pure blue, their share in red
  // would be zero, and a mixed-up column could pass as equal.
  base[1][0] += 0.2, base[2][1] -= 0.1;  // rows unlike each other
  double first[4][3] = {}, last[4][3] = {};
  for (int j = 0; j < 3; j++) {
    // The same two rows sit at 1 and 2 in one input and at 0 and 1 in the other, so column 1 of
    // the first result must match column 0 of the second, and column 2 must match column 1.
    first[0][j] = 0, first[1][j] = base[1][j], first[2][j] = base[2][j];
    last[0][j] = base[1][j], last[1][j] = base[2][j], last[2][j] = 0;
  }
  Corvid a(2), b(2);
  threeColours(a);
  threeColours(b);
  a.cam_xyz_coeff(a.imgdata.color.rgb_from_camera, first);
  b.cam_xyz_coeff(b.imgdata.color.rgb_from_camera, last);
  const auto& ma = a.imgdata.color.rgb_from_camera;
  const auto& mb = b.imgdata.color.rgb_from_camera;
  for (int j = 0; j < 3; j++) {
    EXPECT_FLOAT_EQ(ma[j][1], mb[j][0]) << j;
    EXPECT_FLOAT_EQ(ma[j][2], mb[j][1]) << j;
    EXPECT_FLOAT_EQ(ma[j][0], 0.f) << j;
  }
  // Guards the comparisons above: they would also hold if both matrices had come out as all zeros.
  EXPECT_NE(ma[0][1], 0.f);
  EXPECT_FLOAT_EQ(a.imgdata.color.pre_multipliers[0], 1.f);
  EXPECT_FLOAT_EQ(a.imgdata.color.pre_multipliers[1], b.imgdata.color.pre_multipliers[0]);
}

// A successful lookup does three things, each checked here: it stores the camera's XYZ matrix,
// derives the camera-to-RGB matrix and multipliers from it, and clears raw_color.
TEST(ColourMatrices, CameraOnlyTheDescriptionsKnowGetsItsMatrix) {
  Corvid c(2);
  threeColours(c);
  // Set beforehand so that the later check for 0 proves the lookup cleared it.
  c.internal_output_params.raw_color = 1;
  EXPECT_EQ(c.adobe_coeff(unsigned(corvid_maker::Canon), "EOS 5D Mark III"), 1);
  EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[0][0], 0.6722f);
  EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[2][2], 0.5668f);
  EXPECT_EQ(c.internal_output_params.raw_color, 0u);
  EXPECT_GT(c.imgdata.color.rgb_from_camera[0][0], 1.0f);
  EXPECT_GT(c.imgdata.color.pre_multipliers[1], 0.0f);
  // A known maker with a model that has no entry must return 0 rather than take another camera's
  // matrix.
  EXPECT_EQ(c.adobe_coeff(unsigned(corvid_maker::Canon), "EOS Kelmora"), 0);
}

// With the third argument set, the lookup stores only the XYZ matrix. The derived matrix and
// multipliers keep the zeros of the fresh object.
TEST(ColourMatrices, InternalOnlyLeavesTheCameraToRgbMatrix) {
  Corvid c(2);
  threeColours(c);
  EXPECT_EQ(c.adobe_coeff(unsigned(corvid_maker::Canon), "EOS 5D Mark III", 1), 1);
  EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[0][0], 0.6722f);
  EXPECT_FLOAT_EQ(c.imgdata.color.rgb_from_camera[0][0], 0.0f);
  EXPECT_FLOAT_EQ(c.imgdata.color.pre_multipliers[0], 0.0f);
}

TEST(ColourMatrices, NegativeRowBlackAppliesOnlyWithoutAMeasuredBlack) {
  // In the second case a single channel black of 12 has the mean 12 / 4 = 3, which counts as
  // measured. In the third a nonzero DNG version alone holds the row's black back. Both leave the
  // common black at 0.
  struct Case {
    unsigned measured;
    unsigned dng;
    unsigned black;
  } cases[] = {{0, 0, 200}, {12, 0, 0}, {0, 0x01040000, 0}};
  for (const auto& k : cases) {
    Corvid c(2);
    threeColours(c);
    c.imgdata.color.black_table[1] = k.measured;
    c.imgdata.identity.dng_version = k.dng;
    EXPECT_EQ(c.adobe_coeff(unsigned(corvid_maker::Nikon), "COOLPIX P330"), 1);
    EXPECT_EQ(c.imgdata.color.black, k.black) << k.measured << " " << k.dng;
    // The matrix is taken in each case; only the black depends on what was measured.
    EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[0][0], 1.0321f);
  }
}

// The measured black a negative row black gives way to: the common black,
// the mean of the four channel blacks (rounded down), and the mean of a
// block of per-cell blacks (rounded down); the row's black applies where
// all of them come to 0.
TEST(ColourMatrices, MeasuredBlackCountsTheCommonChannelAndCellBlacks) {
  struct Case {
    const char* name;
    unsigned black;
    // Entries 0 to 3 are the channel blacks, 4 and 5 the block's rows and columns, and the cells
    // start at 6. With {4, 2}, {5, 2}, {9, 4} the block is 6 to 9 and its mean 4 / 4 = 1; with 3
    // at index 9 it is 3 / 4 = 0. A 1 x 2 block ends at 7, so a value at 8 is not part of it, and
    // a block with 0 columns has no cells to average.
    std::vector<std::pair<int, unsigned>> table;  // black_table index, value
    unsigned want;
  } cases[] = {
      {"nothing measured", 0, {}, 200},
      {"a common black", 5, {}, 5},
      {"channel blacks whose mean is below 1", 0, {{0, 1}, {2, 1}, {3, 1}}, 200},
      {"channel blacks whose mean is 1", 0, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 0},
      {"cells whose mean is 1", 0, {{4, 2}, {5, 2}, {9, 4}}, 0},
      {"cells whose mean is below 1", 0, {{4, 2}, {5, 2}, {9, 3}}, 200},
      {"cells of no column", 0, {{4, 2}, {5, 0}, {6, 9}}, 200},
      {"the value after the cells", 0, {{4, 1}, {5, 2}, {8, 50}}, 200},
  };
  for (const Case& k : cases) {
    // A new object for each case, since both the black and the table would carry over.
    Corvid c(2);
    threeColours(c);
    c.imgdata.color.black = k.black;
    for (const auto& t : k.table) c.imgdata.color.black_table[t.first] = t.second;
    EXPECT_EQ(c.adobe_coeff(unsigned(corvid_maker::Nikon), "COOLPIX P330"), 1);
    EXPECT_EQ(c.imgdata.color.black, k.want) << k.name;
  }
}

// The return value still says the camera was found; only the storing is skipped, and the matrix
// stays at zero.
TEST(ColourMatrices, ColourCountOutsideOneToFourChangesNothing) {
  Corvid c(2);
  c.imgdata.identity.colors = 5;
  EXPECT_EQ(c.adobe_coeff(unsigned(corvid_maker::Canon), "EOS 5D Mark III"), 1);
  EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[0][0], 0.0f);
}

// The fixed conversions from Adobe RGB and ProPhoto matrices multiply
// their own matrix by the file's, in that order.
TEST(ColourMatrices, AdobeAndRommMatricesAreConvertedToSrgb) {
  const double adobe[3][3] = {{1.3982831377, -0.3982830047, 9.64980900741708e-8},
                              {6.09219200572997e-8, 0.9999999809, 1.33230799934103e-8},
                              {2.17237099975343e-8, -0.0429383201, 1.0429382805}};
  const double romm[3][3] = {
      {2.034193, -0.727420, -0.306766}, {-0.228811, 1.231729, -0.002922}, {-0.008565, -0.153273, 1.161839}};
  // The matrix is not symmetric, so the order of the product shows: for Adobe, entry [0][0] is
  // 1.3983 * 0.9 - 0.3983 * 0.05, about 1.2385, while the reverse order would give about 1.2585.
  const double file[3][3] = {{0.9, 0.2, -0.1}, {0.05, 1.1, 0.3}, {-0.2, 0.4, 0.7}};
  Corvid c(2);
  // One conversion takes doubles and the other floats. Both arrays get the float-rounded value, so
  // one expected product serves both calls.
  double a[3][3];
  float r[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) a[i][j] = r[i][j] = float(file[i][j]);
  // The camera matrix must be own x file.
  auto expect_product = [&](const double own[3][3], double tolerance, const char* what) {
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        double v = 0;
        for (int k = 0; k < 3; k++) v += own[i][k] * a[k][j];
        EXPECT_NEAR(c.imgdata.color.camera_matrix[i][j], v, tolerance) << what << " " << i << j;
      }
  };
  c.aRGB_coeff(a);
  expect_product(adobe, 1e-6, "adobe");
  // Runs on the same object on purpose: the second conversion must replace the first one's matrix,
  // not multiply onto it.
  c.romm_coeff(r);
  expect_product(romm, 1e-5, "romm");
}

// The fixed matrices of old cameras, laid row by row over the colours.
TEST(ColourMatrices, SimpleMatricesOfEachIndex) {
  // m is packed with a stride of the colour count, not of four. With 4 colours, row 2 and colour 1
  // is m[2 * 4 + 1] = 1.082304; with 3 colours the last three entries stay unused.
  struct Case {
    int index, colours;
    float m[12];
  } cases[] = {
      {0, 3, {1.4032f, -0.2231f, -0.1016f, -0.5263f, 1.4816f, 0.017f, -0.0112f, 0.0183f, 0.9113f}},
      {1, 4, {2.25f, 0.75f, -1.75f, -0.25f, -0.25f, 0.75f, 0.75f, -0.25f, -0.25f, -1.75f, 0.75f, 2.25f}},
      {2, 3, {1.893f, -0.418f, -0.476f, -0.495f, 1.773f, -0.278f, -1.017f, -0.655f, 2.672f}},
      {3,
       4,
       {-1.936280f, 1.800443f, -1.448486f, 2.584324f, 1.405365f, -0.524955f, -0.289090f, 0.408680f,
        -1.204965f, 1.082304f, 2.941367f, -1.818705f}},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    c.imgdata.identity.colors = k.colours;
    c.internal_output_params.raw_color = 1;
    c.simple_coeff(k.index);
    EXPECT_EQ(c.internal_output_params.raw_color, 0u) << k.index;
    for (int i = 0; i < 3; i++)
      for (int col = 0; col < k.colours; col++)
        EXPECT_FLOAT_EQ(c.imgdata.color.rgb_from_camera[i][col], k.m[i * k.colours + col])
            << "index " << k.index << " row " << i << " colour " << col;
  }
  // The nearest index on either side of the valid 0 to 3. The planted 7 and the raw_color of 1
  // show that nothing was written.
  for (int index : {-1, 4}) {
    Corvid c(2);
    c.imgdata.identity.colors = 3;
    c.internal_output_params.raw_color = 1;
    c.imgdata.color.rgb_from_camera[0][0] = 7.f;
    c.simple_coeff(index);
    EXPECT_EQ(c.internal_output_params.raw_color, 1u) << index;
    EXPECT_FLOAT_EQ(c.imgdata.color.rgb_from_camera[0][0], 7.f) << index;
  }
}

TEST(ColourMatrices, CellColourWrapsNegativeRowsAndColumns) {
  Corvid c(2);
  c.imgdata.identity.filters = 0x16161616u;
  // In C++ the remainder of a negative number is negative or zero, so the expected cell adds the
  // period and reduces again: row -9 gives -1, then 7. The Bayer word repeats after 8 rows and 2
  // columns.
  for (int row = -9; row < 9; row++)
    for (int col = -9; col < 9; col++)
      EXPECT_EQ(c.fcol(row, col), c.fcol(((row % 8) + 8) % 8, ((col % 2) + 2) % 2)) << row << col;
  c.imgdata.identity.filters = 9;
  // A filters value of 9 selects the 6 x 6 table. Each of its rows reads 0 1 2 0 1 2, so cell (-1,
  // -1) must wrap to [5][5], which is 2, and not to column 0, which is 0.
  for (int i = 0; i < 36; i++) c.imgdata.identity.xtrans[i / 6][i % 6] = char(i % 3);
  EXPECT_EQ(c.fcol(-1, -1), c.imgdata.identity.xtrans[5][5]);
  // A value of 1 selects the 16 x 16 mosaic, where -1 wraps to 15.
  c.imgdata.identity.filters = 1;
  EXPECT_EQ(c.fcol(-1, -1), c.fcol(15, 15));
}

// The 16 x 16 mosaic of the Leaf backs, row by row as its cells' colours,
// placed by the frame's margins; and the Bayer word's two bits a cell for
// eight rows by two columns.
TEST(ColourMatrices, CellColourFollowsTheLeafMosaicAndTheBayerWord) {
  static const char* const kLeaf[16] = {
      "2113232032301210", "0302013101120332", "2332311331212003", "0101020220301321",
      "3112010213130130", "2003323120203221", "2331212121123001", "1002300303032123",
      "2331121032302313", "1020303201120102", "0113322113302132", "2320013020123010",
      "1312323202011030", "0203100113323221", "2132312103020202", "0310020321311313"};
  Corvid c(2);
  c.imgdata.identity.filters = 1;
  for (int margin : {0, 5}) {
    c.imgdata.sizes.top_margin = (unsigned short)margin;
    // The left margin is twice the top one, so swapping the two would be noticed. At margin 5,
    // fcol(-5, -10) must be the mosaic's first cell, which also covers negative coordinates.
    c.imgdata.sizes.left_margin = (unsigned short)(2 * margin);
    for (int row = 0; row < 16; row++)
      for (int col = 0; col < 16; col++)
        EXPECT_EQ(c.fcol(row - margin, col - 2 * margin), kLeaf[row][col] - '0')
            << "margin " << margin << " row " << row << " col " << col;
  }
  c.imgdata.sizes.top_margin = c.imgdata.sizes.left_margin = 0;
  // Cells are read from the low bits up, four bits a row. The lowest digit 4 is binary 01 00,
  // giving colours 0 and 1; the next, E, is 11 10, giving 2 and 3; then 1 gives 1 and 0.
  c.imgdata.identity.filters = 0xE1E4E1E4u;
  const int kWord[8][2] = {{0, 1}, {2, 3}, {1, 0}, {2, 3}, {0, 1}, {2, 3}, {1, 0}, {2, 3}};
  for (int row = 0; row < 8; row++)
    for (int col = 0; col < 2; col++) EXPECT_EQ(c.fcol(row, col), kWord[row][col]) << row << col;
}

TEST(ColourMatrices, MemmemChecksEveryStartThatFits) {
  char data[32] = {};
  // Offset 28 is the last start at which four bytes fit into 32, so a search that stops one start
  // early misses it. A length of 31 cuts the match short, and a length of 3 cannot hold the needle
  // at all.
  memcpy(data + 28, "KMO!", 4);
  char needle[] = "KMO!";
  EXPECT_EQ(Corvid::memmem(data, 32, needle, 4), data + 28);
  EXPECT_EQ(Corvid::memmem(data, 31, needle, 4), nullptr);
  EXPECT_EQ(Corvid::memmem(data, 3, needle, 4), nullptr);
}

TEST(ColourMatrices, StringSearchesFollowTheirEdgeRules) {
  char text[] = "Nikon COOLSCAN V";
  char empty[] = "";
  EXPECT_EQ(Corvid::strcasestr(text, "coolscan"), text + 6);
  EXPECT_EQ(Corvid::strcasestr(text, ""), text);
  // An empty needle matches at the start of a text, but not in an empty text, where the result is
  // null.
  EXPECT_EQ(Corvid::strcasestr(empty, ""), nullptr);
  EXPECT_EQ(Corvid::strcasestr(text, "scanner"), nullptr);
  // The result is the smaller of the limit and the real length, here 16.
  EXPECT_EQ(Corvid::strnlen(text, 5), 5u);
  EXPECT_EQ(Corvid::strnlen(text, 64), 16u);
}

TEST(CameraList, IsCountedWholeAndEndsWithNull) {
  const char* const* list = Corvid::cameraList();
  const int n = Corvid::cameraCount();
  EXPECT_GT(n, 900);
  EXPECT_STREQ(list[0], "Adobe Digital Negative (DNG)");
  // The terminator sits right after the counted entries and is not counted itself.
  EXPECT_EQ(list[n], nullptr);
  bool has_mark3 = false;
  for (int i = 1; i < n; i++) {
    // An assertion that ends the test, since strcmp on a null entry would crash. It also catches a
    // count larger than the list.
    ASSERT_NE(list[i], nullptr);
    has_mark3 = has_mark3 || !strcmp(list[i], "Canon EOS 5D Mark III");
  }
  EXPECT_TRUE(has_mark3);
}

}  // namespace
