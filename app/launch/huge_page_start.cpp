#include "app/launch/huge_page_start.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#if defined(__linux__)
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugePages = "glibc.malloc.hugetlb";
// Holds the tunables the program was started with: "unset", or "set:"
// followed by their text.
constexpr const char* kMark = "KMO_STARTED_TUNABLES";
constexpr const char* kUnset = "unset";
constexpr const char* kSetPrefix = "set:";

// The allocator reads the tunable from this version on; sanitised builds
// replace the allocator altogether.
#if defined(__linux__) && defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
#define KMO_ALLOCATOR_TUNABLE 1
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef KMO_ALLOCATOR_TUNABLE
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#undef KMO_ALLOCATOR_TUNABLE
#endif
#endif

// A copy of an environment variable's value: setting a variable may free
// the text its old value was in.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The allocator's tunables as they were (null: unset), and no mark.
void putTunablesBack(const char* tunables) {
  if (tunables)
    setenv(kTunables, tunables, 1);
  else
    unsetenv(kTunables);
  unsetenv(kMark);
}

}  // namespace

bool kmo_allocatorReadsHugePageTunable() {
#if defined(KMO_ALLOCATOR_TUNABLE)
  return true;
#else
  return false;
#endif
}

namespace {

// The system's setting of transparent huge pages, read only where the
// allocator can act on it and no mark says the decision was made.
std::string systemMode(const char* mark) {
  std::string mode;
#if defined(KMO_ALLOCATOR_TUNABLE)
  if (!mark) {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    mode.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
#else
  (void)mark;
#endif
  return mode;
}

// Leaves the mark with the tunables as they are, then adds the huge-page
// tunable; false when either could not be set.
bool markAndAskForHugePages(const char* tunables) {
  const std::string before = tunables ? std::string(kSetPrefix) + tunables : std::string(kUnset);
  return setenv(kMark, before.c_str(), 1) == 0 &&
         setenv(kTunables, kmo_tunablesWithHugePages(tunables).c_str(), 1) == 0;
}

}  // namespace

huge_page_start_t kmo_hugePageStart(const char* thpMode, const char* tunables, const char* mark) {
  if (mark) return huge_page_start_t::Restored;
  // "[always]" backs large blocks already, "[never]" backs none.
  if (!thpMode || !std::strstr(thpMode, "[madvise]")) return huge_page_start_t::Run;
  // The user's own setting of the tunable stands.
  if (tunables && std::strstr(tunables, kHugePages)) return huge_page_start_t::Run;
  return huge_page_start_t::Restart;
}

std::string kmo_tunablesWithHugePages(const char* tunables) {
  std::string text = tunables ? tunables : "";
  if (!text.empty()) text += ':';
  return text + kHugePages + "=1";
}

void kmo_startWithHugePages(char* argv[]) {
  const std::optional<std::string> given = variable(kTunables), marked = variable(kMark);
  const char* tunables = given ? given->c_str() : nullptr;
  const char* mark = marked ? marked->c_str() : nullptr;
  switch (kmo_hugePageStart(systemMode(mark).c_str(), tunables, mark)) {
    case huge_page_start_t::Run:
      return;
    case huge_page_start_t::Restored: {
      const size_t prefix = std::strlen(kSetPrefix);
      putTunablesBack(std::strncmp(mark, kSetPrefix, prefix) == 0 ? mark + prefix : nullptr);
      return;
    }
    case huge_page_start_t::Restart: {
#if defined(KMO_ALLOCATOR_TUNABLE)
      // The image's own path, not the link to it.
      char path[4096];
      const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
      if (length > 0 && markAndAskForHugePages(tunables)) {
        path[length] = '\0';
        execv(path, argv);
      }
      // Not restarted: this image starts with the environment it was given.
      putTunablesBack(tunables);
#else
      (void)argv;
#endif
      return;
    }
  }
}

std::string kmo_programImagePath(const std::string& launcherPath) {
  const size_t slash = launcherPath.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : launcherPath.substr(0, slash + 1);
  return folder + "kelmora-program";
}

void kmo_launchProgramImage(const char* image, char* argv[]) {
  const std::optional<std::string> given = variable(kTunables), marked = variable(kMark);
  const char* tunables = given ? given->c_str() : nullptr;
  const char* mark = marked ? marked->c_str() : nullptr;
  if (kmo_hugePageStart(systemMode(mark).c_str(), tunables, mark) == huge_page_start_t::Restart &&
      !markAndAskForHugePages(tunables))
    putTunablesBack(tunables);
  execv(image, argv);
}

void kmo_nameProgramProcess() {
#if defined(__linux__)
  prctl(PR_SET_NAME, "kelmora", 0, 0, 0);
#endif
}
