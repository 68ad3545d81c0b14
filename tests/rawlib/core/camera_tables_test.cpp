// The camera tables: the order of the colour rows, each row reached by the
// camera it is made for through the library's own normalisation and lookup,
// the bodies without a row of their own as the README lists them, and the
// camera list.
#include "rawlib/core/camera_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <strings.h>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/rawlib/core/table_cameras.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

namespace {

using kmo::test::kTableCameras;
using kmo::test::table_camera_t;

const adobe_coeff_row_t* findRow(corvid_maker maker, const char* prefix) {
  for (size_t i = 0; i < kColourMatrixRowCount; ++i)
    if (corvid_maker(kColourMatrixRows[i].maker_index) == maker &&
        !strcasecmp(kColourMatrixRows[i].prefix, prefix))
      return &kColourMatrixRows[i];
  return nullptr;
}

bool startsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

TEST(CameraTables, NoRowHidesALaterRowOfTheSameMaker) {
  // The first matching row wins, so a shorter model name that begins a
  // longer one must come after it.
  for (size_t i = 0; i < kColourMatrixRowCount; ++i)
    for (size_t j = i + 1; j < kColourMatrixRowCount; ++j) {
      const auto& a = kColourMatrixRows[i];
      const auto& b = kColourMatrixRows[j];
      if (a.maker_index == b.maker_index) {
        EXPECT_FALSE(startsWithNoCase(b.prefix, a.prefix)) << a.prefix << " hides " << b.prefix;
      }
    }
}

TEST(CameraTables, CarryMatricesForCamerasAndTheFixedRows) {
  const auto* mark3 = findRow(corvid_maker::Canon, "EOS 5D Mark III");
  ASSERT_NE(mark3, nullptr);
  EXPECT_EQ(mark3->trans[0], 6722);
  EXPECT_EQ(mark3->trans[8], 5668);
  EXPECT_EQ(mark3->black, 0);
  const auto* p330 = findRow(corvid_maker::Nikon, "COOLPIX P330");
  ASSERT_NE(p330, nullptr);
  EXPECT_EQ(p330->black, -200);
  EXPECT_EQ(p330->trans[0], 10321);
  for (size_t i = 0; i < kColourMatrixRowCount; ++i) {
    EXPECT_GT(kColourMatrixRows[i].maker_index, 0);
    EXPECT_NE(kColourMatrixRows[i].trans[0] | kColourMatrixRows[i].trans[4], 0)
        << kColourMatrixRows[i].prefix;
  }
}

// The row the library's lookup gives a file of the camera: the names
// identification leaves, normalised, looked up by maker index and
// normalised model; adobe_coeff must apply that row's matrix.
const adobe_coeff_row_t* rowReachedBy(Corvid& c, const table_camera_t& cam, std::string& normalised) {
  c.recycle();
  corvid_identity_t& id = c.imgdata.identity;
  id.colors = 3;
  id.filters = 0x94949494;
  snprintf(id.make, sizeof id.make, "%s", cam.make);
  snprintf(id.model, sizeof id.model, "%s", cam.model);
  unsigned index = 0;
  if (Corvid::simplify_make_model(&index, id.make, sizeof id.make, id.model, sizeof id.model) == 0)
    id.maker_index = index;
  c.imgdata.makernotes.unique_camera_id = cam.model_id;
  c.GetNormalizedModel();
  normalised = std::to_string(id.maker_index) + "/" + id.normalized_model;
  const adobe_coeff_row_t* row = find_adobe_coeff_row(id.maker_index, id.normalized_model);
  const bool applied = c.adobe_coeff(id.maker_index, id.normalized_model, 0) == 1;
  EXPECT_EQ(applied, row != nullptr) << cam.model;
  for (int i = 0; row && i < 12; i++) {
    EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[i / 3][i % 3], float(row->trans[i] / 10000.0)) << cam.model;
  }
  return row;
}

