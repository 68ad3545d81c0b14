/*
 * Checks the life of one decoder object: the defaults it is built with, what recycle clears and
 * keeps between files, and what initdata sets before identification. Data errors are followed
 * along their whole path, from derror through the count, the handler and the short log to
 * handle_exception and the text that error_reason returns. Cancel requests, the flip and mosaic
 * lookups and byte swapping are checked on their own. Many tests lend the object a stream on the
 * stack through internal_data.input and set that pointer back to null before the object goes away.
 * Several tests soil the object first, so that a value found afterwards must have been set by the
 * call under test.
 */
#include "rawlib/corvid.h"
#include "rawlib/decoders/scratch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/soiled_records.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

// Built without flags. Several defaults are markers for a value the user has not set, such as -1,
// -1000001 and 0xFFFFFFFF, so a plain zero in their place would read as a real setting.
TEST(CorvidObject, ConstructorSetsOptionAndOutputDefaults) {
  Corvid c;
  const corvid_options_t& o = c.imgdata.options;
  EXPECT_EQ(o.rawspeed_flags, 1u);
  EXPECT_EQ(o.dng_sdk_flags, 39u);
  EXPECT_EQ(o.options, 2u);
  EXPECT_EQ(o.shot_select, 0u);
  EXPECT_EQ(o.max_raw_memory_mb, 2048u);
  EXPECT_FLOAT_EQ(o.coolscan_nef_gamma, 1.0f);
  EXPECT_EQ(o.custom_camera_strings, nullptr);
  const corvid_output_params_t& p = c.imgdata.output;
  EXPECT_EQ(p.cropbox[2], 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(p.aberration[0], 1.0);
  EXPECT_DOUBLE_EQ(p.gamma[0], 0.45);
  EXPECT_DOUBLE_EQ(p.gamma[1], 4.5);
  EXPECT_EQ(p.user_black, -1);
  EXPECT_EQ(p.user_cblack[3], -1000001);
  EXPECT_FLOAT_EQ(p.adjust_maximum_thr, 0.75f);
  EXPECT_EQ(p.use_camera_matrix, 1);
  EXPECT_EQ(p.use_fuji_rotate, 1);
  EXPECT_EQ(p.use_p1_correction, 1);
  EXPECT_EQ(p.output_bps, 8);
  EXPECT_FLOAT_EQ(c.imgdata.color.dng_levels.baseline_exposure, -999.f);
  // The data record points back at its object, so it must hold the address of this very object.
  EXPECT_EQ(c.imgdata.parent, &c);
  // The remaining output defaults: whole-frame boxes, unit scales, the
  // not-set user values.
  EXPECT_EQ(p.greybox[2], 0xFFFFFFFFu);
  EXPECT_EQ(p.greybox[3], 0xFFFFFFFFu);
  EXPECT_EQ(p.cropbox[3], 0xFFFFFFFFu);
  for (double a : p.aberration) EXPECT_DOUBLE_EQ(a, 1.0);
  EXPECT_FLOAT_EQ(p.brightness, 1.0f);
  EXPECT_EQ(p.output_color, 1);
  EXPECT_EQ(p.user_flip, -1);
  EXPECT_EQ(p.user_qual, -1);
  EXPECT_EQ(p.user_sat, -1);
  for (int b : p.user_cblack) EXPECT_EQ(b, -1000001);
  EXPECT_FLOAT_EQ(p.auto_bright_thr, 0.01f);
  EXPECT_FLOAT_EQ(p.exp_shift, 1.0f);
  EXPECT_FLOAT_EQ(c.imgdata.color.dng_levels.linear_response_limit, 1.0f);
}

// Options, output settings and process warnings outlive a file; the identity, sizes, thumbnail,
// progress flags and function pointers do not.
TEST(CorvidObject, RecycleResetsPerFileRecordsAndKeepsOptions) {
  Corvid c;
  c.imgdata.options.max_raw_memory_mb = 77;
  c.imgdata.output.user_black = 12;
  c.imgdata.process_warnings = 0x2000;
  c.imgdata.identity.raw_count = 3;
  c.imgdata.thumbnail.format = CORVID_THUMBNAIL_JPEG;
  c.imgdata.progress_flags = 15;
  c.imgdata.sizes.raw_width = 100;
  // The four pointers are never called here. They only need to be non-null, so that finding them
  // null afterwards proves the reset.
  c.load_raw = &Corvid::nikon_load_raw;
  c.shot_loader = &Corvid::nikon_load_raw;
  c.write_fun = &Corvid::write_ppm_tiff;
  c.write_thumb = &Corvid::write_ppm_tiff;
  c.recycle();
  EXPECT_EQ(c.shot_loader, nullptr);
  EXPECT_EQ(c.write_fun, nullptr);
  EXPECT_EQ(c.write_thumb, nullptr);
  EXPECT_EQ(c.imgdata.identity.raw_count, 0u);
  EXPECT_EQ(c.imgdata.thumbnail.format, 0);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 0);
  // An unset crop is marked with 0xFFFF, because 0 is a valid left or top edge.
  EXPECT_EQ(c.imgdata.sizes.raw_inset_crops[0].left, 0xFFFF);
  EXPECT_EQ(c.imgdata.sizes.raw_inset_crops[1].top, 0xFFFF);
  EXPECT_EQ(c.imgdata.options.max_raw_memory_mb, 77u);
  EXPECT_EQ(c.imgdata.output.user_black, 12);
  // The warnings are still there after recycle, so one raised for an earlier file stays until
  // something else clears it.
  EXPECT_EQ(c.imgdata.process_warnings, 0x2000u);
  EXPECT_EQ(c.imgdata.progress_flags, 0u);
  EXPECT_EQ(c.load_raw, nullptr);
  EXPECT_EQ(c.imgdata.color.profile, nullptr);
  EXPECT_EQ(c.imgdata.color.profile_length, 0u);
  // Not-set markers the parsers rely on.
  EXPECT_EQ(c.imgdata.lens.makernotes.focal_units, 1);
  // Several records start from values other than zero, so clearing them with memset alone would
  // turn "not set" into a valid-looking 0.
  EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, ~0ULL);
  EXPECT_EQ(c.imgdata.shooting.drive_mode, -1);
  EXPECT_EQ(c.imgdata.shooting.image_stabilization, -1);
  EXPECT_FLOAT_EQ(c.imgdata.color.dng_levels.baseline_exposure, -999.f);
  EXPECT_FLOAT_EQ(c.imgdata.color.dng_levels.linear_response_limit, 1.0f);
  EXPECT_FLOAT_EQ(c.imgdata.color.dng_levels.analog_balance[3], 1.0f);
  EXPECT_EQ(c.imgdata.color.dng_color[1].illuminant, 0xFFFF);
  EXPECT_EQ(c.imgdata.makernotes.canon.auto_lighting_optimizer, 3);
  EXPECT_EQ(c.imgdata.makernotes.canon.sensor_areas[0].t, -1);
  EXPECT_EQ(c.imgdata.makernotes.canon.sensor_areas[0].l, -1);
  EXPECT_FLOAT_EQ(c.imgdata.makernotes.fuji.exposure_shift, -999.f);
  EXPECT_EQ(c.imgdata.makernotes.fuji.tag_0x1402, 0xFFFF);
  EXPECT_EQ(c.imgdata.makernotes.fuji.tag_0x140b, 0xFFFF);
}

