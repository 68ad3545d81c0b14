/*
 * The paths all derive from samplesDirWanted, which reads the environment anew on each call; only
 * samplesDir and sharedDataDir check that the folder exists.
 */
#include "tests/support/samples.h"

#include <cstdlib>
#include <sys/stat.h>

namespace kmo::test {

std::string samplesDirWanted() {
  // An empty variable counts as unset and falls through to the next choice.
  if (const char* env = std::getenv("KMO_SAMPLES"); env && *env) return env;
  if (const char* def = std::getenv("KMO_DEFAULT_SAMPLES"); def && *def) return def;
  return "../shared/samples";
}

namespace {

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string samplesDir() {
  const std::string dir = samplesDirWanted();
  return isFolder(dir) ? dir : std::string();
}

std::string sharedDataDir() {
  // The path is resolved through the samples folder, so a missing samples folder makes this one
  // count as missing too.
  const std::string dir = samplesDirWanted() + "/../data";
  return isFolder(dir) ? dir : std::string();
}

bool samplesRequired() {
  const char* env = std::getenv("KMO_REQUIRE_SAMPLES");
  return env && std::string(env) == "1";
}

std::string samplePath(const std::string& relative) {
  return samplesDirWanted() + "/" + relative;
}

}  // namespace kmo::test
