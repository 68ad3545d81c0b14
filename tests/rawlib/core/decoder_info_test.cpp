/*
 * Sets the member function pointer load_raw by hand, with no file opened, and checks what the
 * object then reports about it: decoder name, flags, loader id and the yes/no queries. The answers
 * are held against literal rows, against corvid_loader_table itself and finally against a stored
 * reference text. Because load_raw is shared state, an answer holds only until the next assignment
 * or recycle(). A loader the table lacks is reported as unknown, unless the object has registered
 * it as its external one.
 */
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "rawlib/core/loader_table.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace {

TEST(DecoderInfo, NoLoaderIsAnOutOfOrderCall) {
  Corvid c(2);
  // Filled with junk first, so the checks below prove that the failing call clears both fields
  // instead of leaving them untouched. A null argument gets a different error although no loader
  // is set here either, so the null check takes precedence.
  corvid_decoder_info_t info{"x", 7};
  EXPECT_EQ(c.get_decoder_info(&info), CORVID_OUT_OF_ORDER_CALL);
  EXPECT_EQ(info.decoder_name, nullptr);
  EXPECT_EQ(info.decoder_flags, 0u);
  EXPECT_EQ(c.get_decoder_info(nullptr), CORVID_UNSPECIFIED_ERROR);
  EXPECT_EQ(c.unpack_function_name(), nullptr);
}

TEST(DecoderInfo, NamesAndFlagsOfTheLoaders) {
  Corvid c(2);
  const struct {
    Corvid::loader_fn fn;
    // The exact text reported, which need not match the function's identifier: nikon_yuv_load_raw
    // answers "nikon_load_yuv_load_raw()", two Kodak loaders share one name, and rpi_load_raw12
    // has no parentheses.
    const char* name;
    unsigned flags;
  } table[] = {
      {&Corvid::lossless_jpeg_load_raw, "lossless_jpeg_load_raw()", 0x10050},
      {&Corvid::lossless_dng_load_raw, "lossless_dng_load_raw()", 0x10250},
      {&Corvid::nikon_yuv_load_raw, "nikon_load_yuv_load_raw()", 0x110},
      {&Corvid::kodak_c330_load_raw, "kodak_yrgb_load_raw()", 0x110},
      {&Corvid::kodak_c603_load_raw, "kodak_yrgb_load_raw()", 0x110},
      {&Corvid::sony_arw2_load_raw, "sony_arw2_load_raw()", 0x10070},
      {&Corvid::sony_arq_load_raw, "sony_arq_load_raw()", 0x3400},
      {&Corvid::x3f_load_raw, "x3f_load_raw()", 0x580},
      {&Corvid::unpacked_load_raw, "unpacked_load_raw()", 0x1000},
      {&Corvid::rpi_load_raw12, "rpi_load_raw12", 0},
      {&Corvid::lossy_dng_load_raw, "lossy_dng_load_raw()", 0x50},
      {&Corvid::pentax_4shot_load_raw, "pentax_4shot_load_raw()", 0x80},
      {&Corvid::phase_one_load_raw_c, "phase_one_load_raw_c()", 0x10000},
  };
  for (const auto& row : table) {
    c.load_raw = row.fn;
    corvid_decoder_info_t info;
    // ASSERT, not EXPECT: info is uninitialised, so after a failed call there may be nothing valid
    // to compare.
    ASSERT_EQ(c.get_decoder_info(&info), 0) << row.name;
    EXPECT_STREQ(info.decoder_name, row.name);
    EXPECT_EQ(info.decoder_flags, row.flags) << row.name;
    EXPECT_STREQ(c.unpack_function_name(), row.name);
  }
  c.load_raw = &Corvid::phase_one_load_raw_c;
  // The flags of this loader depend on the format field as well as on the function: the same
  // pointer gave 0x10000 in the loop above and gives 0 with format 5.
  c.imgdata.color.phase_one_data.format = 5;
  corvid_decoder_info_t info;
  c.get_decoder_info(&info);
  EXPECT_EQ(info.decoder_flags, 0u);
  c.load_raw = &Corvid::kodak_thumb_load_raw;  // not a raw loader of the table
  c.get_decoder_info(&info);
  EXPECT_STREQ(info.decoder_name, "Unknown unpack function");
  EXPECT_EQ(info.decoder_flags, 0x8000u);
}

