// Corvid input streams.
#include "rawlib/core/datastream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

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

// Offers the same read, seek, line and number-scan calls over a memory buffer or a file, and feeds
// either one to libjpeg. The memory stream keeps a position clamped to its data. The file stream
// keeps its own position and reads with pread, so a seek makes no system call; small reads come
// from one block that load_block refills, while large ones can go straight to the caller. For
// libjpeg, the base jpeg_src installs a source manager whose fill callback calls read, whereas the
// memory stream hands over its buffer directly. Either jpeg_src needs a created decompressor and
// must run before the header is read.
constexpr size_t kJpegBufSize = 16384;

struct corvid_jpeg_source_mgr {
  // Has to stay the first member: libjpeg knows only this part, and the callbacks cast its pointer
  // back to the whole struct.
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
    // No data at the very start is a fatal error. Later on, a made-up end-of-image marker lets
    // libjpeg finish with what it has decoded so far.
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
  // Refills until the target lies inside the buffer. With 100 bytes buffered and 20000 to skip,
  // 19900 remain after the first pass and 3516 after a full refill, so the last step moves 3516
  // bytes into the next one. The loop also ends at the end of data, since each fill then supplies
  // two bytes.
  while (num_bytes > (long)src->bytes_in_buffer) {
    num_bytes -= (long)src->bytes_in_buffer;
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += (size_t)num_bytes;
  src->bytes_in_buffer -= (size_t)num_bytes;
}

// Nothing is handed back to the stream, so after decoding its position may lie past the image by
// the bytes still buffered.
void corvid_term_source(j_decompress_ptr) {}

}  // namespace

int Corvid_abstract_datastream::jpeg_src(void* jpegdata) {
  j_decompress_ptr cinfo = (j_decompress_ptr)jpegdata;
  buffering_off();
  corvid_jpeg_source_mgr* src;
  if (cinfo->src == nullptr) {
    // The permanent pool keeps the manager and its buffer until the decompressor is destroyed, so
    // later images reuse them.
    cinfo->src = (struct jpeg_source_mgr*)(*cinfo->mem->alloc_small)(
        (j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(corvid_jpeg_source_mgr));
    src = reinterpret_cast<corvid_jpeg_source_mgr*>(cinfo->src);
    src->buffer = (JOCTET*)(*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT,
                                                      kJpegBufSize * sizeof(JOCTET));
  } else if (cinfo->src->init_source != corvid_init_source) {
    // Another manager's struct may be smaller than ours, so writing our extra fields into it would
    // overrun its memory.
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
  }
  src = reinterpret_cast<corvid_jpeg_source_mgr*>(cinfo->src);
  src->pub.init_source = corvid_init_source;
  src->pub.fill_input_buffer = corvid_fill_input_buffer;
  src->pub.skip_input_data = corvid_skip_input_data;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = corvid_term_source;
  src->instream = this;
  // An empty buffer makes libjpeg call the fill callback before it reads its first byte.
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  return 0;
}

// ---------------------------------------------------------------------------
// Memory stream

Corvid_buffer_datastream::Corvid_buffer_datastream(const void* buffer, size_t bsize)
    : buf(static_cast<const unsigned char*>(buffer)), streampos(0), streamsize(bsize) {}

// The bytes belong to the caller and are not freed here; they have to outlive the stream.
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
  // A partial last item counts as one: with 10 bytes left, asking for 3 items of 4 copies 10 bytes
  // and returns 3. The file stream rounds down instead.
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
        // Adding 1 before negating avoids overflow for the smallest long long. For o = -5 this
        // gives 4 + 1 = 5.
        if ((unsigned long long)(-(o + 1)) + 1 > streampos)
          streampos = 0;
        else
          streampos -= (unsigned long long)(-(o + 1)) + 1;
      } else if (o > 0) {
        // Comparing with the space left avoids an overflowing sum, and relies on the position
        // never exceeding the size.
        if ((unsigned long long)o > streamsize - streampos)
          streampos = streamsize;
        else
          streampos += (unsigned long long)o;
      }
      return 0;
    case SEEK_END:
      // For o = 0 the unsigned sum below wraps round to 0, which leaves the position exactly at
      // the end.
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
  // One byte is kept for the terminator. A newline is copied too, and with sz 1 the result is an
  // empty string and the position stays put.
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
    // Past the blanks the conversion skipped, then past what it took: the
    // next scan starts at the next value.
    while (streampos + 1 < streamsize && isspace(buf[streampos])) streampos++;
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

