// Corvid input streams.
#include "rawlib/core/datastream.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

#include "rawlib/core/corvid_const.h"
#include "rawlib/core/errors.h"

// ---------------------------------------------------------------------------
// libjpeg source over a stream

namespace {

constexpr size_t kJpegBufSize = 16384;

struct corvid_jpeg_source_mgr {
  struct jpeg_source_mgr pub;
  Corvid_abstract_datastream* instream;
  JOCTET* buffer;
  boolean start_of_file;
};

void corvid_init_source(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<corvid_jpeg_source_mgr*>(cinfo->src);
  src->start_of_file = TRUE;
}

boolean corvid_fill_input_buffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<corvid_jpeg_source_mgr*>(cinfo->src);
  size_t nbytes = (size_t)src->instream->read((void*)src->buffer, 1, kJpegBufSize);
  if (nbytes <= 0) {
    if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = (JOCTET)0xFF;
    src->buffer[1] = (JOCTET)JPEG_EOI;
    nbytes = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = nbytes;
  src->start_of_file = FALSE;
  return TRUE;
}

void corvid_skip_input_data(j_decompress_ptr cinfo, long num_bytes) {
  struct jpeg_source_mgr* src = cinfo->src;
  if (num_bytes <= 0) return;
  while (num_bytes > (long)src->bytes_in_buffer) {
    num_bytes -= (long)src->bytes_in_buffer;
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += (size_t)num_bytes;
  src->bytes_in_buffer -= (size_t)num_bytes;
}

void corvid_term_source(j_decompress_ptr) {}

}  // namespace

int Corvid_abstract_datastream::jpeg_src(void* jpegdata) {
  j_decompress_ptr cinfo = (j_decompress_ptr)jpegdata;
  buffering_off();
  corvid_jpeg_source_mgr* src;
  if (cinfo->src == nullptr) {
    cinfo->src = (struct jpeg_source_mgr*)(*cinfo->mem->alloc_small)(
        (j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(corvid_jpeg_source_mgr));
    src = reinterpret_cast<corvid_jpeg_source_mgr*>(cinfo->src);
    src->buffer = (JOCTET*)(*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT,
                                                      kJpegBufSize * sizeof(JOCTET));
  } else if (cinfo->src->init_source != corvid_init_source) {
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
  }
  src = reinterpret_cast<corvid_jpeg_source_mgr*>(cinfo->src);
  src->pub.init_source = corvid_init_source;
  src->pub.fill_input_buffer = corvid_fill_input_buffer;
  src->pub.skip_input_data = corvid_skip_input_data;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = corvid_term_source;
  src->instream = this;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  return 0;
}

// ---------------------------------------------------------------------------
// Memory stream

Corvid_buffer_datastream::Corvid_buffer_datastream(const void* buffer, size_t bsize)
    : buf(static_cast<const unsigned char*>(buffer)), streampos(0), streamsize(bsize) {}

Corvid_buffer_datastream::~Corvid_buffer_datastream() {}

int Corvid_buffer_datastream::valid() { return buf ? 1 : 0; }

int Corvid_buffer_datastream::read(void* ptr, size_t sz, size_t nmemb) {
  if (streampos >= streamsize) return 0;
  unsigned long long left = streamsize - streampos;
  unsigned long long want;
  // Item size x count, saturating instead of wrapping.
  if (sz != 0 && nmemb > (~0ULL) / sz)
    want = ~0ULL;
  else
    want = (unsigned long long)sz * nmemb;
  unsigned long long to_read = want < left ? want : left;
  if (to_read < 1) return 0;
  memmove(ptr, buf + streampos, (size_t)to_read);
  streampos += to_read;
  size_t unit = sz ? sz : 1;
  return int((to_read + unit - 1) / unit);
}

int Corvid_buffer_datastream::seek(long long o, int whence) {
  switch (whence) {
    case SEEK_SET:
      if (o < 0)
        streampos = 0;
      else if ((unsigned long long)o > streamsize)
        streampos = streamsize;
      else
        streampos = (unsigned long long)o;
      return 0;
    case SEEK_CUR:
      if (o < 0) {
        if ((unsigned long long)(-(o + 1)) + 1 > streampos)
          streampos = 0;
        else
          streampos -= (unsigned long long)(-(o + 1)) + 1;
      } else if (o > 0) {
        if ((unsigned long long)o > streamsize - streampos)
          streampos = streamsize;
        else
          streampos += (unsigned long long)o;
      }
      return 0;
    case SEEK_END:
      if (o > 0)
        streampos = streamsize;
      else if ((unsigned long long)(-(o + 1)) + 1 > streamsize)
        streampos = 0;
      else
        streampos = streamsize - ((unsigned long long)(-(o + 1)) + 1);
      return 0;
    default:
      return 0;
  }
}

long long Corvid_buffer_datastream::tell() { return (long long)streampos; }

char* Corvid_buffer_datastream::gets(char* s, int sz) {
  if (sz <= 0 || streampos >= streamsize) return nullptr;
  unsigned long long left = streamsize - streampos;
  unsigned long long limit = (unsigned long long)(sz - 1);
  unsigned long long n = 0;
  while (n < limit && n < left) {
    unsigned char c = buf[streampos + n];
    s[n++] = (char)c;
    if (c == '\n') break;
  }
  s[n] = 0;
  streampos += n;
  return s;
}

int Corvid_buffer_datastream::scanf_one(const char* fmt, void* val) {
  if (streampos >= streamsize) return 0;
  // A terminated copy of a bounded window: the numbers the parsers scan are
  // short, so 256 bytes is plenty and the scan never reads past the data.
  char tmp[257];
  unsigned long long left = streamsize - streampos;
  size_t n = left < 256 ? (size_t)left : 256;
  memcpy(tmp, buf + streampos, n);
  tmp[n] = 0;
  int scanf_res = sscanf(tmp, fmt, val);
  if (scanf_res > 0) {
    int xcnt = 0;
    while (streampos + 1 < streamsize) {
      unsigned char c = buf[streampos];
      if (c == 0 || c == ' ' || c == '\t' || c == '\n' || xcnt > 24) break;
      streampos++;
      xcnt++;
    }
  }
  return scanf_res;
}

int Corvid_buffer_datastream::eof() { return streampos >= streamsize; }

int Corvid_buffer_datastream::jpeg_src(void* jpegdata) {
  j_decompress_ptr cinfo = (j_decompress_ptr)jpegdata;
  unsigned long long left = streampos < streamsize ? streamsize - streampos : 0;
  jpeg_mem_src(cinfo, (const unsigned char*)buf + streampos, (unsigned long)left);
  return 0;
}

// ---------------------------------------------------------------------------
// File stream

Corvid_bigfile_datastream::Corvid_bigfile_datastream(const char* fname)
    : f(nullptr), filename(fname ? fname : ""), _fsize(0) {
  if (!filename.empty()) {
    struct stat st;
    if (!stat(filename.c_str(), &st)) _fsize = (long long)st.st_size;
    f = fopen(filename.c_str(), "rb");
    // Decoders read byte by byte: a large buffer keeps get_char cheap.
    if (f) setvbuf(f, nullptr, _IOFBF, 1 << 16);
  }
}

Corvid_bigfile_datastream::~Corvid_bigfile_datastream() {
  if (f) fclose(f);
}

int Corvid_bigfile_datastream::valid() { return f ? 1 : 0; }

#define CORVID_CHECK_FILE()                                           \
  do {                                                                \
    if (!f) corvid_fail(CORVID_EXC_END_OF_DATA, -1, "file not open"); \
  } while (0)

int Corvid_bigfile_datastream::read(void* ptr, size_t size, size_t nmemb) {
  CORVID_CHECK_FILE();
  return int(fread(ptr, size, nmemb, f));
}

int Corvid_bigfile_datastream::seek(long long o, int whence) {
  CORVID_CHECK_FILE();
  return fseeko(f, (off_t)o, whence) == 0 ? 0 : -1;
}

long long Corvid_bigfile_datastream::tell() {
  CORVID_CHECK_FILE();
  return (long long)ftello(f);
}

char* Corvid_bigfile_datastream::gets(char* str, int sz) {
  CORVID_CHECK_FILE();
  if (sz <= 0) return nullptr;
  return fgets(str, sz, f);
}

int Corvid_bigfile_datastream::scanf_one(const char* fmt, void* val) {
  CORVID_CHECK_FILE();
  return fscanf(f, fmt, val);
}

int Corvid_bigfile_datastream::eof() {
  CORVID_CHECK_FILE();
  return feof(f);
}

const char* Corvid_bigfile_datastream::fname() {
  return filename.empty() ? nullptr : filename.c_str();
}