// Every byte of the per-file records after recycle, and after initdata on
// top of it, digested per record: a not-set marker or a start value that
// moves changes its record's digest. A file opened first must leave no
// trace: the same digests as a fresh object.
std::vector<std::string> recordDigests(Corvid& c) {
  // Takes the raw bytes of the record, padding included. A change to a record's layout therefore
  // moves its digest too, even if no start value changed.
  auto of = [](const auto& record) {
    kmo::test::OutcomeDigest d;
    d.add(&record, sizeof record);
    return d.hex();
  };
  const corvid_data_t& d = c.imgdata;
  return {of(d.sizes),      of(d.identity),      of(d.lens),
          of(d.makernotes), of(d.shooting),      of(d.color),
          of(d.exposure),   of(c.unpacker_data), of(c.internal_output_params)};
}

TEST(CorvidObject, RecycleAndInitdataLeaveTheRecordedStartValues) {
  // The order of the names, of both digest lists and of the records in recordDigests must stay the
  // same, since they are matched by index.
  const char* const names[] = {"sizes", "identity", "lens",     "makernotes",   "shooting",
                               "color", "exposure", "unpacker", "output params"};
  const std::vector<std::string> recycled = {"92cce80521916c9b", "98577af90d5e7623", "7110cb674cdefc60",
                                             "06731c0db68b3c14", "7cbbab994d2c4d75", "259970558d95eafc",
                                             "f2d3ae5b862ea903", "c8ed22296a4879b3", "addaa37fbb22f392"};
  // Four records differ from the recycled state: sizes, identity, color and unpacker. The other
  // five have the same digest in both lists, so initdata leaves them as recycle set them.
  const std::vector<std::string> initialised = {"d960371bd6a7b2ee", "1fa582a2a30e9f2e", "7110cb674cdefc60",
                                                "06731c0db68b3c14", "7cbbab994d2c4d75", "4fd13d9cb3b30afc",
                                                "f2d3ae5b862ea903", "7ee2c96808410137", "addaa37fbb22f392"};
  const std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 32, 32);
  // The second round decodes a small DNG before the same checks, so leftovers of a real file would
  // show as a digest that differs from the first round.
  for (bool opened_first : {false, true}) {
    Corvid c(2);
    if (opened_first) {
      // These end the test on failure, because a file that did not open or unpack would leave too
      // little behind to make the round meaningful.
      ASSERT_EQ(c.open_buffer(dng.data(), dng.size()), 0);
      ASSERT_EQ(c.unpack(), 0);
    }
    c.recycle();
    std::vector<std::string> now = recordDigests(c);
    for (size_t i = 0; i < now.size(); i++)
      EXPECT_EQ(now[i], recycled[i]) << "recycled " << names[i] << (opened_first ? " after a file" : "");
    c.initdata();
    now = recordDigests(c);
    for (size_t i = 0; i < now.size(); i++)
      EXPECT_EQ(now[i], initialised[i])
          << "initialised " << names[i] << (opened_first ? " after a file" : "");
  }
}

