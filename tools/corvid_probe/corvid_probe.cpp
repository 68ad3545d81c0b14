// corvid_probe: opens one file with the raw library and prints the return
// code with its text and the data-block fields as dotted paths.
//
//   corvid_probe [options] FILE
//   corvid_probe --strerror CODE | --version | --custom LINE... | --simplify MAKE MODEL
//
// Options: --json, --ident, --unpack, --p1-correct, --dump-raw OUT, --thumb OUT,
// --thumb-index N, --max-mem MB, --shot N, --option HEX, --custom LINE,
// --ifds (parses the file's TIFF directories directly, whatever the
// identification makes of it, and prints them with the fields they fill),
// --dng-host (DNGs go through the library's own DNG host).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/dng_host_tiles.h"
#include "rawlib/corvid.h"
#include "tools/corvid_probe/probe_fields.h"
#include "tools/corvid_probe/probe_output.h"

namespace {

using corvid_probe::FieldList;
using corvid_probe::jsonString;

// For the numeric options -1 means "not given", which is why parseArgs rejects negative values for
// them. The strerror code may be negative, so it has a flag of its own.
struct Args {
  std::string file;
  bool json = false, ident = false, unpack = false, ifds = false, version = false;
  std::string dump_raw, thumb;
  bool dng_host = false;  // decode DNGs through the library's own DNG host
  bool p1_correct = false;  // Phase One black subtraction and corrections after unpacking
  int thumb_index = -1;
  long long max_mem = -1, shot = -1;
  long long option = -1;
  std::vector<std::string> custom;
  bool has_strerror = false;
  long long strerror_code = 0;
  bool simplify = false;
  std::string simplify_make, simplify_model;
};

void usage() {
  fprintf(stderr,
          "usage: corvid_probe [--json] [--ident] [--unpack] [--p1-correct] [--dump-raw OUT] [--thumb OUT]\n"
          "                    [--thumb-index N] [--max-mem MB] [--shot N] [--option HEX]\n"
          "                    [--custom LINE]... [--ifds] [--dng-host] FILE\n"
          "       corvid_probe --strerror CODE | --version | --custom LINE... |\n"
          "                    --simplify MAKE MODEL\n");
}

// Accepts the text only if all of it is a number in range: "12x" fails because parsing stops at
// the x, and an empty string fails because the end pointer never leaves the start. On failure the
// output is not touched. With base 16 both "1F" and "0x1F" give 31.
bool parseNumber(const char* text, long long* out, int base = 10) {
  char* end = nullptr;
  errno = 0;
  long long v = strtoll(text, &end, base);
  if (errno || !end || *end || end == text) return false;
  *out = v;
  return true;
}

bool parseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // Takes the next argument and advances the loop's own index, captured by reference, so the
    // loop does not see the value again as an option. The value is taken even if it begins with a
    // dash.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        fprintf(stderr, "corvid_probe: %s needs %s\n", arg.c_str(), what);
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (arg == "--json") a.json = true;
    else if (arg == "--ident") a.ident = true;
    else if (arg == "--unpack") a.unpack = true;
    else if (arg == "--ifds") a.ifds = true;
    else if (arg == "--dng-host") a.dng_host = true;
    else if (arg == "--p1-correct") a.p1_correct = a.unpack = true;
    else if (arg == "--version") a.version = true;
    else if (arg == "--dump-raw") {
      if (!(v = value("a file name"))) return false;
      a.dump_raw = v;
      // Writing the raw data needs it unpacked first, so this option switches unpacking on, as
      // --p1-correct does.
      a.unpack = true;
    } else if (arg == "--thumb") {
      if (!(v = value("a file name"))) return false;
      a.thumb = v;
    } else if (arg == "--thumb-index") {
      long long n;
      if (!(v = value("a number")) || !parseNumber(v, &n) || n < 0 || n > 255) return false;
      a.thumb_index = (int)n;
    } else if (arg == "--max-mem") {
      // The upper bound is the largest 32-bit unsigned value, because main casts this option, like
      // the shot and the option word, to unsigned.
      if (!(v = value("megabytes")) || !parseNumber(v, &a.max_mem) || a.max_mem < 0 ||
          a.max_mem > 0xFFFFFFFFLL)
        return false;
    } else if (arg == "--shot") {
      if (!(v = value("a number")) || !parseNumber(v, &a.shot) || a.shot < 0 ||
          a.shot > 0xFFFFFFFFLL)
        return false;
    } else if (arg == "--option") {
      if (!(v = value("a hexadecimal word")) || !parseNumber(v, &a.option, 16) || a.option < 0 ||
          a.option > 0xFFFFFFFFLL)
        return false;
    } else if (arg == "--custom") {
      if (!(v = value("a camera line"))) return false;
      a.custom.push_back(v);
    } else if (arg == "--strerror") {
      if (!(v = value("a code")) || !parseNumber(v, &a.strerror_code)) return false;
      a.has_strerror = true;
    } else if (arg == "--simplify") {
      // Both names must follow; with i at the option itself, the model is at i + 2.
      if (i + 2 >= argc) return false;
      a.simplify = true;
      a.simplify_make = argv[++i];
      a.simplify_model = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone dash does not reach this branch and is taken as the file name.
      fprintf(stderr, "corvid_probe: unknown option %s\n", arg.c_str());
      return false;
    } else if (a.file.empty()) {
      a.file = arg;
    } else {
      fprintf(stderr, "corvid_probe: one file at a time\n");
      return false;
    }
  }
  return true;
}

