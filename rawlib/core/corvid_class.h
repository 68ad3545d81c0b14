#pragma once
// The raw-decoding library object Corvid. One class, with its
// methods in files by format family: rawlib/core/ (streams, object, errors,
// memory, byte order, decoder table, curves, custom cameras), rawlib/decoders/
// (loaders) and rawlib/makernotes/ (maker-note parsers). Their declarations
// are pulled into the class body from per-family .inc files.
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "rawlib/core/corvid_const.h"
#include "rawlib/core/corvid_types.h"
#include "rawlib/core/datastream.h"
#include "rawlib/core/errors.h"
#include "rawlib/core/ifd_reader.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/loader_id.h"
#include "rawlib/decoders/canon_crx_header.h"

struct corvid_decoder_scratch_t;  // rawlib/decoders/scratch.h
struct fuji_compressed_params;    // Fujifilm compressed decoder
struct fuji_compressed_block;     // one strip of it
struct jhead;                     // lossless JPEG header
struct nikon_tree_t;              // rawlib/decoders/nikon_parallel.h
namespace corvid_dng {              // rawlib/core/dng_host.h
class dng_host;
class dng_negative;
class dng_stream;
struct dng_info;
struct dng_ifd;
struct dng_image;
}  // namespace corvid_dng

// Static twins of the byte-order readers: no object state, any
// thread. order 0x4949 is little-endian, anything else big-endian.
unsigned short corvid_sget2_static(short order, const unsigned char* s);
unsigned corvid_sget4_static(short order, const unsigned char* s);
double corvid_sgetreal_static(short order, int type, const unsigned char* s);
float corvid_int_to_float(int i);

class Corvid {
 public:
  corvid_data_t imgdata;

  explicit Corvid(unsigned flags = 0);
  virtual ~Corvid();
  Corvid(const Corvid&) = delete;
  Corvid& operator=(const Corvid&) = delete;

  // ---- entry points (never throw; they return negative codes) ----
  int open_file(const char* fname);
  int open_buffer(const void* buffer, size_t size);
  // Opens a file held in memory that the object shares: it keeps the memory
  // until it is recycled or opens another file, so a frame may point into
  // it instead of being copied (uncompressed little-endian 16-bit DNG
  // strips that the tone curve leaves alone). Such a frame is read only:
  // raw_alloc is null, raw_image points into the memory.
  int open_shared_buffer(std::shared_ptr<const void> memory, size_t size);
  virtual int open_datastream(Corvid_abstract_datastream* stream);
  virtual int open_bayer(const unsigned char* data, unsigned datalen, unsigned short _raw_width,
                         unsigned short _raw_height, unsigned short _left_margin,
                         unsigned short _top_margin, unsigned short _right_margin,
                         unsigned short _bottom_margin, unsigned char procflags,
                         unsigned char bayer_pattern, unsigned unused_bits, unsigned otherflags,
                         unsigned black_level);
  int corvid_openfile_tail(Corvid_abstract_datastream* stream);
  int unpack();
  // With a sample step above 1, an 8-bit interleaved bitmap preview is read
  // at every step-th row and column only (the middle of each step x step
  // block); other previews are read whole.
  int unpack_thumb(int sample_step = 1);
  int unpack_thumb_ex(int index);
  // Makes entry `index` of the preview list (or the given entry) the
  // current thumbnail, ready to be unpacked; false when there is no such
  // entry. current_thumb gives the current one back as an entry.
  bool select_thumb(int index);
  void select_thumb(const corvid_thumbnail_item_t& item);
  corvid_thumbnail_item_t current_thumb() const;
  // The entry of the preview list with the fewest pixels whose longer side
  // is at least `least_side`, when it has fewer pixels than the current
  // thumbnail, is of its kind (a JPEG for a JPEG, a bitmap for a bitmap)
  // and of its shape, with a known size; -1 otherwise.
  int smaller_thumb_index(int least_side) const;
  // Whether the current preview, when the list calls it a JPEG stream,
  // begins as one (a start-of-image marker, or a marker at its third byte
  // when the first two are damaged): a list entry that is some other kind of
  // data under a JPEG tag is then passed over without reading it whole. True
  // for previews of other kinds; the stream's position is kept.
  bool thumb_looks_like_jpeg();
  // Up to `capacity` bytes from the start of the current preview into
  // `dest`, through the stream: the count read, 0 when the preview lies
  // outside the file or there is none. The stream's position is kept. For
  // reading what a preview's header holds without loading the preview.
  long long thumb_head(unsigned char* dest, long long capacity);
  virtual void* make_mem_image(int* errcode = nullptr);
  virtual void* make_mem_thumb(int* errcode = nullptr);
  int process_image();  // post-processing stub: -8

  // ---- decoder information and curves ----
  virtual int get_decoder_info(corvid_decoder_info_t* d_info);
  const char* unpack_function_name();
  void gamma_curve(double pwr, double ts, int mode, int imax);
  void cubic_spline(const int* x_, const int* y_, const int len);
  void linear_table(unsigned len);

