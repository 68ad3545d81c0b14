#pragma once
// Corvid input streams.
#include <cstdio>
#include <mutex>
#include <string>

struct jpeg_decompress_struct;

class Corvid_abstract_datastream {
 public:
  Corvid_abstract_datastream() = default;
  virtual ~Corvid_abstract_datastream() {}
  virtual int valid() = 0;
  virtual int read(void* dest, size_t size, size_t nmemb) = 0;
  virtual int seek(long long offset, int whence) = 0;
  virtual long long tell() = 0;
  virtual long long size() = 0;
  virtual int get_char() = 0;
  virtual char* gets(char* buf, int capacity) = 0;
  virtual int scanf_one(const char* fmt, void* dest) = 0;
  virtual int eof() = 0;
  virtual int jpeg_src(void* jpegdata);  // a j_decompress_ptr
  virtual void buffering_off() {}
  virtual void buffering_on() {}
  virtual int is_buffered() { return 0; }
  // Exclusive use of the stream for a seek and a read, so that decoders
  // running on several threads can share it.
  virtual int lock() {
    access_.lock();
    return 1;
  }
  virtual void unlock() { access_.unlock(); }
  virtual const char* fname() { return nullptr; }
  // The stream's bytes from `offset` to its end when they sit in memory, so
  // bit readers can take them in place; null (the default) when the stream
  // has to read them. The stream's position is not moved.
  virtual const unsigned char* bytes_in_place(long long offset, long long* available) {
    (void)offset;
    *available = 0;
    return nullptr;
  }
  // Copies up to `bytes` from `offset` into `dest` without moving the
  // stream's position, and may run on several threads at once: the count
  // copied, fewer at the end of the stream. -1 (the default) when the
  // stream can only read at its position.
  virtual long long read_positioned(long long offset, unsigned char* dest, size_t bytes) {
    (void)offset;
    (void)dest;
    (void)bytes;
    return -1;
  }

  Corvid_abstract_datastream(const Corvid_abstract_datastream&) = delete;
  Corvid_abstract_datastream& operator=(const Corvid_abstract_datastream&) = delete;

 private:
  std::mutex access_;
};

// Stream over a block of memory the caller owns.
class Corvid_buffer_datastream : public Corvid_abstract_datastream {
 public:
  Corvid_buffer_datastream(const void* buffer, size_t bsize);
  ~Corvid_buffer_datastream() override;
  int valid() override;
  int read(void* dest, size_t size, size_t nmemb) override;
  int seek(long long offset, int whence) override;
  long long tell() override;
  long long size() override { return (long long)streamsize; }
  int get_char() override {
    if (streampos >= streamsize) return -1;
    return buf[streampos++];
  }
  char* gets(char* s, int sz) override;
  int scanf_one(const char* fmt, void* val) override;
  int eof() override;
  int jpeg_src(void* jpegdata) override;
  const unsigned char* bytes_in_place(long long offset, long long* available) override {
    if (offset < 0 || (unsigned long long)offset > streamsize) {
      *available = 0;
      return nullptr;
    }
    *available = (long long)(streamsize - (unsigned long long)offset);
    return buf + offset;
  }

 protected:
  const unsigned char* buf;
  unsigned long long streampos;
  unsigned long long streamsize;
};

// Stream over a file opened by path, 64-bit offsets. Parsers jump through
// directories and maker notes with many seeks and small reads: the stream
// reads at an offset without seeking, keeps one block of the file, which
// grows while the reads run on and shrinks again at a jump, and reads large
// runs straight into the caller's memory.
class Corvid_bigfile_datastream : public Corvid_abstract_datastream {
 public:
  explicit Corvid_bigfile_datastream(const char* fname);
  ~Corvid_bigfile_datastream() override;
  int valid() override;
  int read(void* dest, size_t size, size_t nmemb) override;
  int seek(long long offset, int whence) override;
  long long tell() override;
  long long size() override { return _fsize; }
  int get_char() override {
    const unsigned long long at = (unsigned long long)(pos - block_start);
    if (at < block_length) {
      pos++;
      return block[at];
    }
    return next_block_char();
  }
  char* gets(char* s, int sz) override;
  int scanf_one(const char* fmt, void* val) override;
  int eof() override;
  const char* fname() override;
  long long read_positioned(long long offset, unsigned char* dest, size_t bytes) override;

 protected:
  int fd;
  std::string filename;
  long long _fsize;

 private:
  // Makes the block hold the position; false at the end of the file.
  bool load_block();
  int next_block_char();
  // Reads up to `bytes` at the position into `dest`; the count read.
  size_t read_at(unsigned char* dest, size_t bytes);

  long long pos = 0;
  bool at_end = false;
  unsigned char* block = nullptr;
  size_t block_capacity = 0;
  long long block_start = 0;
  size_t block_length = 0;
};
