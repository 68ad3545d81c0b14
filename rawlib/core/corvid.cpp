// The library object: construction, destruction, per-file reset, callbacks,
// cancellation, data errors, queries and post-processing stubs.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <mutex>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/large_block.h"
#include "rawlib/decoders/scratch.h"

Corvid::Corvid(unsigned flags) {
  // Slots for the blocks the object tracks. recycle() and the destructor free whatever is still
  // entered here.
  mems = static_cast<void**>(::calloc(CORVID_MSIZE, sizeof(void*)));
  if (!mems) throw std::bad_alloc();
  extra_bytes = CORVID_EXTRA_BYTES;
  // These structures are cleared as raw bytes, here and in recycle(), so they must stay plain
  // data: a member with a constructor of its own would be overwritten.
  memset(&imgdata, 0, sizeof(imgdata));
  memset(&internal_data, 0, sizeof(internal_data));
  memset(&internal_output_params, 0, sizeof(internal_output_params));
  memset(&unpacker_data, 0, sizeof(unpacker_data));
  memset(ifds, 0, sizeof(ifds));
  memset(&callbacks, 0, sizeof(callbacks));
  load_raw = nullptr;
  shot_loader = nullptr;
  write_fun = nullptr;
  write_thumb = nullptr;
  rawspeed_camerameta = nullptr;
  rawspeed_decoder = nullptr;
  rawspeed3_handle = nullptr;
  intopix_image = nullptr;
  dnghost = dngnegative = dngimage = nullptr;
  x3f_model = nullptr;
  cr3_reset();
  cancel_flag.store(0);

  // Bit 2 of the flags leaves the data callback null, which note_data_error tests before each
  // call.
  if (!(flags & 2)) callbacks.data_cb = &Corvid::default_data_callback;

  // The output parameters and options are set once here. recycle() leaves them alone, so a
  // caller's settings hold from one file to the next.
  corvid_output_params_t& o = imgdata.output;
  o.greybox[2] = o.greybox[3] = 0xFFFFFFFFu;
  o.cropbox[2] = o.cropbox[3] = 0xFFFFFFFFu;
  for (int i = 0; i < 4; i++) o.aberration[i] = 1.0;
  o.gamma[0] = 0.45;
  o.gamma[1] = 4.5;
  o.brightness = 1.0f;
  o.use_camera_matrix = 1;
  o.output_color = 1;
  o.output_bps = 8;
  o.user_flip = -1;
  o.user_qual = -1;
  o.user_black = -1;
  for (int i = 0; i < 4; i++) o.user_cblack[i] = -1000001;
  o.user_sat = -1;
  o.auto_bright_thr = 0.01f;
  o.adjust_maximum_thr = 0.75f;
  o.use_fuji_rotate = 1;
  o.use_p1_correction = 1;
  o.exp_shift = 1.0f;

  corvid_options_t& op = imgdata.options;
  op.rawspeed_flags = 1;
  op.dng_sdk_flags = 39;
  op.options = 2;
  op.max_raw_memory_mb = 2048;
  op.coolscan_nef_gamma = 1.0f;

  // Only these two not-set markers are written here; the full set comes from set_not_set_markers
  // through recycle().
  imgdata.color.dng_levels.baseline_exposure = -999.f;
  imgdata.color.dng_levels.linear_response_limit = 1.0f;
  imgdata.parent = this;
  decoder_scratch = new corvid_decoder_scratch_t();
  make_rawspeed_metadata();
}

Corvid::~Corvid() {
  try {
    // An exception must not leave a destructor, so a failure during the clean-up ends the program.
    recycle();
  } catch (...) {
    std::terminate();
  }
  // Deleted only after recycle(), which still calls reset() on it.
  delete decoder_scratch;
  decoder_scratch = nullptr;
  close_rawspeed();
  // Frees what recycle() keeps on purpose, the raw and preview buffers, before the slot table
  // itself goes.
  for (int i = 0; i < CORVID_MSIZE; i++) {
    if (mems[i]) {
      corvid_release_block(mems[i]);
      mems[i] = nullptr;
    }
  }
  ::free(mems);
}

