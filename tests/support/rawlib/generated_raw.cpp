/*
 * Produces raw test files by running Python scripts through the shell, keeps them in one folder,
 * and reads the .npy arrays stored beside them. The paths of the scripts and the source photo all
 * start from the samples folder. A file already present is returned without running a script, so
 * the cost is paid once per folder. Failures come back as an empty string, an empty list or an
 * array with ok unset. Nothing here locks the folder, so programs that share one must take turns
 * themselves.
 */
#include "tests/support/rawlib/generated_raw.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace kmo::test {

std::string samplesDirWanted();  // tests/support/samples.cpp

namespace {

const char* kPython = "/usr/bin/python3";

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string toolsDir() { return samplesDirWanted() + "/../tools"; }

// True only for exit status 0. The command goes to the shell as it stands, so one options string
// can carry several arguments.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

std::string generatedDir() {
  // A program may share another's folder (and the lock that guards it).
  if (const char* shared = std::getenv("KMO_GENERATED_RAW_DIR"); shared && *shared) {
    ::mkdir(shared, 0755);
    return shared;
  }
  char exe[4096] = {};
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  // If the link can't be read, "./x" is cut at its slash to ".", which gives "./generated_raw".
  std::string dir = n > 0 ? std::string(exe, (size_t)n) : std::string("./x");
  dir = dir.substr(0, dir.rfind('/')) + "/generated_raw";
  ::mkdir(dir.c_str(), 0755);
  return dir;
}

bool generatorsAvailable() {
  // The static keeps the first answer for the whole process, so Python is started for this check
  // at most once.
  static const bool ok = exists(toolsDir() + "/make_dng.py") &&
                         run(std::string(kPython) + " -c 'import numpy, PIL'");
  return ok;
}

std::string makeDng(const std::string& name, const std::string& options) {
  const std::string out = generatedDir() + "/" + name + ".dng";
  // Only the name decides reuse: other options under the same name would return the earlier file,
  // so each set of options needs its own name. Both files must exist, as the frame is needed to
  // check the raw data.
  if (exists(out) && exists(generatedDir() + "/" + name + ".npy")) return out;
  const std::string photo = samplesDirWanted() + "/jpeg/HMD_Nokia_8.3_5G.jpg";
  if (!run(std::string(kPython) + " " + toolsDir() + "/make_dng.py " + photo + " " + out + " " + options))
    return {};
  return out;
}

std::vector<std::string> makeDngCorpus() {
  const std::string dir = generatedDir() + "/dng_corpus";
  // The mark is written only after a whole run, so a cut run starts again.
  const std::string mark = dir + "/.complete";
  if (!exists(mark)) {
    ::mkdir(dir.c_str(), 0755);
    const std::string photo = samplesDirWanted() + "/jpeg/HMD_Nokia_8.3_5G.jpg";
    if (!run(std::string(kPython) + " " + toolsDir() + "/make_dng.py --corpus " + dir + " " + photo))
      return {};
    std::ofstream(mark) << "done\n";
  }
  std::vector<std::string> files;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dng") == 0) files.push_back(dir + "/" + name);
    }
    ::closedir(d);
  }
  // readdir gives no fixed order; sorting makes the list the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string completeRaw(const std::string& recipe, const std::string& extension) {
  // The extension only forms the path looked for and returned; the script is given just the recipe
  // and the folder.
  const std::string out = generatedDir() + "/" + recipe + "." + extension;
  if (exists(out) && exists(generatedDir() + "/" + recipe + ".npy")) return out;
  if (!run(std::string(kPython) + " " + toolsDir() + "/complete_raw.py " + recipe + " --out " +
           generatedDir()))
    return {};
  return out;
}

std::vector<std::string> completeRawRecipes() {
  std::vector<std::string> names;
  const std::string command = std::string(kPython) + " " + toolsDir() + "/complete_raw.py --list 2>/dev/null";
  FILE* list = ::popen(command.c_str(), "r");
  if (!list) return names;
  std::string text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, list)) > 0;) text.append(chunk, n);
  ::pclose(list);
  // One recipe a line, its name first; indented lines continue a description.
  for (size_t at = 0; at < text.size();) {
    // min turns npos into the text's end, so a last line without a newline still counts.
    const size_t eol = std::min(text.find('\n', at), text.size());
    const size_t end = std::min(text.find_first_of(" \t", at), eol);
    // An indented or blank line has end == at and is skipped; "abc  some text" yields "abc".
    if (end > at) names.push_back(text.substr(at, end - at));
    at = eol + 1;
  }
  return names;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every early return leaves ok false, though shape may already be filled, so callers must test ok
// first.
NpyArray readNpy(const std::string& path) {
  NpyArray a;
  const std::vector<uint8_t> bytes = readFile(path);
  if (bytes.size() < 10 || std::memcmp(bytes.data(), "\x93NUMPY", 6) != 0) return a;
  const int major = bytes[6];
  const size_t header_len = major == 1 ? (size_t)(bytes[8] | bytes[9] << 8)
                                       : (size_t)(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | bytes[11] << 24);
  // Version 1 has a 2-byte length and later ones 4 bytes: a version 1 header of 118 bytes puts the
  // data at 10 + 118 = 128.
  const size_t start = (major == 1 ? 10 : 12) + header_len;
  const std::string header(bytes.begin() + (major == 1 ? 10 : 12), bytes.begin() + start);
  const bool f4 = header.find("'<f4'") != std::string::npos;
  const bool u2 = header.find("'<u2'") != std::string::npos;
  if ((!f4 && !u2) || header.find("'fortran_order': False") == std::string::npos) return a;
  // "(4, 6)" gives 4 and 6 with count 24, "(5,)" stops after 5, and "()" skips the loop, leaving
  // count 1 for a single value.
  const size_t open = header.find('(', header.find("'shape'")), close = header.find(')', open);
  size_t count = 1;
  for (size_t at = open + 1; at < close;) {
    const size_t v = std::strtoul(header.c_str() + at, nullptr, 10);
    a.shape.push_back(v);
    count *= v;
    at = header.find(',', at);
    if (at == std::string::npos || at > close) break;
    at++;
    while (at < close && header[at] == ' ') at++;
    if (at >= close) break;
  }
  const size_t unit = f4 ? 4 : 2;
  // Short data are refused before values are allocated; extra bytes at the end are ignored.
  if (bytes.size() < start + count * unit) return a;
  a.floating = f4;
  a.values.resize(count);
  for (size_t i = 0; i < count; i++) {
    const uint8_t* p = bytes.data() + start + i * unit;
    if (f4) {
      float f;
      std::memcpy(&f, p, 4);
      a.values[i] = f;
    } else {
      a.values[i] = p[0] | p[1] << 8;
    }
  }
  a.ok = true;
  return a;
}

}  // namespace kmo::test
