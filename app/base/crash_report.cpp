#include "app/base/crash_report.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kMaxFrames = 64;
// Written once outside the handler; the handler only reads it.
char logFilePath[4096];
std::atomic<bool> reporting{false};
// The program's own image: its file and where it is loaded. The frames are
// otherwise named after the path the program was started by, which is the
// launcher's (app/launch), not the file whose code they are in.
char imagePath[4096];
uintptr_t imageBase = 0, imageStart = 0, imageEnd = 0;

int findProgramImage(struct dl_phdr_info* info, size_t, void*) {
  // The program itself comes first, with no name.
  imageBase = uintptr_t(info->dlpi_addr);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uintptr_t start = imageBase + segment.p_vaddr, end = start + segment.p_memsz;
    if (imageStart == 0 || start < imageStart) imageStart = start;
    if (end > imageEnd) imageEnd = end;
  }
  return 1;
}

void writeText(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= size_t(n);
  }
}

// The report line of a signal without the formatting functions, which are
// not safe inside a signal handler.
size_t headLine(int signalNumber, char* out, size_t capacity) {
  const size_t mark = std::strlen(kCrashReportMark);
  if (capacity < mark + 16) return 0;
  std::memcpy(out, kCrashReportMark, mark);
  size_t at = mark;
  char digits[12];
  int count = 0;
  unsigned value = unsigned(signalNumber);
  do {
    digits[count++] = char('0' + value % 10);
    value /= 10;
  } while (value && count < 11);
  while (count) out[at++] = digits[--count];
  out[at++] = '\n';
  return at;
}

// "0x" and the lower-case hexadecimal digits of `value`; the length.
size_t hexText(uintptr_t value, char* out) {
  char digits[2 * sizeof value];
  size_t count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value);
  out[0] = '0';
  out[1] = 'x';
  for (size_t i = 0; i < count; ++i) out[2 + i] = digits[count - 1 - i];
  return 2 + count;
}

// A frame of the program's image, as the C library writes the others:
// "file(+offset)[address]".
void writeImageFrame(int fd, uintptr_t address) {
  char line[96];
  size_t at = 0;
  line[at++] = '(';
  line[at++] = '+';
  at += hexText(address - imageBase, line + at);
  line[at++] = ')';
  line[at++] = '[';
  at += hexText(address, line + at);
  line[at++] = ']';
  line[at++] = '\n';
  writeText(fd, imagePath, std::strlen(imagePath));
  writeText(fd, line, at);
}

void report(int fd, const char* head, size_t headSize, void* const* frames, int count) {
  writeText(fd, head, headSize);
  for (int i = 0; i < count; ++i) {
    const uintptr_t address = uintptr_t(frames[i]);
    if (imagePath[0] && address >= imageStart && address < imageEnd)
      writeImageFrame(fd, address);
    else
      backtrace_symbols_fd(frames + i, 1, fd);
  }
}

void onFatalSignal(int signalNumber) {
  // A second fault while reporting (or on another thread) goes straight on
  // to the default action the handler was installed over.
  if (!reporting.exchange(true)) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    char head[96];
    const size_t headSize = headLine(signalNumber, head, sizeof head);
    report(STDERR_FILENO, head, headSize, frames, count);
    if (logFilePath[0]) {
      const int fd = ::open(logFilePath, O_WRONLY | O_APPEND | O_CLOEXEC);
      if (fd >= 0) {
        report(fd, head, headSize, frames, count);
        ::close(fd);
      }
    }
  }
  // The handler was installed to run once: the signal raised again takes
  // the default action when the handler returns.
  ::raise(signalNumber);
}

}  // namespace

void installCrashReport() {
  // backtrace() loads its unwinder on the first call, which allocates: that
  // happens here rather than inside the handler.
  void* warm[2];
  backtrace(warm, 2);
  const ssize_t length = readlink("/proc/self/exe", imagePath, sizeof imagePath - 1);
  imagePath[length > 0 ? length : 0] = 0;
  dl_iterate_phdr(findProgramImage, nullptr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const int fatal[] = {SIGILL, SIGABRT};
#else
  const int fatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int s : fatal) sigaction(s, &action, nullptr);
}

void setCrashReportLogFile(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  const size_t size = std::min(size_t(encoded.size()), sizeof logFilePath - 1);
  std::memcpy(logFilePath, encoded.constData(), size);
  logFilePath[size] = 0;
}