void Corvid::recycle_datastream() {
  // Only a stream the object owns is deleted. One supplied by the caller is left alone, and here
  // just the ownership mark is cleared.
  if (internal_data.input && internal_data.input_internal) {
    delete internal_data.input;
    internal_data.input = nullptr;
  }
  internal_data.input_internal = 0;
}

// The not-set markers that the parsers expect.
static void set_not_set_markers(corvid_data_t& d) {
  // Runs on structures that recycle() has just zeroed, so any field not named here stays 0.
  // Markers are needed where 0 could be a real value from a file.
  for (auto& c : d.sizes.raw_inset_crops) c.left = c.top = 0xFFFF;
  d.lens.makernotes.focal_units = 1;
  d.lens.makernotes.lens_id = ~0ULL;
  d.lens.makernotes.cam_id = ~0ULL;
  d.lens.makernotes.teleconverter_id = ~0ULL;
  d.lens.makernotes.adapter_id = ~0ULL;
  d.lens.makernotes.attachment_id = ~0ULL;
  d.lens.makernotes.focal_type = -1;
  d.lens.makernotes.lens_format = d.lens.makernotes.lens_mount = 0;

  corvid_shooting_info_t& s = d.shooting;
  s.drive_mode = s.focus_mode = s.metering_mode = s.af_point = s.exposure_mode =
      s.exposure_program = s.image_stabilization = -1;

  d.color.dng_levels.baseline_exposure = -999.f;
  d.color.dng_levels.linear_response_limit = 1.0f;
  // These are factors, so their neutral value is 1; the zero left by clearing would wipe out
  // whatever they multiply.
  for (int i = 0; i < 4; i++) d.color.dng_levels.analog_balance[i] = 1.0f;
  d.color.dng_color[0].illuminant = d.color.dng_color[1].illuminant = 0xFFFF;
  d.color.exif_color_space = 255;  // not set: EXIF and interoperability tags set it

  corvid_makernote_data_t& m = d.makernotes;
  m.canon.auto_lighting_optimizer = 3;
  m.canon.sensor_areas[0].t = m.canon.sensor_areas[0].l = -1;
  m.canon.color_data_ver = m.canon.color_data_sub_ver = -1;
  m.canon.specular_white_level = m.canon.normal_white_level = -1;
  for (int i = 0; i < 4; i++) m.canon.channel_black_level[i] = -1;
  m.canon.average_black_level = -1;
  m.canon.record_mode = -1;
  m.canon.quality = -1;
  m.canon.af_micro_adj_mode = -1;
  m.canon.af_micro_adj_value = -999.f;
  m.canon.sraw_type = -1;

  m.nikon.nme = -1;
  m.nikon.exposure_mode = -1;
  m.nikon.exposure_program = -1;
  m.nikon.afFineTune = 0xFF;

  corvid_fuji_makernotes_t& fu = m.fuji;
  fu.exposure_shift = fu.expo_mid_point_shift = fu.relative_exposure = -999.f;
  fu.pixel_shift_offset[0] = fu.pixel_shift_offset[1] = -999.f;
  // Fields are grouped by width because the list needs a single pointer type: 16-bit fields here,
  // 32-bit ones in the next loop. A new field belongs in the loop of its own type.
  for (unsigned short* s : {&fu.white_balance, &fu.macro, &fu.focus_mode, &fu.af_mode,
                            &fu.focus_pixel[0], &fu.focus_pixel[1], &fu.priority_settings,
                            &fu.exr_mode, &fu.crop_mode, &fu.shutter_type, &fu.drive_mode,
                            &fu.focus_warning, &fu.dynamic_range, &fu.film_mode, &fu.tag_0x1402,
                            &fu.tag_0x1403, &fu.tag_0x140b, &fu.image_stabilization[0],
                            &fu.image_stabilization[1], &fu.image_stabilization[2],
                            &fu.drange_priority, &fu.drange_priority_auto,
                            &fu.drange_priority_fixed})
    *s = 0xFFFF;
  for (unsigned* w : {&fu.focus_settings, &fu.afc_settings, &fu.auto_bracketing,
                      &fu.sequence_number, &fu.pixel_shift_shots, &fu.rating, &fu.image_count})
    *w = 0xFFFFFFFFu;

  m.olympus.af_point = 0xFFFF;
  m.olympus.color_space = 0xFFFF;
  m.olympus.image_processing_0805[0] = m.olympus.image_processing_0805[1] = -999;
  for (unsigned short& f : m.olympus.focus_mode) f = 0xFFFF;
  m.olympus.zoom_step_count = m.olympus.focus_step_count = 0xFFFF;
  m.olympus.focus_step_infinity = m.olympus.focus_step_near = 0xFFFF;

  m.sony.camera_type = 0xFFFF;
  m.sony.afAreaModeSetting = 0xFF;
  m.sony.afPointSelected = m.sony.afPointSelected_0x201e = 0xFF;
  m.sony.afTracking = m.sony.afType = 0xFF;
  m.sony.afMicroAdjValue = 0x7F;
  m.sony.afMicroAdjOn = -1;
  m.sony.afMicroAdjRegisteredLenses = 0xFF;
  m.sony.variableLowPassFilter = 0xFFFF;
  m.sony.longExposureNoiseReduction = 0xFFFFFFFFu;
  m.sony.highISONoiseReduction = 0xFFFF;
  m.sony.hdr[0] = m.sony.hdr[1] = 0xFFFF;
  m.sony.group2010 = m.sony.group9050 = 0;
  m.sony.real_iso_offset = m.sony.metering_mode_offset = 0xFFFF;
  m.sony.exposure_program_offset = m.sony.release_mode2_offset = 0xFFFF;
  m.sony.minolta_cam_id = 0xFFFFFFFFu;
  m.sony.firmware = 0;
  m.sony.imageCount3_offset = 0xFFFF;
  m.sony.imageCount3 = 0xFFFFFFFFu;
  m.sony.electronic_front_curtain_shutter = 0xFFFFFFFFu;
  m.sony.metering_mode2 = 0xFFFF;
  m.sony.shot_number_since_power_up = 0xFFFFFFFFu;
  m.sony.aspect_ratio = -999.f;
  m.sony.afAreaMode = m.sony.focusPosition = m.sony.sony_raw_file_type = 0xFFFF;
  m.sony.quality = 0xFFFFFFFFu;
  m.sony.minolta_quality = -1;

  m.kodak.black_level_top = m.kodak.black_level_bottom = 0xFFFF;
  m.kodak.offset_left = m.kodak.offset_top = -1;
  m.kodak.clip_black = m.kodak.clip_white = 0xFFFF;
  m.kodak.val018percent = m.kodak.val100percent = m.kodak.val170percent = 0;
  m.kodak.maker_note_kodak8a = -1;
  m.kodak.iso_calibration_gain = 1.0f;
  m.kodak.analog_iso = 0.0f;

  m.panasonic.gamma = -1.0f;
  m.panasonic.focus_step_near = m.panasonic.focus_step_count = -1;
  m.panasonic.zoom_position = 0xFFFFFFFFu;
  m.panasonic.lens_manufacturer = 0xFFFFFFFFu;

  m.pentax.focus_mode[0] = m.pentax.focus_mode[1] = 0xFFFF;
  m.pentax.af_point_selected[0] = m.pentax.af_point_selected[1] = 0xFFFF;
  m.pentax.af_point_selected_area = 0xFFFF;
  m.pentax.af_points_in_focus_version = -1;
  m.pentax.af_points_in_focus = -1;
  m.pentax.focus_position = 0xFFFF;
  m.pentax.af_adjustment = -1;
  m.pentax.af_point_mode = 0xFF;
  m.pentax.multi_exposure = 0xFF;
  m.pentax.quality = 0xFFFF;

  m.ricoh.af_status = 0xFFFF;
  m.ricoh.af_area_mode = 0xFFFF;
  m.ricoh.wide_adapter = m.ricoh.crop_mode = m.ricoh.nd_filter = 0xFFFF;
  m.ricoh.auto_bracketing = m.ricoh.macro_mode = m.ricoh.flash_mode = 0xFFFF;
  m.ricoh.flash_exposure_comp = m.ricoh.manual_flash_output = -999.0;

  m.samsung.color_space[0] = m.samsung.color_space[1] = -1;
  m.hasselblad.n_ifd_cm[0] = m.hasselblad.n_ifd_cm[1] = -1;  // no DNG colour matrix seen

  corvid_metadata_common_t& c = m.common;
  // Below absolute zero in both Celsius and Fahrenheit, so no real temperature can be mistaken for
  // it.
  const float nf = -1000.f;  // not-set temperatures and environment values
  c.flash_ec = -999.f;
  c.flash_gn = -999.f;
  c.camera_temperature = c.sensor_temperature = c.sensor_temperature2 = nf;
  c.lens_temperature = c.ambient_temperature = c.battery_temperature = nf;
  c.exif_ambient_temperature = nf;
  c.exif_humidity = c.exif_pressure = c.exif_water_depth = nf;
  c.exif_acceleration = c.exif_camera_elevation_angle = nf;
  c.real_iso = -999.f;
  c.exif_exposure_index = -999.f;
  c.color_space = 0xFFFF;
  c.exposure_calibration_shift = 0.f;
}