// Output: "path = value" lines, or one JSON object whose groups are
// objects of path -> value.
class Printer {
 public:
  explicit Printer(bool json) : json_(json) {}
  // The value must already be valid JSON text, so strings have to come through jsonString while
  // numbers go in bare. Text mode prints at once, but JSON mode only collects into out_ until
  // finish, and first_ decides whether a comma goes in front.
  void field(const std::string& path, const std::string& value) {
    if (json_) {
      out_ += std::string(first_ ? "" : ",\n") + "  " + jsonString(path) + ": " + value;
      first_ = false;
    } else {
      printf("%s = %s\n", path.c_str(), value.c_str());
    }
  }
  // In text mode the group name becomes a prefix, except for "fields": identity.make prints as
  // "identity.make" there and as "ident:identity.make" in the group "ident". In JSON the group is
  // a nested object under its name.
  void group(const std::string& name, const FieldList& fields) {
    if (json_) {
      std::string body;
      bool first = true;
      for (const auto& [k, v] : fields) {
        body += std::string(first ? "" : ",\n") + "    " + jsonString(k) + ": " + v;
        first = false;
      }
      out_ += std::string(first_ ? "" : ",\n") + "  " + jsonString(name) + ": {\n" + body + "\n  }";
      first_ = false;
    } else {
      for (const auto& [k, v] : fields)
        printf("%s%s = %s\n", name == "fields" ? "" : (name + ":").c_str(), k.c_str(), v.c_str());
    }
  }
  // JSON output appears only here, so a path through main that returns without this call loses
  // everything gathered.
  void finish() {
    if (json_) printf("{\n%s\n}\n", out_.c_str());
  }

 private:
  bool json_;
  bool first_ = true;
  std::string out_;
};

// One call gives two fields: the name "unpack" yields unpack_code and unpack_text.
void code(Printer& p, const char* name, int rc) {
  p.field(std::string(name) + "_code", std::to_string(rc));
  p.field(std::string(name) + "_text", jsonString(corvid_strerror(rc)));
}

// The code of a failed call with the reason the library noted for it: what
// went wrong and, when known, where in the file.
void code(Printer& p, const char* name, int rc, Corvid& c) {
  code(p, name, rc);
  if (rc == CORVID_SUCCESS) return;
  const char* reason = c.error_reason();
  // An empty reason adds no field, so a reader of the output must not expect one after every
  // failure.
  if (*reason) p.field(std::string(name) + "_reason", jsonString(reason));
}