TEST(CorvidObject, InitdataPreparesIdentification) {
  Corvid c;
  c.recycle();
  // Breaks the curve, so that it can only be linear again if initdata rebuilds it.
  c.imgdata.color.curve[5] = 0;
  c.initdata();
  EXPECT_EQ(c.imgdata.identity.filters, 0xFFFFFFFFu);
  EXPECT_EQ(c.imgdata.sizes.flip, -1);
  EXPECT_EQ(c.imgdata.identity.raw_count, 1u);
  EXPECT_DOUBLE_EQ(c.imgdata.sizes.pixel_aspect, 1.0);
  EXPECT_TRUE(c.is_curve_linear());
  EXPECT_EQ(c.unpacker_data.thumb_format, 4);
  // The last of the ten directories, to show that the loop over them runs to its end.
  EXPECT_EQ(c.ifds[9].dng_color[0].illuminant, 0xFFFF);
  EXPECT_FLOAT_EQ(c.ifds[0].dng_levels.analog_balance[2], 1.0f);
  // Changes only the last of the 65536 entries, so a check that stops early would still call the
  // curve linear.
  c.imgdata.color.curve[65535] = 1;
  EXPECT_FALSE(c.is_curve_linear());
}

// Identification starts from initdata on an object a file used: every
// field it names takes its start value whatever the last file left there.
TEST(CorvidObject, InitdataSetsEveryFieldItNamesWhateverItHeld) {
  Corvid c(2);
  // Fills the per-file records with a byte that matches none of the expected start values, so a
  // field initdata forgets cannot pass by chance.
  kmo::test::soilPerFileRecords(c, 0xA5);
  c.initdata();
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const corvid_identity_t& I = c.imgdata.identity;
  const corvid_colordata_t& C = c.imgdata.color;
  const corvid_exposure_info_t& E = c.imgdata.exposure;
  const unpacker_data_t& U = c.unpacker_data;
  EXPECT_EQ(I.filters, 0xFFFFFFFFu);
  EXPECT_EQ(S.flip, -1);
  EXPECT_EQ(S.raw_height, 0);
  EXPECT_EQ(S.raw_width, 0);
  EXPECT_EQ(S.height, 0);
  EXPECT_EQ(S.width, 0);
  EXPECT_EQ(S.top_margin, 0);
  EXPECT_EQ(S.left_margin, 0);
  for (int m = 0; m < 8; m++)
    for (int k = 0; k < 4; k++) EXPECT_EQ(S.masked_areas[m][k], 0) << m << " " << k;
  EXPECT_EQ(C.maximum, 0u);
  EXPECT_EQ(I.make[0], 0);
  EXPECT_EQ(I.model[0], 0);
  EXPECT_EQ(I.normalized_make[0], 0);
  EXPECT_EQ(I.normalized_model[0], 0);
  EXPECT_EQ(I.color_desc[0], 0);
  EXPECT_EQ(E.description[0], 0);
  EXPECT_EQ(E.artist[0], 0);
  EXPECT_EQ(E.iso_speed, 0.f);
  EXPECT_EQ(E.shutter, 0.f);
  EXPECT_EQ(E.aperture, 0.f);
  EXPECT_EQ(E.focal_length, 0.f);
  for (unsigned w : E.gps_words) EXPECT_EQ(w, 0u);
  // Each directory cleared but for its not-set illuminants and unit balance.
  tiff_ifd_t fresh;
  // The directories are compared byte by byte below, padding included, so the reference has to be
  // cleared whole before its few nonzero fields are set.
  memset(&fresh, 0, sizeof fresh);
  fresh.dng_color[0].illuminant = fresh.dng_color[1].illuminant = 0xFFFF;
  for (float& b : fresh.dng_levels.analog_balance) b = 1.0f;
  for (int i = 0; i < 10; i++) EXPECT_EQ(memcmp(&c.ifds[i], &fresh, sizeof fresh), 0) << "directory " << i;
  EXPECT_TRUE(c.is_curve_linear());
  // Ends the test at the first wrong entry instead of reporting the same fault for the whole
  // table.
  for (unsigned b : C.black_table) ASSERT_EQ(b, 0u);
  for (int r = 0; r < 8; r++)
    for (int k = 0; k < 8; k++) EXPECT_EQ(C.white[r][k], 0) << r << " " << k;
  EXPECT_EQ(I.raw_count, 1u);
  EXPECT_DOUBLE_EQ(S.pixel_aspect, 1.0);
  EXPECT_EQ(c.load_raw, nullptr);
  EXPECT_EQ(U.thumb_format, 4);
  EXPECT_EQ(U.thumb_offset, 0);
  EXPECT_EQ(U.thumb_length, 0u);
  EXPECT_EQ(U.thumb_misc, 0u);
  EXPECT_EQ(U.data_offset, 0);
  EXPECT_EQ(U.data_size, 0);
  EXPECT_EQ(U.meta_offset, 0);
  EXPECT_EQ(U.meta_length, 0u);
  EXPECT_EQ(U.load_flags, 0u);
  EXPECT_EQ(U.ifd_count, 0);
  EXPECT_EQ(U.tile_width, 0);
  EXPECT_EQ(U.tile_length, 0);
  EXPECT_EQ(U.data_error_count, 0);
  EXPECT_EQ(c.data_error_log.kept, 0);
  EXPECT_EQ(c.internal_data.profile_offset, 0);
  EXPECT_EQ(c.internal_data.toffset, 0);
  EXPECT_EQ(C.profile_length, 0u);
  EXPECT_EQ(c.internal_output_params.mix_green, 0u);
  EXPECT_EQ(c.internal_output_params.zero_is_bad, 0u);
  EXPECT_EQ(c.internal_output_params.fuji_width, 0);
  // What initdata does not name keeps the value.
  EXPECT_EQ(S.raw_pitch, 0xA5A5A5A5u);
  // Must come before the object is destroyed, so that its destructor does not meet fields still
  // holding the filler byte.
  kmo::test::cleanPerFileRecords(c);
}