// Returns the object to its empty state between files: first the input, then the blocks reached
// through known pointers, then the structures, markers and decoder objects, and last any block
// still tracked. The destructor calls it too.
void Corvid::recycle() {
  recycle_datastream();

  auto release = [this](auto*& p) { corvid_drop(*this, p); };
  release(imgdata.image);
  // This pointer lies outside the structures cleared below, so it has to be reset by hand.
  imgdata.image = nullptr;
  for (int i = 0; i < 4; i++) {
    release(imgdata.makernotes.common.afdata[i].af_info_data);
    imgdata.makernotes.common.afdata[i].af_info_data = nullptr;
  }
  release_thumb_data();
  release(internal_data.meta_data);
  release(imgdata.color.profile);
  // The pointers must be released before the clearing below, which would lose them.
  release_raw_alloc();
  release(imgdata.raw.phase_one_col_black);
  release(imgdata.raw.phase_one_row_black);
  release(imgdata.identity.xmp_data);
  for (auto& ifd : ifds) {
    release(ifd.strip_offsets);
    release(ifd.strip_byte_counts);
  }

  // The parts are cleared one by one because imgdata as a whole also holds the output parameters,
  // the options and the parent pointer, which must survive.
  memset(&imgdata.sizes, 0, sizeof(imgdata.sizes));
  memset(&internal_data, 0, sizeof(internal_data));
  memset(&internal_output_params, 0, sizeof(internal_output_params));
  memset(&unpacker_data, 0, sizeof(unpacker_data));
  memset(ifds, 0, sizeof(ifds));
  memset(&imgdata.identity, 0, sizeof(imgdata.identity));
  memset(&imgdata.lens, 0, sizeof(imgdata.lens));
  memset(&imgdata.makernotes, 0, sizeof(imgdata.makernotes));
  memset(&imgdata.shooting, 0, sizeof(imgdata.shooting));
  memset(&imgdata.color, 0, sizeof(imgdata.color));
  memset(&imgdata.exposure, 0, sizeof(imgdata.exposure));
  memset(&imgdata.thumbnail, 0, sizeof(imgdata.thumbnail));
  memset(&imgdata.thumbnail_list, 0, sizeof(imgdata.thumbnail_list));
  memset(&imgdata.raw, 0, sizeof(imgdata.raw));
  // Has to follow the clearing above, which would otherwise erase the markers.
  set_not_set_markers(imgdata);
  // Directory 0 and offset 0 are possible values, so -1 stands for not found.
  unpacker_data.color_matrix1_ifd = unpacker_data.color_matrix2_ifd = -1;
  // Assumes that no colour matrix is known until adobe_coeff or simple_coeff clears the flag.
  internal_output_params.raw_color = 1;
  unpacker_data.first_ifd_base = -1;

  // A cancel request still pending from the last file must not stop the next one.
  cancel_flag.store(0);
  // The rawspeed decoders hold their decoded images until now; their handles
  // stay for the next file.
  release_rawspeed_results();
  x3f_clear();
  clear_intopix_image();
  release_dng_objects();
  // Frames may point into a shared file: it goes with them.
  shared_input.reset();
  shared_input_size = 0;

  parseCR3_Free();
  cr3_reset();
  // Every block left is freed, except the raw and preview buffers kept for
  // the next image (the destructor frees them).
  for (int i = 0; i < CORVID_MSIZE; i++) {
    if (mems[i] && mems[i] != kept_raw.block && mems[i] != kept_thumb.block) {
      corvid_release_block(mems[i]);
      // Emptying the slot keeps a second recycle() or the destructor from freeing the block twice.
      mems[i] = nullptr;
    }
  }
  imgdata.thumbnail.format = CORVID_THUMBNAIL_UNKNOWN;
  unpacker_data.thumb_format = 0;
  imgdata.progress_flags = 0;
  load_raw = nullptr;
  shot_loader = nullptr;
  write_fun = nullptr;
  write_thumb = nullptr;
  if (decoder_scratch) decoder_scratch->reset();
}