// The maker index and texts of a make and model pair, then the normalised
// names that identification derives from them.
void simplify(Printer& p, const std::string& make, const std::string& model) {
  char mk[64] = {}, md[64] = {};
  // Names longer than 63 characters are cut to fit, and the result is always terminated.
  snprintf(mk, sizeof mk, "%s", make.c_str());
  snprintf(md, sizeof md, "%s", model.c_str());
  unsigned index = 0;
  // The call gets the buffers together with their sizes, and the fields below print what it leaves
  // in them rather than the arguments as typed.
  const int rc = Corvid::simplify_make_model(&index, mk, sizeof mk, md, sizeof md);
  p.field("simplify.return", std::to_string(rc));
  p.field("simplify.maker_index", std::to_string(index));
  p.field("simplify.make", jsonString(mk, sizeof mk));
  p.field("simplify.model", jsonString(md, sizeof md));
  auto c = std::make_unique<Corvid>(2);
  c->recycle();
  corvid_identity_t& id = c->imgdata.identity;
  // All 64 bytes of each buffer are copied, so the identity's make and model must each have at
  // least that much room.
  memcpy(id.make, mk, sizeof mk);
  memcpy(id.model, md, sizeof md);
  // If the call above failed, index 0 is used and normalisation has only the names to go by.
  id.maker_index = rc == 0 ? index : 0;
  c->GetNormalizedModel();
  p.field("normalized.maker_index", std::to_string(id.maker_index));
  p.field("normalized.make", jsonString(id.normalized_make, sizeof id.normalized_make));
  p.field("normalized.model", jsonString(id.normalized_model, sizeof id.normalized_model));
}

// The handler returns nothing, so its snapshot is left here for main to print after the open. If
// the handler never runs, the list stays empty and so does the "ident" group.
FieldList g_ident;
// The context pointer is cast straight to Corvid, so this may only be registered as a handler that
// receives the Corvid object itself.
void takeIdentSnapshot(void* ctx) { g_ident = corvid_probe::dataBlockFields(*static_cast<Corvid*>(ctx)); }

}  // namespace