bool isRow(const adobe_coeff_row_t* row, int maker, const char* prefix) {
  return row && row->maker_index == maker && !strcmp(row->prefix, prefix);
}

TEST(CameraTables, EveryRowIsReachedByTheCameraItIsMadeFor) {
  // Each camera's files, through normalisation and the lookup, reach the row
  // made for them; every row of the table is made for a camera.
  Corvid c(2);
  std::set<const adobe_coeff_row_t*> reached;
  std::string misses;
  size_t cameras = 0, missed = 0;
  for (const table_camera_t& cam : kTableCameras) {
    if (!cam.maker) continue;
    cameras++;
    std::string normalised;
    const adobe_coeff_row_t* row = rowReachedBy(c, cam, normalised);
    if (isRow(row, cam.maker, cam.prefix)) {
      reached.insert(row);
      continue;
    }
    missed++;
    misses += std::string("\n  ") + cam.make + " / " + cam.model + " -> " + normalised + ": " +
              (row ? std::string("the row of ") + row->prefix : std::string("no row")) + ", not " + cam.prefix;
  }
  EXPECT_EQ(missed, 0u) << missed << " of " << cameras << " cameras miss their row:" << misses;
  EXPECT_EQ(reached.size(), kColourMatrixRowCount) << "rows reached by their own camera";
}

// The README's list of the bodies without a row of their own: its item
// lines, between the generator's marks.
std::set<std::string> readmeBodies() {
  std::ifstream in(KMO_SOURCE_DIR "/README.md");
  std::set<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("<!-- Bodies without a colour matrix of their own", 0) == 0) inside = true;
    else if (line.rfind("<!-- End of the bodies without a colour matrix", 0) == 0) inside = false;
    else if (inside && line.rfind("  - ", 0) == 0) lines.insert(line);
  }
  return lines;
}

TEST(CameraTables, BodiesWithoutARowOfTheirOwnAreThoseTheReadmeLists) {
  // Such a body renders in raw colour, or through the row of another body
  // whose name begins its own; the README says which.
  Corvid c(2);
  std::set<std::string> expected;
  for (const table_camera_t& cam : kTableCameras) {
    if (cam.maker) continue;
    std::string normalised;
    const adobe_coeff_row_t* row = rowReachedBy(c, cam, normalised);
    std::string line = std::string("  - ") + cam.title;
    if (row) {
      for (const table_camera_t& other : kTableCameras)
        if (other.maker && isRow(row, other.maker, other.prefix)) {
          line += std::string(": that of the ") + other.title;
          break;
        }
    }
    expected.insert(line);
  }
  EXPECT_GT(expected.size(), 20u);
  EXPECT_EQ(readmeBodies(), expected);
}