TEST(DecoderInfo, LoaderQueries) {
  Corvid c(2);
  c.load_raw = &Corvid::phase_one_load_raw_s;
  EXPECT_TRUE(c.is_phaseone_compressed());
  EXPECT_FALSE(c.is_canon_600());
  c.load_raw = &Corvid::canon_600_load_raw;
  EXPECT_TRUE(c.is_canon_600());
  EXPECT_FALSE(c.is_phaseone_compressed());
}

TEST(LoaderIds, EveryLoaderHasOneRowAndRowsAreInIdOrder) {
  // Ids start at 1 and external comes right after the last table id. If external were 20, the
  // table would need exactly 19 rows, so an id added before it without a row fails here.
  ASSERT_EQ(corvid_loader_table_count, size_t(corvid_loader_id::external) - 1);
  std::set<std::string> seen;
  for (size_t k = 0; k < corvid_loader_table_count; k++) {
    const corvid_loader_row_t& row = corvid_loader_table[k];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(size_t(row.id), k + 1);
    EXPECT_EQ(Corvid::loader_id_of(row.fn), row.id);  // no function has two rows
    // Compares addresses: the lookup has to return the table's own row, not an equal copy.
    EXPECT_EQ(corvid_loader_row(row.fn), &row);
  }
}

// An object that brings a loader of its own, as the application's does.
struct OwnLoader : Corvid {
  // A pointer to a derived class's member does not convert implicitly to one of the base, hence
  // the cast. Calling through it is valid only on an object that really is an OwnLoader.
  OwnLoader() : Corvid(2) { set_external_loader(static_cast<loader_fn>(&OwnLoader::own_load_raw)); }
  void own_load_raw() {}
};

TEST(LoaderIds, NoneUnknownAndTheRegisteredExternalLoader) {
  OwnLoader c;
  EXPECT_EQ(c.loader_id(), corvid_loader_id::none);
  c.load_raw = &Corvid::kodak_thumb_load_raw;
  EXPECT_EQ(c.loader_id(), corvid_loader_id::unknown);
  c.load_raw = &Corvid::samsung3_load_raw;
  EXPECT_EQ(c.loader_id(), corvid_loader_id::samsung3);

  c.load_raw = static_cast<Corvid::loader_fn>(&OwnLoader::own_load_raw);
  EXPECT_EQ(c.loader_id(), corvid_loader_id::external);
  // The table knows nothing of it: the library's own answer stays "unknown".
  EXPECT_EQ(Corvid::loader_id_of(c.load_raw), corvid_loader_id::unknown);
  corvid_decoder_info_t info;
  // The qualified call selects the library's version whatever a derived class declares. An unknown
  // loader still counts as success and gets the fallback name.
  ASSERT_EQ(c.Corvid::get_decoder_info(&info), CORVID_SUCCESS);
  EXPECT_STREQ(info.decoder_name, "Unknown unpack function");

  c.recycle();  // a new file: no loader, the registration stays
  EXPECT_EQ(c.loader_id(), corvid_loader_id::none);
  c.load_raw = static_cast<Corvid::loader_fn>(&OwnLoader::own_load_raw);
  EXPECT_EQ(c.loader_id(), corvid_loader_id::external);
}

// What every loader of the table reports (its id, name and decoder flags),
// held against decoder_info_snapshots.txt: a row whose name, id or flags
// change moves its line. KMO_WRITE_DECODER_INFO=<file> writes it anew.
TEST(DecoderInfo, EveryLoaderReportsAsTheReferenceSays) {
  std::map<std::string, std::string> now;
  // One object serves all rows, so flags that also depend on file data are recorded for the state
  // the constructor leaves.
  Corvid c(2);
  for (size_t k = 0; k < corvid_loader_table_count; k++) {
    c.load_raw = corvid_loader_table[k].fn;
    corvid_decoder_info_t info;
    ASSERT_EQ(c.get_decoder_info(&info), 0) << k;
    char line[160];
    snprintf(line, sizeof line, "id %d flags 0x%x %s", int(c.loader_id()), info.decoder_flags,
             info.decoder_name ? info.decoder_name : "(none)");
    char key[16];
    // Zero padding makes the map's string order the table order; unpadded, "row 10" would sort
    // before "row 2". The number is k + 1, the same as the row's id.
    snprintf(key, sizeof key, "row %03zu", k + 1);
    now[key] = line;
  }
  // A true result means the reference was written, so the test is marked skipped rather than
  // passed.
  if (kmo::test::writeOrCompareOutcomes(
          now, std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/decoder_info_snapshots.txt", "KMO_WRITE_DECODER_INFO"))
    GTEST_SKIP() << "reference written";
}

}  // namespace