// Sets the starting values for parsing a file. It is narrower than recycle(): the maker notes,
// lens data and image buffers are not touched.
void Corvid::initdata() {
  // Strip tables of the directories are tracked; free them before clearing.
  for (auto& ifd : ifds) {
    corvid_drop(*this, ifd.strip_offsets);
    corvid_drop(*this, ifd.strip_byte_counts);
  }
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_identity_t& I = imgdata.identity;
  I.filters = 0xFFFFFFFFu;
  S.flip = -1;
  S.raw_height = S.raw_width = S.height = S.width = 0;
  S.top_margin = S.left_margin = 0;
  memset(S.masked_areas, 0, sizeof(S.masked_areas));
  imgdata.color.maximum = 0;
  // Only the first byte is cleared, which makes the texts empty; bytes after it may be left from
  // before.
  I.make[0] = I.model[0] = I.normalized_make[0] = I.normalized_model[0] = 0;
  I.color_desc[0] = 0;
  imgdata.exposure.description[0] = imgdata.exposure.artist[0] = 0;
  imgdata.exposure.iso_speed = imgdata.exposure.shutter = 0;
  imgdata.exposure.aperture = imgdata.exposure.focal_length = 0;
  memset(imgdata.exposure.gps_words, 0, sizeof(imgdata.exposure.gps_words));
  memset(ifds, 0, sizeof(ifds));
  // Must follow the clearing of the directories, since these markers are not zero.
  for (auto& ifd : ifds) {
    ifd.dng_color[0].illuminant = ifd.dng_color[1].illuminant = 0xFFFF;
    for (int c = 0; c < 4; c++) ifd.dng_levels.analog_balance[c] = 1.0f;
  }
  // The identity curve, which is what is_curve_linear() tests for.
  for (int i = 0; i < 0x10000; i++) imgdata.color.curve[i] = (unsigned short)i;
  memset(imgdata.color.black_table, 0, sizeof(imgdata.color.black_table));
  memset(imgdata.color.white, 0, sizeof(imgdata.color.white));
  I.raw_count = 1;
  S.pixel_aspect = 1.0;
  load_raw = nullptr;
  unpacker_data.thumb_format = 4;  // JPEG
  unpacker_data.thumb_offset = 0;
  unpacker_data.thumb_length = 0;
  unpacker_data.thumb_misc = 0;
  unpacker_data.data_offset = 0;
  unpacker_data.data_size = 0;
  unpacker_data.meta_offset = 0;
  unpacker_data.meta_length = 0;
  unpacker_data.load_flags = 0;
  unpacker_data.ifd_count = 0;
  unpacker_data.tile_width = unpacker_data.tile_length = 0;
  // Count and log are reset together. A count of 0 also makes the next data error the first one
  // again, the only one that can call the callback or end the run.
  unpacker_data.data_error_count = 0;
  data_error_log.clear();
  internal_data.profile_offset = 0;
  internal_data.toffset = 0;
  imgdata.color.profile_length = 0;
  internal_output_params.mix_green = 0;
  internal_output_params.zero_is_bad = 0;
  internal_output_params.fuji_width = 0;
}