// The maker names of the code stand for the indexes identification gives:
// each one's value is the index of the maker table's first row of that
// name, so that a test of the code for one maker meets that maker's files.
TEST(CameraTables, MakerNamesOfTheCodeAreTheIndexesOfTheirTableRows) {
  auto plain = [](const char* s) {
    std::string out;
    for (; *s; s++)
      if (std::isalnum((unsigned char)*s)) out += (char)std::tolower((unsigned char)*s);
    return out;
  };
  struct Named {
    corvid_maker maker;
    const char* name;
  };
#define M(n) Named{corvid_maker::n, #n}
  const Named makers[] = {
      M(AgfaPhoto), M(Alcatel), M(Apple), M(Aptina), M(AVT), M(Baumer), M(Broadcom), M(Canon),
      M(Casio), M(CINE), M(Clauss), M(Contax), M(Creative), M(DJI), M(DxO), M(Epson), M(Foculus),
      M(Fujifilm), M(Generic), M(Gione), M(GITUP), M(Google), M(GoPro), M(Hasselblad), M(HTC),
      M(I_Mobile), M(Imacon), M(JK_Imaging), M(Kodak), M(Konica), M(Leaf), M(Leica), M(Lenovo),
      M(LG), M(Logitech), M(Mamiya), M(Matrix), M(Meizu), M(Micron), M(Minolta), M(Motorola),
      M(NGM), M(Nikon), M(Nokia), M(Olympus), M(OmniVison), M(Panasonic), M(Parrot), M(Pentax),
      M(Phase_One), M(Photo_Control), M(Photron), M(Pixelink), M(Polaroid), M(Red), M(Ricoh),
      M(Rollei), M(RoverShot), M(Samsung), M(Sigma), M(Sinar), M(SMaL), M(Sony), M(ST_Micro),
      M(THL), M(Xiaomi), M(Xiayi), M(YI), M(Yuneec), M(Zeiss), M(OnePlus), M(ISG), M(Vivo),
      M(HMD_Global), M(Huawei), M(RaspberryPi), M(OM_Digital),
  };
#undef M
  std::set<int> seen;
  for (const Named& m : makers) {
    SCOPED_TRACE(m.name);
    const int index = (int)m.maker;
    EXPECT_TRUE(seen.insert(index).second) << "two names for one index";
    const corvid_maker_row_t* first = nullptr;
    for (size_t i = 0; i < kMakerTableCount && !first; i++)
      if (kMakerTable[i].index == index) first = &kMakerTable[i];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plain(first->name), plain(m.name));
  }
  // Every index of the table has its name in the code; an object that has
  // read no file names no maker.
  for (size_t i = 0; i < kMakerTableCount; i++)
    EXPECT_EQ(seen.count(kMakerTable[i].index), 1u) << kMakerTable[i].name;
  Corvid c(2);
  EXPECT_EQ(corvid_maker(c.imgdata.identity.maker_index), corvid_maker::unknown);
}

TEST(CameraTables, CameraListIsSortedAndNullTerminated) {
  ASSERT_GT(kCameraListCount, 800u);
  // The names at its ends, in its order.
  EXPECT_STREQ(kCameraList[0], "Adobe Digital Negative (DNG)");
  EXPECT_STREQ(kCameraList[1], "AgfaPhoto DC-833m");
  EXPECT_STREQ(kCameraList[2], "Alcatel 5035D");
  EXPECT_STREQ(kCameraList[3], "Apple iPad Pro");
  EXPECT_STREQ(kCameraList[kCameraListCount - 1], "Zenit M");
  EXPECT_EQ(kCameraList[kCameraListCount], nullptr);
  for (size_t i = 2; i < kCameraListCount; ++i)
    EXPECT_LE(strcasecmp(kCameraList[i - 1], kCameraList[i]), 0) << kCameraList[i];
}

// ---- the whole open path ----

// The opened file's camera-to-XYZ matrix begins with the camera's own
// coefficients (x 10000, from the camera descriptions), is the whole row
// the lookup gives, and the camera-to-RGB matrix is made from it.
void expectOwnMatrix(const Corvid& c, const int (&first)[3], const std::string& what) {
  const corvid_identity_t& id = c.imgdata.identity;
  for (int i = 0; i < 3; i++)
    EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[0][i], float(first[i] / 10000.0)) << what << " " << i;
  const adobe_coeff_row_t* row = find_adobe_coeff_row(id.maker_index, id.normalized_model);
  ASSERT_NE(row, nullptr) << what;
  for (int i = 0; i < 12; i++)
    EXPECT_FLOAT_EQ(c.imgdata.color.camera_from_xyz[i / 3][i % 3], float(row->trans[i] / 10000.0)) << what << " " << i;
  EXPECT_NE(c.imgdata.color.rgb_from_camera[0][0], 1.0f) << what;
  EXPECT_EQ(c.internal_output_params.raw_color, 0u) << what;
}

TEST(CameraMatrixOnOpen, RealS5ProFileGetsItsOwnRow) {
  KMO_NEED_SAMPLES();
  Corvid c(2);
  ASSERT_EQ(c.open_file(kmo::test::samplePath("fujifilm/FujiFilm.raf").c_str()), 0);
  EXPECT_STREQ(c.imgdata.identity.normalized_model, "S5Pro");
  expectOwnMatrix(c, {12300, -5110, -1304}, "S5Pro");
}