  // ---- cancellation ----
  virtual void setCancelFlag();
  virtual void clearCancelFlag();
  void checkCancel();
  // Cancellation checks made over the object's life: read by tests and
  // diagnostics to see where a load looked for a cancel.
  unsigned long long cancel_checks_made() const { return cancel_checks_.load(std::memory_order_relaxed); }
  // Decodes of this file that took their loader's threaded path, from the
  // decoders' record of the work done (see corvid_decoder_scratch_t).
  unsigned long long threaded_decodes_made() const;

  // ---- colour and format queries ----
  virtual int adobe_coeff(unsigned make_idx, const char* model, int internal_only = 0);
  virtual int is_phaseone_compressed();
  virtual int is_canon_600();
  int is_curve_linear();
  int flip_index(int row, int col);
  static void corvid_swab(void* arr, size_t len);

  // ---- post-processing slots kept as stubs by this build ----
  virtual void copy_fuji_uncropped(unsigned short cblack[4], unsigned short* dmaxp);
  virtual void copy_bayer(unsigned short cblack[4], unsigned short* dmaxp);
  virtual void fuji_rotate();
  virtual void convert_to_rgb_loop(float out_cam[3][4]);
  virtual void lin_interpolate_loop(int* code, int size);
  virtual void scale_colors_loop(float scale_mul[4]);
  // ---- parallel decode loops ----
  virtual void fuji_decode_loop(fuji_compressed_params* common_info, int count, long long* offsets,
                                unsigned* sizes, unsigned char* q_bases);
  virtual void crxLoadDecodeLoop(void* image, int nPlanes);
  virtual void crxLoadFinalizeLoopE3(void* image, int row_count);
  virtual void pana8_decode_loop(void* param);
  void raw2image_start();
  void write_ppm_tiff();
  void jpeg_thumb_writer(FILE* tfp, char* thumb, int thumb_length);

  // ---- per-file reset ----
  void recycle();
  void recycle_datastream();
  void initdata();
  void free_image();

  // ---- version and texts ----
  static const char* version();
  static int versionNumber();
  static unsigned capabilities();
  static const char* strerror(int errorcode);
  static const char* strprogress(enum Corvid_progress p);

  // ---- callbacks ----
  void set_dataerror_handler(corvid_data_callback_t func, void* data) {
    callbacks.data_cb = func;
    callbacks.datacb_data = data;
  }
  void set_progress_handler(corvid_progress_callback_t pcb, void* data) {
    callbacks.progress_cb = pcb;
    callbacks.progresscb_data = data;
  }
  void set_exifparser_handler(corvid_exif_parser_callback_t cb, void* data) {
    callbacks.exif_cb = cb;
    callbacks.exifparser_data = data;
  }
  void set_makernotes_handler(corvid_exif_parser_callback_t cb, void* data) {
    callbacks.makernotes_cb = cb;
    callbacks.makernotesparser_data = data;
  }
  void set_pre_identify_handler(corvid_pre_identify_callback_t cb) { callbacks.pre_identify_cb = cb; }
  void set_post_identify_handler(corvid_post_identify_callback_t cb) {
    callbacks.post_identify_cb = cb;
  }
  static void default_data_callback(void* data, const char* file, const long long offset);

  // ---- tracked memory ----
  // These members, strnlen and strcasestr below and memmem (tiff.inc) share
  // their names with the C library. Inside the library an unqualified call means
  // the member; the C library's functions are always called as ::malloc,
  // ::free, ::strnlen and so on.
  enum { CORVID_MSIZE = 512, CORVID_EXTRA_BYTES = 1024 };
  void* malloc(size_t size);
  void* calloc(size_t count, size_t size);
  void* realloc(void* ptr, size_t size);
  void free(void* ptr);
  void** malloc_omp_buffers(int count, size_t size);
  void free_omp_buffers(void** buffers, int count);
  // Number of live tracked allocations (for tests and diagnostics).
  int tracked_allocation_count() const;
  // Bytes of every live tracked allocation, the buffers kept idle for the
  // next image included: what the object holds.
  size_t tracked_allocation_bytes() const;
  // Bytes of the image the DNG host decoded and the object keeps for the
  // raw data it hands out in place (not among the tracked allocations).
  size_t dng_image_bytes() const;