// The request is a flag, not a counter: two requests before a check raise one exception, and the
// check that raises it takes the request back.
TEST(CorvidObject, OneCancelRequestCancelsOneCheck) {
  Corvid c;
  c.setCancelFlag();
  c.setCancelFlag();
  EXPECT_THROW(c.checkCancel(), Corvid_exceptions);
  EXPECT_NO_THROW(c.checkCancel());
  c.setCancelFlag();
  c.clearCancelFlag();
  EXPECT_NO_THROW(c.checkCancel());
  // A request may come from another thread. The join makes sure it was made before the check below
  // runs.
  std::thread t([&] { c.setCancelFlag(); });
  t.join();
  try {
    c.checkCancel();
    // Reached only if no exception came, which would otherwise pass unnoticed.
    FAIL();
  } catch (Corvid_exceptions e) {
    EXPECT_EQ(e, CORVID_EXC_CANCELLED);
  }
}

// A cancel request and the decoders' count of threaded decodes belong to
// the file they were made for: the next file starts without them.
TEST(CorvidObject, RecycleForgetsTheLastFilesCancelRequestAndDecodeCount) {
  Corvid c;
  c.setCancelFlag();
  // Stands in for three threaded decodes without running any. The assertion below confirms that
  // the public count is read from this field.
  c.decoder_scratch->threaded_decodes = 3;
  ASSERT_EQ(c.threaded_decodes_made(), 3u);
  c.recycle();
  EXPECT_NO_THROW(c.checkCancel());
  EXPECT_EQ(c.threaded_decodes_made(), 0u);
}