// ---- callbacks, cancellation, data errors ----

void Corvid::default_data_callback(void*, const char* file, const long long offset) {
  // note_data_error passes -1 when the file ends early and otherwise the position of the bad data.
  if (offset < 0)
    fprintf(stderr, "%s: Unexpected end of file\n", file ? file : "unknown file");
  else
    fprintf(stderr, "%s: data corrupted at %lld\n", file ? file : "unknown file", offset);
}

// The flag is atomic, so another thread may call this while a file is being decoded. Nothing stops
// at once: the request waits until checkCancel() runs.
void Corvid::setCancelFlag() { cancel_flag.fetch_add(1); }
void Corvid::clearCancelFlag() { cancel_flag.exchange(0); }
unsigned long long Corvid::threaded_decodes_made() const {
  return decoder_scratch ? decoder_scratch->threaded_decodes : 0;
}

void Corvid::checkCancel() {
  // Only a count of the checks made; it orders no other memory access, so relaxed is enough.
  cancel_checks_.fetch_add(1, std::memory_order_relaxed);
  // Reading and clearing in one step uses the request up, so it stops one run only. Several
  // requests made before a check count as one.
  if (cancel_flag.exchange(0)) corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled by the caller");
}

void Corvid::derror() { derror("corrupt data"); }

