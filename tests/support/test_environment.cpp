/*
 * The first isolateUserFolders call makes a temporary tree, points the XDG variables at it and
 * registers its removal; the path kept in root() turns later calls into no-ops.
 */
#include "tests/support/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kmo::test {
namespace {

std::string& root() {
  static std::string r;
  return r;
}

void removeRoot() {
  std::error_code ec;
  // The error code keeps a failed deletion from throwing out of the exit handler.
  if (!root().empty()) std::filesystem::remove_all(root(), ec);
}

}  // namespace

void isolateUserFolders() {
  if (!root().empty()) return;
  std::string tmpl = (std::filesystem::temp_directory_path() / "kmo-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  root() = tmpl;
  for (const char* sub : {"config", "data", "cache"}) std::filesystem::create_directories(tmpl + "/" + sub);
  ::setenv("XDG_CONFIG_HOME", (tmpl + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (tmpl + "/data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (tmpl + "/cache").c_str(), 1);
  // Registered after root() built its string, so removeRoot runs before that string is destroyed.
  std::atexit(removeRoot);
}

const std::string& isolatedRoot() { return root(); }

}  // namespace kmo::test