// True as soon as the position reaches the end, without a read having to fail first.
int Corvid_buffer_datastream::eof() { return streampos >= streamsize; }

int Corvid_buffer_datastream::jpeg_src(void* jpegdata) {
  j_decompress_ptr cinfo = (j_decompress_ptr)jpegdata;
  unsigned long long left = streampos < streamsize ? streamsize - streampos : 0;
  // libjpeg reads the caller's bytes in place, so they must stay alive while it decodes, and
  // streampos does not move.
  jpeg_mem_src(cinfo, (const unsigned char*)buf + streampos, (unsigned long)left);
  return 0;
}

// ---------------------------------------------------------------------------
// File stream

namespace {

// The block read after a jump, and the most it grows to while the reads run
// on from its end.
constexpr size_t kJumpBlock = 16384;
constexpr size_t kRunBlock = 262144;
// Blocks after a jump start on a page, so that a short step back still hits.
constexpr long long kBlockAlign = 4096;

}  // namespace

Corvid_bigfile_datastream::Corvid_bigfile_datastream(const char* fname)
    : fd(-1), filename(fname ? fname : ""), _fsize(0) {
  if (filename.empty()) return;
  fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0) {
    // The size is taken once here; seeks from the end use this value even if the file grows later.
    _fsize = (long long)st.st_size;
  } else if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

Corvid_bigfile_datastream::~Corvid_bigfile_datastream() {
  if (fd >= 0) ::close(fd);
  delete[] block;
}

int Corvid_bigfile_datastream::valid() { return fd >= 0 ? 1 : 0; }

#define CORVID_CHECK_FILE()                                             \
  do {                                                                  \
    if (fd < 0) corvid_fail(CORVID_EXC_END_OF_DATA, -1, "file not open"); \
  } while (0)

bool Corvid_bigfile_datastream::load_block() {
  // The block mirrors the file from block_start for block_length bytes. A position before it turns
  // into a huge unsigned number, so this one test covers both sides.
  if ((unsigned long long)(pos - block_start) < block_length) return true;
  if (pos < 0 || fd < 0) return false;
  // A block that starts where the last one ended doubles; a jump starts small.
  const bool runs_on = block_length > 0 && pos == block_start + (long long)block_length;
  // Full sequential blocks grow 16384, 32768, 65536, 131072, 262144 and then stay at that size.
  const size_t want = runs_on ? std::max(kJumpBlock, std::min(kRunBlock, 2 * block_length)) : kJumpBlock;
  if (want > block_capacity) {
    delete[] block;
    block = nullptr;
    block_capacity = 0;
    block = new unsigned char[want];
    block_capacity = want;
  }
  // A jump to 10000 loads from 8192, so stepping back to 9000 needs no new read.
  block_start = runs_on ? pos : pos - pos % kBlockAlign;
  block_length = 0;
  while (block_length < want) {
    const ssize_t n =
        ::pread(fd, block + block_length, want - block_length, (off_t)(block_start + (long long)block_length));
    // pread may be interrupted or return less than asked, so the loop goes on until the block is
    // full, the file ends or an error occurs.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    block_length += (size_t)n;
  }
  return (unsigned long long)(pos - block_start) < block_length;
}

int Corvid_bigfile_datastream::next_block_char() {
  if (!load_block()) {
    at_end = true;
    return -1;
  }
  // The block holds unsigned bytes, so 0xFF comes back as 255 and cannot be confused with the -1
  // for the end.
  return block[(size_t)(pos++ - block_start)];
}