struct Reports {
  int calls = 0;
  long long last = 0;
  std::string file;
};

// The context pointer comes back as it was registered. A null name is turned into text first,
// because a std::string must not be built from a null pointer.
void recordReport(void* data, const char* file, const long long offset) {
  auto* r = static_cast<Reports*>(data);
  r->calls++;
  r->last = offset;
  r->file = file ? file : "(null)";
}

TEST(CorvidObject, DataErrorsReportOnceThenCount) {
  Corvid c;
  unsigned char bytes[8] = {};
  Corvid_buffer_datastream s(bytes, sizeof bytes);
  c.internal_data.input = &s;
  Reports r;
  c.set_dataerror_handler(recordReport, &r);
  // Moves off the start, so the reported offset has to come from the stream's position and cannot
  // be a default of 0.
  s.seek(3, SEEK_SET);
  c.derror();
  c.derror();
  // The second error raises the count to 2 but does not call the handler again.
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.last, 3);
  EXPECT_EQ(r.file, "(null)");
  EXPECT_EQ(c.unpacker_data.data_error_count, 2);

  // The first error at the end of the stream is an unexpected end.
  c.unpacker_data.data_error_count = 0;
  s.seek(0, SEEK_END);
  // With the stream at its end the error is no longer survivable: the handler gets -1 in place of
  // an offset, and then the call throws.
  EXPECT_THROW(c.derror(), Corvid_exceptions);
  EXPECT_EQ(r.calls, 2);
  EXPECT_EQ(r.last, -1);
  // The stream is declared after the object and is destroyed before it, so the object must not
  // keep the pointer.
  c.internal_data.input = nullptr;
}

// Data errors keep their first reasons beside the count; a failed call
// reports the reason noted where it was thrown, with the offset.
struct ReasonCorvid : Corvid {
  // The value 2 builds the object without the reporter that prints to stderr. The class exists to
  // make handle_exception callable from the tests.
  ReasonCorvid() : Corvid(2) {}
  using Corvid::handle_exception;
};