// A data error; the first of a run, met where the input stands at the end
// of the file, ends the run as the file ending early. `after_read`, when
// given, stands for the input's position and end state.
static std::mutex data_error_reporting;  // planes decoded at once may report together

void Corvid::derror(const char* reason, long long offset) {
  // The lock is shared by all objects and not recursive. The data callback runs while it is held,
  // so a callback must not report a data error itself.
  std::lock_guard<std::mutex> hold(data_error_reporting);
  note_data_error(reason, offset, nullptr);
}

void Corvid::derror(const char* reason, const corvid_read_end_t& after_read) {
  std::lock_guard<std::mutex> hold(data_error_reporting);
  // A negative position means that no read end was recorded, and the stream itself is asked
  // instead.
  note_data_error(reason, kOffsetOfStream, after_read.pos >= 0 ? &after_read : nullptr);
}

// Must be called with data_error_reporting held, as both derror overloads do, because it changes
// the log and the counter.
void Corvid::note_data_error(const char* reason, long long offset, const corvid_read_end_t* after_read) {
  Corvid_abstract_datastream* in = internal_data.input;
  // The position is looked up only while the log still has room; after that the placeholder offset
  // is passed on.
  if (offset == kOffsetOfStream && in && data_error_log.kept < corvid_data_error_log_t::kKept)
    offset = after_read ? after_read->pos : in->tell();
  // Only the first error reaches the callback. It ends the run if the input is at its end;
  // otherwise decoding goes on, and later errors are just logged and counted.
  if (!unpacker_data.data_error_count && in) {
    if (after_read ? after_read->at_end : in->eof()) {
      if (callbacks.data_cb) (*callbacks.data_cb)(callbacks.datacb_data, in->fname(), -1);
      corvid_fail(CORVID_EXC_END_OF_DATA, offset, "%s: file ends early", reason);
    }
    if (callbacks.data_cb)
      (*callbacks.data_cb)(callbacks.datacb_data, in->fname(), after_read ? after_read->pos : in->tell());
  }
  data_error_log.note(offset, reason);
  // Counts every error, including those met when the log is full.
  unpacker_data.data_error_count++;
}

