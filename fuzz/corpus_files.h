#pragma once
// Files of the seed-corpus writers: the corpus folder (with its parents)
// and one seed file.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kmo::fuzz {

inline void make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++)
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// The corpus folder named by a writer's one argument, made with its
// parents; empty, after a usage line, when the arguments are wrong.
inline std::string corpus_folder(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return {};
  }
  make_dirs(argv[1]);
  return argv[1];
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The samples folder of real camera and image files (KMO_SAMPLES, else the
// one the build configured); empty when neither is set.
inline std::string samples_folder() {
  if (const char* env = std::getenv("KMO_SAMPLES"); env && *env) return env;
  if (const char* def = std::getenv("KMO_DEFAULT_SAMPLES"); def && *def) return def;
  return {};
}

// The files below a folder, walked recursively, of at most `limit` bytes.
inline void files_below(const std::string& root, size_t limit, std::vector<std::string>& out) {
  DIR* d = ::opendir(root.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = root + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      files_below(path, limit, out);
    else if (size_t(st.st_size) <= limit)
      out.push_back(path);
  }
  ::closedir(d);
}

}  // namespace kmo::fuzz