// The exit code is 2 for bad usage, 1 if opening, unpacking, correcting or writing failed, and 0
// otherwise. The commands that need no file can be combined with each other and with a file; each
// one adds its fields to the same output.
int main(int argc, char** argv) {
  Args a;
  if (!parseArgs(argc, argv, a)) {
    usage();
    return 2;
  }
  Printer p(a.json);
  bool did = false;
  if (a.has_strerror) {
    p.field("code", std::to_string(a.strerror_code));
    // A code outside the int range is replaced by 1 and so no longer equals the number typed:
    // 5000000000 gives c = 1, and the text becomes "Unknown error code" instead of that of a
    // truncated value.
    int c = (a.strerror_code < INT32_MIN || a.strerror_code > INT32_MAX) ? 1 : (int)a.strerror_code;
    p.field("text", jsonString(a.strerror_code == c ? corvid_strerror(c) : "Unknown error code"));
    did = true;
  }
  if (a.version) {
    p.field("version", jsonString(Corvid::version()));
    p.field("version_number", std::to_string(Corvid::versionNumber()));
    did = true;
  }
  if (a.simplify) {
    simplify(p, a.simplify_make, a.simplify_model);
    did = true;
  }

  // The library takes the lines as a null-terminated array of char pointers. They point into the
  // strings of a.custom, so that vector must not change from here on, and the array is declared
  // before the Corvid object so that it outlives it.
  std::vector<char*> custom_ptrs;
  for (auto& line : a.custom) custom_ptrs.push_back(line.data());
  custom_ptrs.push_back(nullptr);

  if (!a.custom.empty() && a.file.empty()) {
    auto parser = std::make_unique<Corvid>(2);
    corvid_custom_camera_t rows[64];
    // At most 64 rows are asked for, the size of the array.
    int n = parser->parse_custom_cameras(64, rows, custom_ptrs.data());
    p.field("custom.count", std::to_string(n));
    for (int i = 0; i < n; i++) p.group("fields", corvid_probe::customCameraFields(rows[i], i));
    did = true;
  }

  if (a.file.empty()) {
    p.finish();
    // Nothing was asked for and no file was named, which counts as bad usage.
    if (!did) {
      usage();
      return 2;
    }
    return 0;
  }

  auto c = std::make_unique<Corvid>(2);
  // Options that were not given are still -1 and leave the library's own defaults in place.
  if (a.max_mem >= 0) c->imgdata.options.max_raw_memory_mb = (unsigned)a.max_mem;
  if (a.shot >= 0) c->imgdata.options.shot_select = (unsigned)a.shot;
  if (a.option >= 0) c->imgdata.options.options = (unsigned)a.option;
  if (!a.custom.empty()) c->imgdata.options.custom_camera_strings = custom_ptrs.data();
  // The handler and the options have to be in place before open_file, which is the call that uses
  // them.
  if (a.ident) c->set_post_identify_handler(takeIdentSnapshot);
  corvid_dng::corvid_host dng_host;
  if (a.dng_host) c->set_dng_host(&dng_host);

  const int rc = c->open_file(a.file.c_str());
  code(p, "return", rc, *c);
  if (a.ident) p.group("ident", g_ident);
  // This parse uses a Corvid object and stream of its own, so it gives results even if the open
  // above failed and does not disturb c.
  if (a.ifds) p.group("tiff", corvid_probe::parseTiffFields(a.file.c_str(), a.option, a.shot));
  int exit_code = rc == CORVID_SUCCESS ? 0 : 1;
  if (rc == CORVID_SUCCESS) {
    if (a.unpack) {
      const int urc = c->unpack();
      code(p, "unpack", urc, *c);
      char warnings[16];
      // JSON has no hexadecimal numbers, so the warning bits are printed as a string; a 32-bit
      // value needs 11 of the 16 bytes.
      snprintf(warnings, sizeof warnings, "0x%X", c->imgdata.process_warnings);
      p.field("unpack_warnings", jsonString(warnings));
      if (urc != CORVID_SUCCESS) exit_code = 1;
      if (urc == CORVID_SUCCESS && a.p1_correct && c->is_phaseone_compressed() && c->imgdata.raw.raw_image) {
        // Source and destination are the same buffer, so the black level is subtracted in place.
        // The correction then works on the subtracted data, which is why the order matters, and it
        // runs even if the subtraction reports an error.
        const int brc = c->phase_one_subtract_black(c->imgdata.raw.raw_image, c->imgdata.raw.raw_image);
        code(p, "p1_subtract_black", brc);
        const int crc = c->phase_one_correct();
        code(p, "p1_correct", crc);
        if (brc || crc) exit_code = 1;
      }
      if (urc == CORVID_SUCCESS && !a.dump_raw.empty()) {
        // An empty string means success; any other text is the error and becomes the field's
        // value.
        std::string err = corvid_probe::dumpRaw(*c, a.dump_raw);
        p.field("dump_raw", jsonString(err.empty() ? "written" : err));
        if (!err.empty()) exit_code = 1;
      }
    }
    if (!a.thumb.empty() || a.thumb_index >= 0) {
      // An index given by the user is final: if it fails, its code is reported as it is. The
      // search through the preview list below is only for the case without an index.
      int trc = a.thumb_index >= 0 ? c->unpack_thumb_ex(a.thumb_index) : c->unpack_thumb();
      // Without an index, a current preview that cannot be read gives way to
      // the first entry of the preview list that can.
      if (trc != CORVID_SUCCESS && a.thumb_index < 0 && trc != CORVID_OUT_OF_ORDER_CALL)
        for (int i = 0; i < c->imgdata.thumbnail_list.count && trc != CORVID_SUCCESS; i++) {
          // The loop ends at the first preview that unpacks. If none does, trc keeps the code of
          // the last attempt, or that of the first call when the list is empty.
          trc = c->unpack_thumb_ex(i);
          if (trc == CORVID_SUCCESS) p.field("thumb_index_used", std::to_string(i));
        }
      code(p, "thumb", trc);
      if (trc != CORVID_SUCCESS) exit_code = 1;
      // With --thumb-index alone the preview is unpacked and its code reported, but no file is
      // written.
      if (trc == CORVID_SUCCESS && !a.thumb.empty()) {
        // JPEG previews go through the library's own writer.
        std::string err;
        if (c->imgdata.thumbnail.format == CORVID_THUMBNAIL_JPEG) {
          const int wrc = c->thumb_writer(a.thumb.c_str());
          if (wrc) err = "thumb_writer returned " + std::to_string(wrc);
        } else {
          err = corvid_probe::writeThumbnail(*c, a.thumb);
        }
        p.field("thumb_file", jsonString(err.empty() ? "written" : err));
        if (!err.empty()) exit_code = 1;
      }
    }
  }
  // This group is printed after a failed open too, and shows whatever the data block holds by
  // then. Unlike the "ident" snapshot it includes the effects of unpacking and of the preview
  // calls.
  p.group("fields", corvid_probe::dataBlockFields(*c));
  p.finish();
  return exit_code;
}