void Corvid::derrorf(long long offset, const char* fmt, ...) {
  // Sized like the text field of the log. vsnprintf cuts a longer message short and still
  // terminates it.
  char reason[sizeof(corvid_error_reason_t::text)];
  va_list args;
  va_start(args, fmt);
  vsnprintf(reason, sizeof reason, fmt, args);
  va_end(args);
  derror(reason, offset);
}

// ---- queries ----

const char* Corvid::version() { return CORVID_VERSION_STR; }
int Corvid::versionNumber() { return CORVID_VERSION_NUMBER; }
unsigned Corvid::capabilities() { return CORVID_CAPABILITIES; }

int Corvid::is_curve_linear() {
  for (int i = 0; i < 0x10000; i++)
    if (imgdata.color.curve[i] != i) return 0;
  return 1;
}

int Corvid::is_phaseone_compressed() {
  const corvid_loader_id id = loader_id();
  return id == corvid_loader_id::phase_one || id == corvid_loader_id::phase_one_c ||
         id == corvid_loader_id::phase_one_s;
}

int Corvid::is_canon_600() { return loader_id() == corvid_loader_id::canon_600; }

// Maps a position to an index in the stored image. Bit 4 swaps row and column and must come first,
// because the mirroring of bits 2 and 1 uses the stored height and width. Example: 4 wide, 3 high,
// flip 6, row 0, column 1: swapped to row 1, column 0, mirrored to row 3 - 1 - 1 = 1, index 4.
int Corvid::flip_index(int row, int col) {
  int flip = imgdata.sizes.flip;
  if (flip & 4) {
    int t = row;
    row = col;
    col = t;
  }
  if (flip & 2) row = imgdata.sizes.image_height - 1 - row;
  if (flip & 1) col = imgdata.sizes.image_width - 1 - col;
  return row * imgdata.sizes.image_width + col;
}

void Corvid::corvid_swab(void* arr, size_t len) {
  unsigned char* p = static_cast<unsigned char*>(arr);
  // Swaps the bytes of each pair in place. A last odd byte stays as it is: a length of 5 swaps two
  // pairs. Writing the test as i + 1 < len also keeps a length of 0 from wrapping around.
  for (size_t i = 0; i + 1 < len; i += 2) {
    unsigned char t = p[i];
    p[i] = p[i + 1];
    p[i + 1] = t;
  }
}

// ---- post-processing stubs (this build runs no post-processing) ----

int Corvid::process_image() { return CORVID_NOT_IMPLEMENTED; }
// The int argument is not written, so a caller has to test the returned pointer and not a status.
void* Corvid::make_mem_image(int*) { return nullptr; }
void* Corvid::make_mem_thumb(int*) { return nullptr; }
// The empty bodies from here on change neither their arguments nor the object, so output buffers
// keep what the caller put in them.
void Corvid::copy_fuji_uncropped(unsigned short[4], unsigned short*) {}
void Corvid::copy_bayer(unsigned short[4], unsigned short*) {}
void Corvid::fuji_rotate() {}
void Corvid::convert_to_rgb_loop(float[3][4]) {}
void Corvid::lin_interpolate_loop(int*, int) {}
void Corvid::scale_colors_loop(float[4]) {}
void Corvid::raw2image_start() {}
void Corvid::write_ppm_tiff() {}