TEST(CorvidObject, ErrorsKeepTheirReasonAndOffset) {
  ReasonCorvid c;
  unsigned char bytes[8] = {};
  Corvid_buffer_datastream s(bytes, sizeof bytes);
  c.internal_data.input = &s;
  s.seek(2, SEEK_SET);
  // Six errors against a log that keeps fewer: all are counted, while the text and offset of the
  // first stay in place.
  for (int i = 0; i < 6; i++) c.derror(i ? "later" : "first", i ? -1 : 0x1F3A0);
  EXPECT_EQ(c.unpacker_data.data_error_count, 6);
  EXPECT_EQ(c.data_error_log.kept, corvid_data_error_log_t::kKept);
  EXPECT_STREQ(c.data_error_log.first[0].text, "first");
  EXPECT_EQ(c.data_error_log.first[0].offset, 0x1F3A0);
  c.derror("where the stream stands");  // not kept: the first four are
  EXPECT_EQ(c.unpacker_data.data_error_count, 7);

  try {
    // corvid_fail formats the reason, notes it with its offset and throws the kind. The text is
    // not carried by the exception, so handle_exception has to fetch the note.
    corvid_fail(CORVID_EXC_END_OF_DATA, 0x1F3A0, "CRX band %d: code past end of band", 3);
  } catch (Corvid_exceptions kind) {
    EXPECT_EQ(kind, CORVID_EXC_END_OF_DATA);
    EXPECT_EQ(c.handle_exception(kind), CORVID_IO_ERROR);  // the code callers see is unchanged
  }
  // The offset is appended in hexadecimal to the formatted text.
  EXPECT_STREQ(c.error_reason(), "CRX band 3: code past end of band at 0x1F3A0");
  // The next call starts without it, whatever it returns.
  EXPECT_NE(c.unpack_thumb(), CORVID_SUCCESS);
  EXPECT_STREQ(c.error_reason(), "");
  // An error that came with no reason of its own takes the first data
  // error met before it.
  c.internal_data.input = &s;
  // The log was full of the earlier errors, so for this one to be reported as the first, the log
  // must have been emptied since.
  c.derror("bad row", 0x40);
  c.derror("another bad row", 0x80);
  // Of the two data errors logged, the earlier one is the reason given.
  EXPECT_EQ(c.handle_exception(CORVID_EXC_BAD_RAW_DATA), CORVID_DATA_ERROR);
  EXPECT_STREQ(c.error_reason(), "bad row at 0x40");
  c.internal_data.input = nullptr;
}

// A data error given as a format keeps its formatted reason, and a failure
// without a reason of its own reports it.
TEST(CorvidObject, FormattedDataErrorsKeepTheirFormattedReason) {
  ReasonCorvid c;
  unsigned char bytes[8] = {};
  Corvid_buffer_datastream s(bytes, sizeof bytes);
  c.internal_data.input = &s;
  // The offset comes before the format here, while derror takes the text first.
  c.derrorf(0x2A0, "DNG strip %d of %s", 7, "the first frame");
  EXPECT_EQ(c.unpacker_data.data_error_count, 1);
  // Ends the test if nothing was kept, as the lines below read the first entry.
  ASSERT_EQ(c.data_error_log.kept, 1);
  EXPECT_STREQ(c.data_error_log.first[0].text, "DNG strip 7 of the first frame");
  EXPECT_EQ(c.data_error_log.first[0].offset, 0x2A0);
  EXPECT_EQ(c.handle_exception(CORVID_EXC_BAD_RAW_DATA), CORVID_DATA_ERROR);
  EXPECT_STREQ(c.error_reason(), "DNG strip 7 of the first frame at 0x2A0");
  c.internal_data.input = nullptr;
}

TEST(CorvidObject, QuietConstructorFlagInstallsNoReporter) {
  Corvid quiet(2);
  unsigned char bytes[4] = {};
  Corvid_buffer_datastream s(bytes, sizeof bytes);
  quiet.internal_data.input = &s;
  // Capturing starts just before the call, so the captured text can only come from this one error.
  testing::internal::CaptureStderr();
  quiet.derror();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  quiet.internal_data.input = nullptr;

  Corvid loud;
  loud.internal_data.input = &s;
  // The objects share one stream, so its position is set anew for each. A buffer has no file name,
  // which is why the message says "unknown file".
  s.seek(2, SEEK_SET);
  testing::internal::CaptureStderr();
  loud.derror();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unknown file: data corrupted at 2\n");
  loud.internal_data.input = nullptr;

  // Needs an object of its own: the previous one has already reported its first error and would
  // print nothing more.
  Corvid ending;
  ending.internal_data.input = &s;
  s.seek(0, SEEK_END);
  testing::internal::CaptureStderr();
  EXPECT_THROW(ending.derror(), Corvid_exceptions);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unknown file: Unexpected end of file\n");
  ending.internal_data.input = nullptr;
}