size_t Corvid_bigfile_datastream::read_at(unsigned char* dest, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const size_t left = bytes - done;
    const unsigned long long in_block = (unsigned long long)(pos - block_start);
    // Big remainders bypass the block and leave it unchanged. Reading 20000 bytes with 500 left in
    // the block copies those 500, then reads 19500 directly into dest.
    if (in_block >= block_length && left >= kJumpBlock) {
      if (pos < 0) break;
      const ssize_t n = ::pread(fd, dest + done, left, (off_t)pos);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += (size_t)n;
      pos += n;
      continue;
    }
    if (!load_block()) break;
    const size_t offset = (size_t)(pos - block_start);
    const size_t n = std::min(block_length - offset, left);
    memcpy(dest + done, block + offset, n);
    done += n;
    pos += (long long)n;
  }
  // Set only when a read comes up short, whether from the end of the file or an error; reading
  // exactly the last byte leaves it alone.
  if (done < bytes) at_end = true;
  return done;
}

// Works from its own offset and leaves the position, the block and the end flag untouched. The
// result is the byte count, which is short at the end of the file or on an error.
long long Corvid_bigfile_datastream::read_positioned(long long offset, unsigned char* dest, size_t bytes) {
  if (fd < 0 || offset < 0) return 0;
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pread(fd, dest + done, bytes - done, (off_t)(offset + (long long)done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (size_t)n;
  }
  return (long long)done;
}

int Corvid_bigfile_datastream::read(void* ptr, size_t size, size_t nmemb) {
  CORVID_CHECK_FILE();
  if (size == 0 || nmemb == 0) return 0;
  if (nmemb > ~(size_t)0 / size) nmemb = ~(size_t)0 / size;
  // Only complete items count: with 10 bytes left and size 4 this returns 2, although the position
  // has moved by all 10.
  return int(read_at(static_cast<unsigned char*>(ptr), size * nmemb) / size);
}

int Corvid_bigfile_datastream::seek(long long o, int whence) {
  CORVID_CHECK_FILE();
  long long base;
  if (whence == SEEK_SET)
    base = 0;
  else if (whence == SEEK_CUR)
    base = pos;
  else if (whence == SEEK_END)
    base = _fsize;
  else
    return -1;
  // As a file seek: no position before the start, none past the largest offset.
  if (o < 0 ? base + o < 0 : base > LLONG_MAX - o) return -1;
  // Positions past the end are accepted, and the next read then comes up short. The block is kept,
  // so returning to a place inside it costs no file access.
  pos = base + o;
  at_end = false;
  return 0;
}

long long Corvid_bigfile_datastream::tell() {
  CORVID_CHECK_FILE();
  return pos;
}

char* Corvid_bigfile_datastream::gets(char* str, int sz) {
  CORVID_CHECK_FILE();
  if (sz <= 0) return nullptr;
  int n = 0;
  while (n < sz - 1) {
    const int c = get_char();
    if (c < 0) break;
    str[n++] = (char)c;
    if (c == '\n') break;
  }
  // A last line without a newline is still returned; null means that not one character could be
  // read.
  if (n == 0 && sz > 1) return nullptr;
  str[n] = 0;
  return str;
}

int Corvid_bigfile_datastream::scanf_one(const char* fmt, void* val) {
  CORVID_CHECK_FILE();
  // A terminated copy of a bounded window: the numbers the parsers scan are
  // short. The position then moves past what the format took, as a file
  // scan leaves it.
  char window[257];
  const long long at = pos;
  const size_t n = read_at(reinterpret_cast<unsigned char*>(window), 256);
  window[n] = 0;
  pos = at;
  // read_at sets the flag whenever fewer than 256 bytes remain, so it is reset here to mean that
  // nothing was left at all.
  at_end = n == 0;
  if (n == 0) return -1;
  // %n records how many characters were used, leading blanks included, and does not add to the
  // result of sscanf. Scanning " 42,7" with "%d" gives 3, so the position stops at the comma.
  const std::string counted = std::string(fmt) + "%n";
  int taken = 0;
  const int scanned = sscanf(window, counted.c_str(), val, &taken);
  // A failed conversion leaves the position where it was.
  if (scanned > 0) pos = at + taken;
  return scanned;
}

int Corvid_bigfile_datastream::eof() {
  CORVID_CHECK_FILE();
  return at_end ? 1 : 0;
}

const char* Corvid_bigfile_datastream::fname() {
  return filename.empty() ? nullptr : filename.c_str();
}
