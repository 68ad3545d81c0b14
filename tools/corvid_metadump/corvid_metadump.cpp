// corvid_metadump: opens each file named on the command line with the raw
// library and prints, per file, a 64-bit digest of every part of the data
// block that identification and metadata parsing fill (pointers left out,
// the memory they point to digested instead), the entries the EXIF and
// maker-note callbacks saw, and the first thumbnail. Two builds that read
// the same metadata print the same lines.
//
//   corvid_metadump FILE...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"

namespace {

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void add(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void value(const T& v) {
    add(&v, sizeof v);
  }
};

template <typename T>
uint64_t digestOf(const T& v) {
  Digest d;
  d.value(v);
  return d.h;
}

// Entries the callbacks reported, with the stream position they stood at.
struct Trace {
  Digest d;
  unsigned count = 0;
};

void traceEntry(void* context, int tag, int type, int count, unsigned order, void* stream,
                long long base) {
  Trace* t = static_cast<Trace*>(context);
  auto* in = static_cast<Corvid_abstract_datastream*>(stream);
  const long long pos = in ? in->tell() : -1;
  t->d.value(tag);
  t->d.value(type);
  t->d.value(count);
  t->d.value(order);
  t->d.value(pos);
  t->d.value(base);
  t->count++;
}

void line(const char* name, uint64_t h) { printf("  %-22s %016llx\n", name, (unsigned long long)h); }

void dumpFile(const char* path) {
  auto c = std::make_unique<Corvid>();
  Trace exif, notes;
  c->set_exifparser_handler(traceEntry, &exif);
  c->set_makernotes_handler(traceEntry, &notes);
  const int rc = c->open_file(path);
  printf("%s\n  open %d\n", path, rc);
  const corvid_data_t& d = c->imgdata;
  line("sizes", digestOf(d.sizes));
  {
    corvid_identity_t id = d.identity;
    Digest xmp;
    if (id.xmp_data) xmp.add(id.xmp_data, id.xmp_length);
    id.xmp_data = nullptr;
    line("identity", digestOf(id));
    line("xmp", xmp.h);
  }
  line("lens", digestOf(d.lens));
  {
    auto m = std::make_unique<corvid_makernote_data_t>(d.makernotes);
    Digest blocks;
    for (corvid_afinfo_item_t& af : m->common.afdata) {
      if (af.af_info_data) blocks.add(af.af_info_data, af.af_info_data_length);
      af.af_info_data = nullptr;
    }
    if (m->nikon.z_block) blocks.add(m->nikon.z_block, m->nikon.z_block_length);
    m->nikon.z_block = nullptr;
    line("makernotes", digestOf(*m));
    line("makernote_blocks", blocks.h);
  }
  {
    auto col = std::make_unique<corvid_colordata_t>(d.color);
    col->profile = nullptr;
    line("color", digestOf(*col));
  }
  line("shooting", digestOf(d.shooting));
  line("exposure", digestOf(d.exposure));
  line("thumbnail_list", digestOf(d.thumbnail_list));
  {
    Digest dirs, strips;
    for (const tiff_ifd_t& ifd : c->ifds) {
      tiff_ifd_t copy = ifd;
      if (ifd.strip_offsets)
        strips.add(ifd.strip_offsets, sizeof(long long) * (size_t)ifd.strip_offsets_count);
      if (ifd.strip_byte_counts)
        strips.add(ifd.strip_byte_counts, sizeof(long long) * (size_t)ifd.strip_byte_counts_count);
      copy.strip_offsets = copy.strip_byte_counts = nullptr;
      dirs.value(copy);
    }
    line("directories", dirs.h);
    line("strip_tables", strips.h);
  }
  {
    auto u = std::make_unique<unpacker_data_t>(c->unpacker_data);
    line("unpacker_data", digestOf(*u));
    Digest in;
    in.value(c->internal_data.profile_offset);
    in.value(c->internal_data.toffset);
    in.value(c->internal_data.pana_black);
    line("internal_data", in.h);
    const char* loader = c->unpack_function_name();
    printf("  loader %s\n", loader ? loader : "-");
  }
  printf("  exif_entries %u %016llx\n", exif.count, (unsigned long long)exif.d.h);
  printf("  note_entries %u %016llx\n", notes.count, (unsigned long long)notes.d.h);
  if (rc == 0) {
    const int trc = c->unpack_thumb();
    corvid_thumbnail_t t = c->imgdata.thumbnail;
    Digest th;
    if (trc == 0 && t.data) th.add(t.data, t.length);
    t.data = nullptr;
    th.value(t);
    printf("  thumb %d %016llx\n", trc, (unsigned long long)th.h);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) dumpFile(argv[i]);
  return 0;
}