// A decoder that reads ahead reports where its own reading stands and
// whether it met the end, not where the stream stands.
TEST(CorvidObject, DataErrorsAfterAReadTakeItsPlaceAndEnd) {
  unsigned char bytes[16] = {};
  Corvid_buffer_datastream s(bytes, sizeof bytes);
  Reports r;
  {
    Corvid c(2);
    c.internal_data.input = &s;
    c.set_dataerror_handler(recordReport, &r);
    // If the stream's position decided, this error would throw as an unexpected end. The reading
    // has at_end unset, so the call returns and reports offset 5.
    s.seek(0, SEEK_END);  // the stream is at its end, the reading is not
    corvid_read_end_t read;
    read.pos = 5;
    c.derror("short row", read);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.last, 5);
    EXPECT_EQ(c.data_error_log.first[0].offset, 5);
    EXPECT_STREQ(c.data_error_log.first[0].text, "short row");
    // Without a place of its own the stream's counts.
    corvid_read_end_t unknown;
    // Moved away from the end, because now the stream decides again. The handler has had its one
    // call, so the offset is checked in the log.
    s.seek(9, SEEK_SET);
    c.derror("later", unknown);
    EXPECT_EQ(c.data_error_log.first[1].offset, 9);
    c.internal_data.input = nullptr;
  }
  {
    Corvid c(2);
    c.internal_data.input = &s;
    c.set_dataerror_handler(recordReport, &r);
    // The opposite case: the stream stands well inside the buffer, and only the reading says that
    // the data ended.
    s.seek(2, SEEK_SET);
    corvid_read_end_t read;
    read.pos = 12;
    read.at_end = true;
    // Stays 0 if nothing is thrown.
    int kind = 0;
    try {
      c.derror("code past the end", read);
    } catch (Corvid_exceptions k) {
      kind = k;
    }
    EXPECT_EQ(kind, CORVID_EXC_END_OF_DATA);
    // The handler gets -1 for an unexpected end, but the noted failure keeps the place, 12, and
    // adds to the text that the file ends early.
    EXPECT_EQ(r.last, -1);
    EXPECT_STREQ(corvid_noted_failure().text, "code past the end: file ends early");
    EXPECT_EQ(corvid_noted_failure().offset, 12);
    c.internal_data.input = nullptr;
  }
}

TEST(CorvidObject, FlipIndexMirrorsAndTransposes) {
  Corvid c;
  c.imgdata.sizes.image_width = 4;
  c.imgdata.sizes.image_height = 3;
  const struct {
    // Bit 4 swaps row and column, bit 2 mirrors rows, bit 1 mirrors columns; the index is then row
    // * 4 + column. Flip 1 turns (1, 2) into (1, 1), giving 5. Flip 2 keeps row 1, the middle of
    // three, giving 6. Flip 4 turns (2, 1) into (1, 2), also 6. Flips 3 and 7 send (0, 0) to (2,
    // 3), which is 11.
    int flip, row, col, want;
  } cases[] = {{0, 1, 2, 6}, {1, 1, 2, 5}, {2, 1, 2, 6}, {3, 0, 0, 11}, {4, 2, 1, 6}, {7, 0, 0, 11}};
  for (const auto& k : cases) {
    c.imgdata.sizes.flip = k.flip;
    EXPECT_EQ(c.flip_index(k.row, k.col), k.want) << k.flip;
  }
}