  // ---- data errors ----
  void derror();
  // A data error with its reason and offset (by default where the input
  // stands); the count grows as with derror() and the first reasons are
  // kept (data_error_log).
  static constexpr long long kOffsetOfStream = -2;  // the input's position
  void derror(const char* reason, long long offset = kOffsetOfStream);
  // The same for a reader that shares the input with others on threads: the
  // error is judged by the input's state after that reader's own last read
  // (as on one thread, where nothing reads between), not by where the last
  // of them left it.
  void derror(const char* reason, const corvid_read_end_t& after_read);
  // The same with a printf-style reason ("DNG tile %d: ..."). The text is
  // formatted on every call: for errors met once per tile or strip, not once
  // per pixel.
  void derrorf(long long offset, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  // The reason of the error that ended the last failed call ("" when none
  // was noted): a short text and, when known, the file offset.
  const char* error_reason();
  corvid_data_error_log_t data_error_log;

  // ---- byte-order readers and TIFF values ----
  static const int tagtype_dataunit_bytes[20];
  unsigned short get2();
  unsigned get4();
  unsigned getint(int type);
  double getreal(int type);
  void read_shorts(unsigned short* pixel, unsigned count);
  unsigned short sget2(const unsigned char* s) const;
  unsigned sget4(const unsigned char* s) const;
  unsigned short sget2Rev(const unsigned char* s) const;
  double sgetreal(int type, const unsigned char* s) const;
  float int_to_float(int i) const;
  void tiff_get(long long base, unsigned* tag, unsigned* type, unsigned* len, long long* save);
  int tiff_sget(unsigned save, const unsigned char* buf, unsigned buf_len, long long* tag_offset,
                unsigned* tag_id, unsigned* tag_type, long long* tag_dataoffset,
                unsigned* tag_datalen, int* tag_dataunitlen);
  int getwords(char* line, char* words[], int maxwords, int maxlen);
  int stread(char* buf, size_t len, Corvid_abstract_datastream* fp);
  int find_ifd_by_offset(long long o);
  static size_t strnlen(const char* s, size_t n);
  static char* strcasestr(char* haystack, const char* needle);
  int fcol(int row, int col) const;

  // ---- fixed colour conversions into camera_matrix ----
  void aRGB_coeff(double aRGB_cam[3][3]);
  void romm_coeff(float romm_cam[3][3]);

  // ---- custom cameras ----
  int parse_custom_cameras(unsigned limit, corvid_custom_camera_t table[], char** list);

  // ---- members by format family ----
#include "rawlib/core/tiff.inc"
#include "rawlib/decoders/loaders.inc"
#include "rawlib/makernotes/makernotes.inc"
#include "rawlib/core/identify.inc"
#include "rawlib/core/containers.inc"
#include "rawlib/core/adjust.inc"
#include "rawlib/core/bridges.inc"

  // ---- the loader chosen at identification ----
  typedef void (Corvid::*loader_fn)();
  loader_fn load_raw;
  loader_fn shot_loader;  // component loader kept when the Pentax four-shot loader wraps it
  // Which loader load_raw is: its id in the loader table (loader_table.h),
  // `external` for the loader registered with set_external_loader, `none`
  // for no loader and `unknown` for any other function.
  corvid_loader_id loader_id() const;
  // The table id of a loader function: `none` for null, `unknown` when the
  // loader table has no row for it.
  static corvid_loader_id loader_id_of(loader_fn fn);
  // Registers the one loader a derived class brings, so that it reads back
  // as `external`; the registration outlives recycle().
  void set_external_loader(loader_fn fn) { external_loader = fn; }
  void (Corvid::*write_fun)();
  void (Corvid::*write_thumb)();

  // ---- per-file internal state ----
  // The memory of a file opened by open_shared_buffer (null otherwise) and
  // its size; released by recycle.
  std::shared_ptr<const void> shared_input;
  size_t shared_input_size = 0;
  // Whether the `bytes` at p lie inside the shared memory.
  bool in_shared_input(const void* p, size_t bytes) const;
  corvid_decoder_scratch_t* decoder_scratch;
  corvid_internal_data_t internal_data;
  corvid_internal_output_params_t internal_output_params;
  unpacker_data_t unpacker_data;
  tiff_ifd_t ifds[10];

  // ---- delegated decoders' handles ----
  void* rawspeed_camerameta;
  void* rawspeed_decoder;
  void* rawspeed3_handle;
  void* intopix_image;
  void* dnghost;
  void* dngnegative;
  void* dngimage;
  void* x3f_model;

 protected:
  // Converts an error kind caught at an entry point into its code, recycling
  // the object first for the kinds that require it.
  int handle_exception(int kind);
  void note_failure(int kind);
  void forget_failure();  // at the start of a call that reports a reason
  // A data error counted and logged (the caller holds the reporting lock).
  void note_data_error(const char* reason, long long offset, const corvid_read_end_t* after_read);
  corvid_error_reason_t failure_reason;
  char failure_text[160] = {};
  int handle_std_exception(bool bad_alloc);

  void** mems;  // CORVID_MSIZE slots
  unsigned extra_bytes;
  void track(void* ptr);
  void untrack(void* ptr);
  corvid_callbacks_t callbacks;
  std::atomic<long long> cancel_flag;
  std::atomic<unsigned long long> cancel_checks_{0};
  loader_fn external_loader = nullptr;
};