// A copy of a TIFF-based file whose first directory names another make and
// model: both texts are appended and their entries pointed at them.
std::vector<uint8_t> renamed(std::vector<uint8_t> file, const std::string& make, const std::string& model) {
  const bool le = file.at(0) == 'I';
  auto get = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) v |= uint32_t(file.at(at + i)) << (8 * (le ? i : n - 1 - i));
    return v;
  };
  auto put = [&](size_t at, int n, uint32_t v) {
    for (int i = 0; i < n; i++) file.at(at + i) = uint8_t(v >> (8 * (le ? i : n - 1 - i)));
  };
  const size_t ifd = get(4, 4);
  const unsigned entries = get(ifd, 2);
  for (unsigned e = 0; e < entries; e++) {
    const size_t at = ifd + 2 + 12 * e;
    const unsigned tag = get(at, 2);
    if (tag != 0x010F && tag != 0x0110) continue;
    const std::string& text = tag == 0x010F ? make : model;
    if (file.size() & 1) file.push_back(0);
    put(at + 2, 2, 2);
    put(at + 4, 4, uint32_t(text.size() + 1));
    put(at + 8, 4, uint32_t(file.size()));
    file.insert(file.end(), text.begin(), text.end());
    file.push_back(0);
  }
  return file;
}

TEST(CameraMatrixOfRenamedFiles, FilesNamedAsOtherCamerasGetThoseCamerasRows) {
  // A rebuilt NEF written under the make and model of other cameras: each
  // copy opens with the row of the camera it names (a body whose row has a
  // shorter name that begins its own must not take that one).
  KMO_NEED_GENERATORS();
  const std::string nef = kmo::test::completeRaw("nikon_d1", "nef");
  ASSERT_FALSE(nef.empty());
  const std::vector<uint8_t> original = kmo::test::readFile(nef);
  const struct {
    const char* make;
    const char* model;
    corvid_maker maker;
    int first[3];  // the camera's own matrix begins so
  } cases[] = {
      {"OLYMPUS CORPORATION", "E-M1MarkIII", corvid_maker::Olympus, {11896, -5110, -1076}},
      {"OLYMPUS IMAGING CORP.", "E-M1MarkII", corvid_maker::Olympus, {9383, -3170, -763}},
      {"OM Digital Solutions", "OM-1", corvid_maker::Olympus, {9488, -3984, -714}},
      {"FUJIFILM", "FinePix S3Pro", corvid_maker::Fujifilm, {11807, -4612, -1294}},
      {"PENTAX Corporation", "PENTAX *ist D", corvid_maker::Pentax, {9651, -2059, -1189}},
      {"Minolta", "DYNAX 7D", corvid_maker::Minolta, {10239, -3104, -1099}},
      {"OLYMPUS IMAGING CORP.", "E-M1", corvid_maker::Olympus, {7687, -1984, -606}},
      {"FUJIFILM", "X-T5", corvid_maker::Fujifilm, {11809, -5358, -1141}},
      {"SONY", "ILCE-7M4", corvid_maker::Sony, {7460, -2365, -588}},
  };
  for (const auto& k : cases) {
    std::string name = std::string(k.make) + "-" + k.model;
    for (char& ch : name)
      if (!isalnum((unsigned char)ch) && ch != '-') ch = '_';
    const std::string path = kmo::test::generatedDir() + "/nikon_d1-as-" + name + ".nef";
    const std::vector<uint8_t> bytes = renamed(original, k.make, k.model);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Corvid c(2);
    ASSERT_EQ(c.open_file(path.c_str()), 0) << k.model;
    EXPECT_EQ(corvid_maker(c.imgdata.identity.maker_index), k.maker) << k.model;
    expectOwnMatrix(c, k.first, k.model);
  }
}

}  // namespace