TEST(CorvidObject, FcolReadsBayerXtransAndLeafLayouts) {
  Corvid c;
  // Read from the low bits, the digit 4 gives colours 0 and 1 for row 0, and 9 gives 1 and 2 for
  // row 1. The pattern then repeats, so row 2 is like row 0.
  c.imgdata.identity.filters = 0x94949494;  // RGGB-like 2 x 2 cell
  EXPECT_EQ(c.fcol(0, 0), 0);
  EXPECT_EQ(c.fcol(0, 1), 1);
  EXPECT_EQ(c.fcol(1, 0), 1);
  EXPECT_EQ(c.fcol(1, 1), 2);
  EXPECT_EQ(c.fcol(2, 0), 0);
  c.imgdata.identity.filters = 9;
  c.imgdata.identity.xtrans[2][3] = 2;
  // The 6 x 6 table repeats: 8 % 6 = 2 and 9 % 6 = 3 lead to the one cell set above.
  EXPECT_EQ(c.fcol(8, 9), 2);
  c.imgdata.identity.filters = 1;
  // The margin is added before wrapping, so visible row 15 becomes 16 and lands on row 0 of the
  // mosaic.
  c.imgdata.sizes.top_margin = 1;
  EXPECT_EQ(c.fcol(0, 0), 0);   // leaf row 1, column 0
  EXPECT_EQ(c.fcol(15, 3), 3);  // leaf row 0, column 3
}

TEST(CorvidObject, SwabSwapsWordPairs) {
  // An odd length on purpose: the pairs (1, 2) and (3, 4) are swapped, while the fifth byte has no
  // partner and stays where it is.
  unsigned char b[5] = {1, 2, 3, 4, 5};
  Corvid::corvid_swab(b, 5);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[3], 3);
  EXPECT_EQ(b[4], 5);
}

TEST(CorvidObject, PostProcessingIsNotPartOfThisLibrary) {
  Corvid c;
  // A value no call would plausibly store. It is still there at the end, so the two image calls do
  // not write an error code, and a caller has to go by the null result.
  int err = 1234;
  EXPECT_EQ(c.process_image(), CORVID_NOT_IMPLEMENTED);
  EXPECT_EQ(c.make_mem_image(&err), nullptr);
  EXPECT_EQ(c.make_mem_thumb(&err), nullptr);
  EXPECT_EQ(err, 1234);
}

}  // namespace

namespace {

// The reason noted where an error was thrown belongs to that error only: a
// failure of another kind reports the first data error met, or nothing.
TEST(CorvidObject, AReasonNotedForAnotherKindOfErrorIsNotReported) {
  // The note made by corvid_fail outlasts the catch block, so handle_exception has to compare the
  // kind of the note with the kind it is given before using the text.
  ReasonCorvid c;
  unsigned char bytes[8] = {};
  Corvid_buffer_datastream s(bytes, sizeof bytes);
  c.internal_data.input = &s;
  for (bool logged : {true, false}) {
    SCOPED_TRACE(logged ? "a data error met" : "no data error");
    // Empties the log, so the round without a data error really has nothing to fall back on.
    c.data_error_log.clear();
    if (logged) c.derror("bad row", 0x40);
    try {
      // Throws only to leave an END_OF_DATA note behind. The exception is dropped, and a different
      // kind is handled below.
      corvid_fail(CORVID_EXC_END_OF_DATA, 0x10, "band cut");
    } catch (Corvid_exceptions) {
    }
    EXPECT_EQ(c.handle_exception(CORVID_EXC_BAD_RAW_DATA), CORVID_DATA_ERROR);
    EXPECT_STREQ(c.error_reason(), logged ? "bad row at 0x40" : "");
  }
  // Of the same kind, a reason noted without a text gives way to the data
  // error.
  c.data_error_log.clear();
  c.derror("bad row", 0x40);
  try {
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, 0x10, "%s", "");
  } catch (Corvid_exceptions) {
  }
  // Now the kinds match, so only the missing text makes the logged error win, and its offset 0x40
  // is reported rather than the note's 0x10.
  EXPECT_EQ(c.handle_exception(CORVID_EXC_BAD_RAW_DATA), CORVID_DATA_ERROR);
  EXPECT_STREQ(c.error_reason(), "bad row at 0x40");
  c.internal_data.input = nullptr;
}

}  // namespace
