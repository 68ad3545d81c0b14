// Opening a file for the library through the windowed stream, with the
// lookup of a raw file stored inside an EIP package.
#include <fcntl.h>
#include <unistd.h>

#include <QDebug>
#include <QFile>
#include <cstring>
#include <memory>
#include <new>

#include "decode/corvid_data_wrapper.h"
#include "decode/corvid_limited_file_datastream.h"
#include "decode/eip_lookup.h"

namespace {

constexpr int kSniffBytes = 5;
// A zip local-file header whose version-needed-to-extract is 2.0.
constexpr unsigned char kEipSignature[kSniffBytes] = {0x50, 0x4B, 0x03, 0x04, 20};

// Result of looking into the file: a window for the raw member, the whole
// file, or a refusal with the code to return.
struct PackageCheck {
  int code = 0;
  bool window = false;
  int64_t offset = 0, length = 0;
};

PackageCheck checkPackage(const QByteArray& path) {
  PackageCheck check;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    check.code = CORVID_IO_ERROR;
    return check;
  }
  const int32_t found = lookup_eip_file(fd, &check.offset, &check.length);
  ::close(fd);
  if (found < 0) check.code = CORVID_FILE_UNSUPPORTED;
  check.window = found == 1;
  return check;
}

}  // namespace

std::unique_ptr<Corvid_limited_file_datastream> CorvidData_wrapper::createStream(
    const QByteArray& path, int* code) {
  try {
    std::unique_ptr<Corvid_limited_file_datastream> stream(
        new Corvid_limited_file_datastream(path.constData()));
    *code = stream->valid() ? 0 : CORVID_IO_ERROR;
    return stream;
  } catch (const std::bad_alloc&) {
    qDebug() << "BadAlloc: could not create Corvid datastream";
    recycle();
    *code = CORVID_UNSUFFICIENT_MEMORY;
    return nullptr;
  }
}

// The library takes the stream over when it opens; otherwise it goes here.
int CorvidData_wrapper::openStream(std::unique_ptr<Corvid_limited_file_datastream> stream) {
  stream->seek(0, SEEK_SET);
  return corvid_openfile_tail(stream.release());
}

int CorvidData_wrapper::open_mqfile(const QString& path) { return open_qfile(path); }

int CorvidData_wrapper::open_qfile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  int code = 0;
  std::unique_ptr<Corvid_limited_file_datastream> stream = createStream(name, &code);
  if (code) return code;
  try {
    unsigned char head[kSniffBytes];
    if (stream->read(head, 1, kSniffBytes) < kSniffBytes) return CORVID_IO_ERROR;
    if (memcmp(head, kEipSignature, kSniffBytes) == 0) {
      const PackageCheck check = checkPackage(name);
      if (check.code) return check.code;
      if (check.window) stream->setWindow(check.offset, check.length);
    }
    return openStream(std::move(stream));
  } catch (...) {
    return CORVID_IO_ERROR;
  }
}

int CorvidData_wrapper::open_ldatastream(const QString& path, qint64 offset, qint64 length) {
  int code = 0;
  std::unique_ptr<Corvid_limited_file_datastream> stream = createStream(QFile::encodeName(path), &code);
  if (code) return code;
  try {
    stream->setWindow(offset, length);
    return openStream(std::move(stream));
  } catch (...) {
    return CORVID_IO_ERROR;
  }
}
