// CR3 container: the box walk and its errors, track and frame selection,
// timed metadata, previews registered from the boxes, and the real CR3
// files against reference values read from them with a metadata tool.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/cr3_builder.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/samples.h"
#include "tests/support/time_zone.h"

namespace {

using namespace kmo::test::cr3;
using kmo::test::Identified;

// Runs the box walk alone over bytes in memory.
struct Walk {
  Bytes bytes;
  Corvid_buffer_datastream stream;
  Corvid c{2};
  short nesting = -1, track = -1, type = 0;
  char path[256] = {};
  int result;
  explicit Walk(Bytes b, unsigned shot = 0)
      : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
    c.imgdata.options.shot_select = shot;
    c.internal_data.input = &stream;
    result = c.parseCR3(0, (long long)bytes.size(), nesting, path, track, type);
  }
  ~Walk() { c.internal_data.input = nullptr; }
};

TrackTables oneSample(uint64_t offset, uint32_t size) {
  TrackTables t;
  t.chunk_offsets = {offset};
  t.sizes = {size};
  return t;
}

Bytes rawTrack(const CrxHeader& h, const TrackTables& t) {
  return track("vide", stsd("CRAW", box("CMP1", cmp1Payload(h))), t);
}

Bytes jpegTrack(const TrackTables& t) { return track("vide", stsd("CRAW", box("JPEG", {})), t); }

// ftyp, moov with the tracks, and an mdat of 8 KiB (so sample offsets
// below 8192 lie inside the file).
Bytes camera(std::initializer_list<Bytes> tracks) {
  Bytes moov;
  for (const Bytes& t : tracks) moov.insert(moov.end(), t.begin(), t.end());
  return cat({ftyp(), box("moov", moov), box("mdat", Bytes(8192, 0))});
}

TEST(Cr3Walk, MinimalCameraFileSelectsItsRawTrackFromTheCrxHeader) {
  CrxHeader h;
  h.cfa = 2;
  const Bytes file = camera({rawTrack(h, oneSample(4096, 1000))});
  Identified id(file);
  ASSERT_EQ(id.error, 0);
  Corvid& c = *id;
  EXPECT_STREQ(c.imgdata.identity.make, "Canon");
  EXPECT_EQ(c.imgdata.sizes.raw_width, 6000);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 4000);
  EXPECT_STREQ(id.decoder(), "crxLoadRaw()");
  EXPECT_EQ(c.unpacker_data.data_offset, 4096);
  EXPECT_EQ(c.unpacker_data.data_size, 1000);
  EXPECT_EQ(c.crx_track_selected, 0);
  EXPECT_EQ(c.crx_header[0].media_type, 1u);
}

// Boxes in the 64-bit size form are walked as the short form is.
TEST(Cr3Walk, LongSizeFormBoxesAreWalkedLikeShortOnes) {
  CrxHeader h;
  const Bytes moov = rawTrack(h, oneSample(4096, 1000));
  const Bytes file = cat({ftyp(), box64("moov", 16 + moov.size(), moov), box64("mdat", 16 + 8192, Bytes(8192, 0))});
  Identified id(file);
  ASSERT_EQ(id.error, 0);
  EXPECT_STREQ(id.decoder(), "crxLoadRaw()");
  EXPECT_EQ(id->unpacker_data.data_offset, 4096);
  EXPECT_EQ(id->unpacker_data.data_size, 1000);
  EXPECT_EQ(id->imgdata.sizes.raw_width, 6000);
}

TEST(Cr3Walk, CfaLayoutGivesThePatternWord) {
  const unsigned patterns[4] = {0x94949494, 0x61616161, 0x49494949, 0x16161616};
  for (unsigned layout = 0; layout < 4; layout++) {
    CrxHeader h;
    h.cfa = layout;
    Walk w(camera({rawTrack(h, oneSample(4096, 1000))}));
    ASSERT_EQ(w.result, 0);
    w.c.selectCRXTrack();
    EXPECT_EQ(w.c.imgdata.identity.filters, patterns[layout]) << layout;
  }
}

TEST(Cr3Walk, DamagedBoxSizesEndTheWalkWithAnError) {
  struct Case {
    const char* what;
    Bytes file;
    int expected;
  } cases[] = {
      {"64-bit size zero", cat({ftyp(), box64("free", 0)}), -3},
      {"64-bit size inside its header", cat({ftyp(), box64("free", 8, Bytes(16, 0))}), -3},
      {"64-bit size without room", cat({ftyp(), boxSized("free", 1), Bytes(4, 0)}), -3},
      {"32-bit size inside its header", cat({ftyp(), boxSized("free", 4), Bytes(16, 0)}), -3},
      {"size zero below the top", cat({box("moov", boxSized("trak", 0, Bytes(8, 0)))}), -2},
      {"co64 without entries",
       box("moov", box("trak", box("mdia", box("minf", box("stbl", fullBox("co64", Bytes(12, 0))))))),
       -11},
      {"stsc count beyond its box",
       box("moov", box("trak", box("mdia", box("minf", box("stbl", fullBox("stsc", {0, 0, 0, 9, 0, 0, 0, 1})))))),
       -9},
      {"stsz count zero",
       box("moov", box("trak", box("mdia", box("minf", box("stbl", fullBox("stsz", Bytes(8, 0))))))),
       -10},
      {"short stsd", box("moov", box("trak", box("mdia", box("minf", box("stbl", box("stsd", Bytes(4, 0))))))),
       -7},
  };
  for (const Case& k : cases) {
    Walk w(k.file);
    EXPECT_EQ(w.result, k.expected) << k.what;
    EXPECT_EQ(w.nesting, -1) << k.what;
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KMO_CR3_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KMO_CR3_SANITIZED 1
#endif
#endif

#ifndef KMO_CR3_SANITIZED
// The boxes around two sample-to-chunk tables, one of one row and one of
// `rows`, written into one buffer (no large temporaries, whose freed memory
// could serve the table later).
Bytes twoSampleTables(uint32_t rows) {
  const size_t small = 8 + 4 + 4 + 12, big = 8 + 4 + 4 + size_t(rows) * 12;
  const char* const boxes[5] = {"moov", "trak", "mdia", "minf", "stbl"};
  Bytes f;
  f.reserve(5 * 8 + small + big);
  for (int i = 0; i < 5; i++) {
    put32(f, uint32_t(small + big + 8 * (5 - i)));
    putText(f, boxes[i]);
  }
  put32(f, uint32_t(small));
  putText(f, "stsc");
  put32(f, 0);
  put32(f, 1);
  put32(f, 1), put32(f, 1), put32(f, 1);
  put32(f, uint32_t(big));
  putText(f, "stsc");
  put32(f, 0);
  put32(f, rows);
  f.resize(f.size() + size_t(rows) * 12, 0);
  return f;
}

// Runs the box walk over `file` with room for only a few megabytes more
// than the process holds, then the reset; exits 0 when the walk failed for
// want of memory and the track kept its first table.
[[noreturn]] void walkWithLittleMemory(const Bytes& file) {
  // Large blocks come from fresh mappings, which the limit below refuses.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  long pages = 0;
  if (FILE* f = fopen("/proc/self/statm", "r")) {
    if (fscanf(f, "%ld", &pages) != 1) pages = 0;
    fclose(f);
  }
  const rlim_t limit = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + (4u << 20);
  const rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
  int kind = 0;
  {
    Corvid_buffer_datastream stream(file.data(), file.size());
    auto c = std::make_unique<Corvid>(2);
    c->internal_data.input = &stream;
    short nesting = -1, track = -1, type = 0;
    char path[256] = {};
    try {
      c->parseCR3(0, (long long)file.size(), nesting, path, track, type);
    } catch (Corvid_exceptions k) {
      kind = k;
    }
    if (kind == 0) std::exit(4);  // the table was had after all
    if (c->crx_header[0].sample_to_chunk_count != 1) std::exit(5);
    c->recycle();  // frees the track's tables
    c->internal_data.input = nullptr;
  }
  std::exit(kind == CORVID_EXC_OUT_OF_MEMORY ? 0 : 10 + kind);
}
#endif

// A second sample-to-chunk table whose memory cannot be had: the walk fails
// with an allocation error, and the first table is still the track's own,
// freed once (a pointer to freed memory would be freed again at the reset,
// which the C library stops with an abort).
TEST(Cr3WalkDeathTest, FailedTableAllocationLeavesTheEarlierTableValid) {
#ifdef KMO_CR3_SANITIZED
  GTEST_SKIP() << "an address-space limit does not mix with sanitizers";
#else
  // A fresh process, whose heap holds no free room for the table.
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const Bytes file = twoSampleTables(1000000);  // the largest table accepted: 12 MB
  EXPECT_EXIT(walkWithLittleMemory(file), ::testing::ExitedWithCode(0), "");
#endif
}

// Every box type the walk knows, alone at the top of a file whose content
// is one damaged box: a container is descended into and meets the damage
// (-3), a leaf is stepped over (0), an unknown type ends the walk with 1.
TEST(Cr3Walk, EachKnownBoxTypeIsEitherDescendedIntoOrSteppedOver) {
  const char* const containers[] = {"dinf", "edts", "fiin", "ipro", "iprp", "mdia", "meco",
                                    "mere", "mfra", "minf", "moof", "moov", "mvex", "paen",
                                    "schi", "sinf", "skip", "stbl", "stsd", "strk", "tapt",
                                    "traf", "trak", "CCTP", "CRAW"};
  const char* const leaves[] = {
      "cdsc", "colr", "dimg", "free", "frma", "ftyp", "hdlr", "hvcC", "iinf", "iloc", "infe",
      "ipco", "ipma", "iref", "irot", "ispe", "meta", "mvhd", "pitm", "pixi", "schm", "thmb",
      "tkhd", "url ", "urn ", "JPEG", "CDI1", "CMP1", "CNCV", "CCDT", "CTBO", "CMT1", "CMT2",
      "CMT3", "CMT4", "CNOP", "THMB", "co64", "mdat", "mdhd", "nmhd", "stsc", "stsz", "stts",
      "vmhd", "dref", "uuid"};
  const Bytes damaged = boxSized("zzzz", 4, Bytes(4, 0));
  for (const char* t : containers) EXPECT_EQ(Walk(box(t, damaged)).result, -3) << t;
  for (const char* t : leaves) EXPECT_EQ(Walk(box(t, damaged)).result, 0) << t;
  for (const char* t : {"zzzz", "MOOV", "Trak"}) EXPECT_EQ(Walk(box(t, damaged)).result, 1) << t;
}

// Sample tables of more than a million entries are refused, though their
// boxes hold them all; a million are taken.
TEST(Cr3Walk, SampleTablesAboveAMillionEntriesAreRefused) {
  {
    const uint32_t kept = 1000000;
    auto table = [kept](const char* type, size_t entry, bool sizes) {
      Bytes p;
      put32(p, 0);
      if (sizes) put32(p, 0);
      put32(p, kept);
      p.resize(p.size() + entry * kept, 0);
      return box("moov", box("trak", box("mdia", box("minf", box("stbl", box(type, p))))));
    };
    Walk stsc(table("stsc", 12, false));
    EXPECT_EQ(stsc.result, 0);
    EXPECT_EQ(stsc.c.crx_header[0].sample_to_chunk_count, kept);
    Walk stsz(table("stsz", 4, true));
    EXPECT_EQ(stsz.result, 0);
    EXPECT_EQ(stsz.c.crx_header[0].sample_count, kept);
    Walk co64(table("co64", 8, false));
    EXPECT_EQ(co64.result, 0);
    EXPECT_EQ(co64.c.crx_header[0].chunk_count, kept);
  }
  const uint32_t n = 1000001;
  auto table = [n](const char* type, size_t entry, bool sizes) {
    Bytes p;
    put32(p, 0);
    if (sizes) put32(p, 0);  // no fixed size: a table follows
    put32(p, n);
    p.resize(p.size() + entry * n, 0);
    return box("moov", box("trak", box("mdia", box("minf", box("stbl", box(type, p))))));
  };
  EXPECT_EQ(Walk(table("stsc", 12, false)).result, -9);
  EXPECT_EQ(Walk(table("stsz", 4, true)).result, -10);
  EXPECT_EQ(Walk(table("co64", 8, false)).result, -11);
}

TEST(Cr3Walk, NestingDeeperThan31EndsTheWalk) {
  Bytes inner = box("free", {});
  for (int i = 0; i < 40; i++) inner = box("skip", inner);
  Walk w(inner);
  EXPECT_EQ(w.result, -14);
  EXPECT_EQ(w.nesting, -1);
  EXPECT_EQ(w.path[0], 0);
}

TEST(Cr3Walk, LastTopLevelBoxOfUnknownTypeGivesOne) {
  EXPECT_EQ(Walk(cat({ftyp(), box("zzzz", Bytes(4, 0))})).result, 1);
  EXPECT_EQ(Walk(cat({box("zzzz", {}), ftyp()})).result, 0);
}

// A top-level box of size zero runs to the end of the file: it is the last
// box, and what follows its header is its content.
TEST(Cr3Walk, TopLevelBoxOfSizeZeroRunsToTheEnd) {
  EXPECT_EQ(Walk(cat({ftyp(), boxSized("zzzz", 0, Bytes(4, 0)), box("free", Bytes(8, 0))})).result, 1);
  CrxHeader h;
  Bytes moov = rawTrack(h, oneSample(4096, 1000));
  const Bytes file = cat({ftyp(), box("moov", moov), boxSized("mdat", 0, Bytes(8192, 0))});
  Identified id(file);
  ASSERT_EQ(id.error, 0);
  EXPECT_EQ(id->unpacker_data.data_offset, 4096);
  EXPECT_EQ(id->unpacker_data.data_size, 1000);
  EXPECT_STREQ(id.decoder(), "crxLoadRaw()");
}

// A top-level XMP uuid box: its packet is kept with a terminating zero; a
// box with no packet byte keeps nothing.
TEST(Cr3Walk, XmpBoxKeepsItsPacket) {
  const Bytes xmp_uuid = {0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8,
                          0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};
  for (const std::string packet :
       {std::string(), std::string("x"), std::string("<x:xmpmeta>rating 3</x:xmpmeta>")}) {
    Bytes payload = xmp_uuid;
    payload.insert(payload.end(), packet.begin(), packet.end());
    Walk w(cat({ftyp(), box("uuid", payload), box("free", Bytes(8, 0))}));
    ASSERT_EQ(w.result, 0) << packet;
    const corvid_identity_t& I = w.c.imgdata.identity;
    if (packet.empty()) {
      EXPECT_EQ(I.xmp_data, nullptr);
      EXPECT_EQ(I.xmp_length, 0u);
      continue;
    }
    ASSERT_NE(I.xmp_data, nullptr) << packet;
    EXPECT_EQ(I.xmp_length, packet.size() + 1);
    EXPECT_STREQ(I.xmp_data, packet.c_str());
  }
  // The largest packet kept makes a box of 1023999 bytes.
  for (const size_t box_size : {1023999u, 1024000u}) {
    Bytes payload = xmp_uuid;
    payload.resize(box_size - 8, 'x');
    Walk w(cat({ftyp(), box("uuid", payload)}));
    EXPECT_EQ(w.c.imgdata.identity.xmp_length, box_size == 1023999 ? box_size - 23 : 0u) << box_size;
  }
}

TEST(Cr3Walk, TiffFileStopsAtOnce) {
  Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  EXPECT_EQ(Walk(tiff).result, 0);
}

Bytes canonUuid(const Bytes& children) {
  Bytes p = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
             0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
  p.insert(p.end(), children.begin(), children.end());
  return box("uuid", p);
}

TEST(Cr3Walk, SmallPreviewNeedsMoreThan24Bytes) {
  Bytes thmb(16, 0);
  thmb[4] = 0x00;
  thmb[5] = 160;
  thmb[7] = 120;
  Bytes jpeg(40, 0xAB);
  // A box of 24 bytes holds no preview byte; one of 25 holds one.
  Walk w(box("moov", canonUuid(cat({box("THMB", cat({thmb, jpeg})), boxSized("THMB", 24, thmb),
                                    boxSized("THMB", 25, cat({thmb, Bytes(1, 0xCD)}))}))));
  EXPECT_EQ(w.result, 0);
  ASSERT_EQ(w.c.imgdata.thumbnail_list.count, 2);
  EXPECT_EQ(w.c.imgdata.thumbnail_list.items[1].length, 1u);
  EXPECT_EQ(w.c.imgdata.thumbnail_list.items[1].offset, 8 + 8 + 16 + 64 + 24 + 8 + 16);
  const corvid_thumbnail_item_t& t = w.c.imgdata.thumbnail_list.items[0];
  EXPECT_EQ(t.length, 8u + 16 + 40 - 24);
  EXPECT_EQ(t.offset, 8 + 8 + 16 + 8 + 16);
  EXPECT_EQ(t.width, 160);
  EXPECT_EQ(t.height, 120);
  EXPECT_EQ(t.internal_format, 4);
  EXPECT_EQ(t.misc, 104u);
}

TEST(Cr3Walk, BadTiffHeaderInCanonBlocksIsAnError) {
  const Bytes bad = {'I', 'I', 43, 0, 8, 0, 0, 0};
  EXPECT_EQ(Walk(box("moov", canonUuid(box("CMT1", bad)))).result, -4);
  EXPECT_EQ(Walk(box("moov", canonUuid(box("CMT2", bad)))).result, -5);
  EXPECT_EQ(Walk(box("moov", canonUuid(box("CMT3", bad)))).result, -6);
  EXPECT_EQ(Walk(box("moov", canonUuid(box("CMT4", bad)))).result, -6);
}

// The fourth block is the GPS directory, read by both GPS readers from its
// start.
TEST(Cr3Walk, FourthCanonBlockIsTheGpsDirectory) {
  kmo::test::TiffBuilder gps;
  gps.addIfd()
      .addText(0x0001, "N")
      .add(0x0002, kmo::test::TiffBuilder::RATIONAL, {52, 1, 30, 1, 15, 1})
      .addText(0x0003, "W")
      .add(0x0004, kmo::test::TiffBuilder::RATIONAL, {13, 1, 24, 1, 36, 1});
  Walk w(box("moov", canonUuid(box("CMT4", gps.build()))));
  EXPECT_EQ(w.result, 0);
  const corvid_gps_info_t& g = w.c.imgdata.exposure.parsed_gps;
  EXPECT_EQ(g.gpsparsed, 1);
  EXPECT_EQ(g.latref, 'N');
  EXPECT_EQ(g.longref, 'W');
  EXPECT_FLOAT_EQ(g.latitude[0], 52);
  EXPECT_FLOAT_EQ(g.latitude[2], 15);
  EXPECT_FLOAT_EQ(g.longitude[1], 24);
  const unsigned* words = w.c.imgdata.exposure.gps_words;
  EXPECT_EQ(words[29], unsigned('N'));
  EXPECT_EQ(words[30], unsigned('W'));
  EXPECT_EQ(words[0], 52u);
  EXPECT_EQ(words[4], 15u);
  EXPECT_EQ(words[6], 13u);
}

// The handler of a track decides what its sample entry may be: a raw
// entry counts only in a video track, timed metadata only in a metadata
// track.
TEST(Cr3Walk, TrackHandlerDecidesTheMediaOfItsSamples) {
  CrxHeader h;
  for (const char* handler : {"soun", "vide", "hint", "meta", "zzzz"}) {
    SCOPED_TRACE(handler);
    const bool video = !strcmp(handler, "vide"), meta = !strcmp(handler, "meta");
    Walk raw(box("moov", track(handler, stsd("CRAW", box("CMP1", cmp1Payload(h))), oneSample(4096, 100))));
    EXPECT_EQ(raw.result, 0);
    EXPECT_EQ(raw.c.crx_header[0].media_type, video ? 1u : 0u);
    EXPECT_EQ(raw.c.crx_header[0].width, video ? 6000 : 0);
    Walk timed(box("moov", track(handler, stsd("CTMD"), oneSample(4096, 100))));
    EXPECT_EQ(timed.result, 0);
    EXPECT_EQ(timed.c.crx_header[0].media_type, meta ? 3u : 0u);
    EXPECT_STREQ(timed.c.crx_header[0].sample_entry, "CTMD");
  }
  // A track without a handler is of no kind, whatever the track before it was.
  {
    TrackTables t = oneSample(4096, 100);
    const Bytes bare = box("trak", box("mdia", box("minf", box("stbl", cat({stsd("CRAW", box("CMP1", cmp1Payload(h))),
                                                                            sampleTables(t)})))));
    Walk w(box("moov", cat({track("vide", stsd("CRAW", box("CMP1", cmp1Payload(h))), t), bare})));
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.c.crx_header[0].media_type, 1u);
    EXPECT_EQ(w.c.crx_header[1].media_type, 0u);
    EXPECT_EQ(w.c.crx_header[1].width, 0);
  }
  // Timed metadata needs both its sample's offset and its size.
  for (const auto& [offset, size] : {std::pair<uint64_t, uint32_t>{0, 100}, {4096, 0}}) {
    Walk w(box("moov", track("meta", stsd("CTMD"), oneSample(offset, size))));
    EXPECT_EQ(w.c.crx_header[0].media_type, 0u) << offset << " " << size;
  }
}

// A file holds up to sixteen tracks: the sixteenth is read like the first,
// and a seventeenth ends the walk before anything of it is read.
TEST(Cr3Walk, SixteenTracksAreReadAndASeventeenthEndsTheWalk) {
  CrxHeader h;
  Bytes moov;
  auto add = [&](const Bytes& t) { moov.insert(moov.end(), t.begin(), t.end()); };
  for (int i = 0; i < 15; ++i) add(track("meta", stsd("CTMD"), oneSample(4096, 100)));
  add(rawTrack(h, oneSample(4096, 100)));
  Walk sixteen(box("moov", moov));
  EXPECT_EQ(sixteen.result, 0);
  EXPECT_EQ(sixteen.c.crx_track_last, 15);
  EXPECT_EQ(sixteen.c.crx_header[14].media_type, 3u);
  EXPECT_EQ(sixteen.c.crx_header[15].media_type, 1u);
  EXPECT_EQ(sixteen.c.crx_header[15].width, 6000);
  add(rawTrack(h, oneSample(4096, 100)));
  Walk seventeen(box("moov", moov));
  EXPECT_EQ(seventeen.c.crx_track_last, 15);
  EXPECT_EQ(seventeen.c.crx_header[15].media_type, 1u);
}

// A raw sample entry too short for its fixed part is damage; the boxes
// below it describe the sensor's areas.
TEST(Cr3Walk, RawSampleEntryLengthAndSensorAreas) {
  auto stsdOf = [](const Bytes& entry) {
    Bytes p;
    put32(p, 0);
    put32(p, 1);
    return box("stsd", cat({p, entry}));
  };
  for (const auto& [content, expected] : {std::pair<size_t, int>{43, -8}, {44, 0}}) {
    // The entry's content after the stsd's own eight bytes: 8 + content.
    Bytes entry = boxSized("CRAW", 8 + 82, Bytes(content - 8 - 8, 0));
    Walk w(box("moov", track("vide", stsdOf(entry), oneSample(4096, 100))));
    EXPECT_EQ(w.result, expected) << content;
  }
  for (const Bytes entry : {Bytes(15, 0), Bytes(16, 0)}) {
    Walk w(box("moov", track("vide", box("stsd", entry), oneSample(4096, 100))));
    EXPECT_EQ(w.result, entry.size() < 12 + 4 ? -7 : 0) << entry.size();
  }

  auto cdi1 = [](size_t size, const char* tag, unsigned word6) {
    Bytes b(size, 0);
    b[6] = uint8_t(word6 >> 8), b[7] = uint8_t(word6);
    memcpy(b.data() + 8, tag, 4);
    for (int i = 0; i < 4 && 28 + 8 * i + 8 <= (int)size; i++)
      for (int k = 0; k < 4; k++) b[28 + 8 * i + 2 * k + 1] = uint8_t(10 * i + k + 1);
    return box("CDI1", b);
  };
  struct Case {
    const char* what;
    Bytes box;
    bool read;
  } cases[] = {
      {"sixty bytes", cdi1(60, "IAD1", 0x38), true},
      {"fifty-nine bytes", cdi1(59, "IAD1", 0x38), false},
      {"other tag", cdi1(60, "IAD2", 0x38), false},
      {"other layout word", cdi1(60, "IAD1", 0x39), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Walk w(box("moov", track("vide", stsd("CRAW", k.box), oneSample(4096, 100))));
    EXPECT_EQ(w.result, 0);
    const corvid_sensor_area_t* a = w.c.imgdata.makernotes.canon.sensor_areas;
    EXPECT_EQ(a[0].l, 0);
    for (int i = 0; i < 4; i++) {
      const short base = k.read ? short(10 * i) : short(0);
      const int d = k.read ? 1 : 0;
      EXPECT_EQ(a[i + 1].l, base + d * 1) << i;
      EXPECT_EQ(a[i + 1].t, base + d * 2) << i;
      EXPECT_EQ(a[i + 1].r, base + d * 3) << i;
      EXPECT_EQ(a[i + 1].b, base + d * 4) << i;
    }
  }
}

// A track whose samples all have one size: the frames follow each other
// within each chunk.
TEST(Cr3Select, FramesOfOneFixedSize) {
  CrxHeader h;
  TrackTables t;
  t.chunk_offsets = {1000, 3000};
  t.samples_per_chunk = 2;
  t.fixed_size = 500;
  const Bytes file = camera({rawTrack(h, t)});
  const struct {
    unsigned shot;
    long long offset;
  } cases[] = {{0, 1000}, {1, 1500}, {2, 3000}, {3, 3500}};
  for (const auto& k : cases) {
    Identified id(file, [&](Corvid& c) { c.imgdata.options.shot_select = k.shot; });
    EXPECT_EQ(id->imgdata.identity.raw_count, 4u) << k.shot;
    EXPECT_EQ(id->unpacker_data.data_offset, k.offset) << k.shot;
    EXPECT_EQ(id->unpacker_data.data_size, 500) << k.shot;
    EXPECT_EQ(id->crx_header[0].uniform_sample_size, 500u) << k.shot;
  }
}

// The preview list holds eight at most, each offset once.
TEST(Cr3Walk, PreviewListKeepsEightDistinctOffsets) {
  Corvid c(2);
  c.cr3_add_thumbnail(100, 10, 160, 120);
  c.cr3_add_thumbnail(100, 20, 320, 240);
  ASSERT_EQ(c.imgdata.thumbnail_list.count, 1);
  EXPECT_EQ(c.imgdata.thumbnail_list.items[0].length, 10u);
  EXPECT_EQ(c.imgdata.thumbnail_list.items[0].flip, 0xFFFF);
  for (int i = 1; i < 12; i++) c.cr3_add_thumbnail(100 + i, 10, 1, 1);
  ASSERT_EQ(c.imgdata.thumbnail_list.count, 8);
  EXPECT_EQ(c.imgdata.thumbnail_list.items[7].offset, 107);
}

// Canon's metadata blocks: the first of each of the first two keeps its
// length; the third goes to the metadata callback with its place.
TEST(Cr3Walk, CanonBlocksLengthsAndTheCallback) {
  const Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  Bytes longer = tiff;
  longer.resize(30, 0);
  struct Seen {
    int calls = 0, tag = 0, type = 0, len = 0;
    unsigned order = 0;
    long long base = 0;
  } seen;
  Bytes moov = box("moov", canonUuid(cat({box("CMT1", tiff), box("CMT1", longer), box("CMT2", longer),
                                          box("CMT2", tiff), box("CMT3", longer)})));
  Corvid c(2);
  c.set_exifparser_handler(
      [](void* data, int tag, int type, int len, unsigned order, void*, long long base) {
        Seen& s = *static_cast<Seen*>(data);
        s.calls++, s.tag = tag, s.type = type, s.len = len, s.order = order, s.base = base;
      },
      &seen);
  Corvid_buffer_datastream stream(moov.data(), moov.size());
  c.internal_data.input = &stream;
  short nesting = -1, trk = -1, type = 0;
  char path[256] = {};
  EXPECT_EQ(c.parseCR3(0, (long long)moov.size(), nesting, path, trk, type), 0);
  c.internal_data.input = nullptr;
  EXPECT_EQ(c.cr3_cmt1_length, 10);
  EXPECT_EQ(c.cr3_cmt2_length, 30);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.tag, 0x7927C);
  EXPECT_EQ(seen.type, 7);
  EXPECT_EQ(seen.len, 30);
  EXPECT_EQ(seen.order, 0x4949u);
  EXPECT_EQ(seen.base, (long long)(moov.size() - 30));
}

TEST(CrxHeader, AcceptsOnlyUsableHeaders) {
  struct Case {
    const char* what;
    CrxHeader h;
    int expected;
  };
  auto with = [](auto change) {
    CrxHeader h;
    change(h);
    return h;
  };
  const Case cases[] = {
      {"four planes, 14 bits", CrxHeader{}, 0},
      {"version 0x200", with([](CrxHeader& h) { h.version = 0x200; }), 0},
      {"version 0x300", with([](CrxHeader& h) { h.version = 0x300; }), -1},
      {"no header block", with([](CrxHeader& h) { h.header_block = 0; }), -1},
      {"15 bits of type 0", with([](CrxHeader& h) { h.bits = 15; }), -1},
      {"15 bits of type 1", with([](CrxHeader& h) { h.bits = 15, h.encoding = 1; }), 0},
      {"no bits of type 0", with([](CrxHeader& h) { h.bits = 0; }), -1},
      {"no bits of type 1", with([](CrxHeader& h) { h.bits = 0, h.encoding = 1; }), -1},
      {"no bits of type 3", with([](CrxHeader& h) { h.bits = 0, h.encoding = 3; }), -1},
      {"no median bits of type 3",
       with([](CrxHeader& h) { h.encoding = 3, h.extended = true, h.median_bits = 0; }), -1},
      {"17 median bits of type 3",
       with([](CrxHeader& h) { h.encoding = 3, h.extended = true, h.median_bits = 17; }), -1},
      {"16 median bits of type 3",
       with([](CrxHeader& h) { h.encoding = 3, h.extended = true, h.median_bits = 16; }), 0},
      {"encoding type 2", with([](CrxHeader& h) { h.encoding = 2; }), -1},
      {"odd width", with([](CrxHeader& h) { h.width = 5999, h.tile_width = 5999; }), -1},
      {"tile wider than the image", with([](CrxHeader& h) { h.tile_width = 6002; }), -1},
      {"eight bits in four planes", with([](CrxHeader& h) { h.bits = 8; }), -1},
      {"four levels", with([](CrxHeader& h) { h.levels = 4; }), -1},
      {"one plane of 8 bits", with([](CrxHeader& h) { h.planes = 1, h.bits = 8; }), 0},
      {"one plane of 14 bits", with([](CrxHeader& h) { h.planes = 1; }), -1},
      {"two planes", with([](CrxHeader& h) { h.planes = 2; }), -1},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    Bytes p = cmp1Payload(k.h);
    EXPECT_EQ(c.crxParseImageHeader(p.data(), 3, (long long)p.size()), k.expected) << k.what;
  }
}

TEST(CrxHeader, FieldsAndMedianBits) {
  Corvid c(2);
  CrxHeader h;
  h.encoding = 3;
  h.cfa = 1;
  h.extended = true;
  h.median_bits = 12;
  Bytes p = cmp1Payload(h);
  ASSERT_EQ(c.crxParseImageHeader(p.data(), 15, 85), 0);
  const crx_data_header_t& r = c.crx_header[15];
  EXPECT_EQ(r.width, 6000);
  EXPECT_EQ(r.height, 4000);
  EXPECT_EQ(r.plane_count, 4);
  EXPECT_EQ(r.cfa_layout, 1);
  EXPECT_EQ(r.encoding_type, 3);
  EXPECT_EQ(r.level_count, 3);
  EXPECT_EQ(r.header_block_size, 0x200);
  EXPECT_EQ(r.median_bits, 12);
  // The extended value needs all 85 bytes.
  ASSERT_EQ(c.crxParseImageHeader(p.data(), 14, 84), 0);
  EXPECT_EQ(c.crx_header[14].median_bits, 14);
  // Bad arguments write nothing.
  EXPECT_EQ(c.crxParseImageHeader(p.data(), 16, 85), -1);
  EXPECT_EQ(c.crxParseImageHeader(p.data(), 0, 31), -1);
  EXPECT_EQ(c.crx_header[0].width, 0);
  EXPECT_EQ(c.crxParseImageHeader(nullptr, 0, 85), -1);
}

// The orientation of the raw track is the one the first Canon block gives
// its image.
TEST(Cr3Select, OrientationComesFromTheCanonBlock) {
  for (const auto& [orientation, flip] : {std::pair<int64_t, int>{8, 5}, {5, 4}, {6, 6}, {1, 0}}) {
    kmo::test::TiffBuilder cmt1;
    cmt1.addIfd()
        .add(0x0100, kmo::test::TiffBuilder::LONG, {6000})
        .add(0x0101, kmo::test::TiffBuilder::LONG, {4000})
        .add(0x0112, kmo::test::TiffBuilder::SHORT, {orientation});
    CrxHeader h;
    Walk w(camera({canonUuid(box("CMT1", cmt1.build())), rawTrack(h, oneSample(4096, 1000))}));
    ASSERT_EQ(w.result, 0);
    w.c.imgdata.sizes.flip = 99;
    w.c.selectCRXTrack();
    EXPECT_EQ(w.c.imgdata.sizes.flip, flip) << orientation;
  }
}

TEST(Cr3Select, ShotSelectTakesTheSecondOfTwoEqualRawTracks) {
  CrxHeader h;
  const Bytes file = camera({rawTrack(h, oneSample(1000, 10)), rawTrack(h, oneSample(2000, 20))});
  Identified first(file);
  EXPECT_EQ(first->crx_track_selected, 0);
  EXPECT_EQ(first->imgdata.identity.raw_count, 2u);
  Identified second(file, [](Corvid& c) { c.imgdata.options.shot_select = 1; });
  EXPECT_EQ(second->crx_track_selected, 1);
  EXPECT_EQ(second->unpacker_data.data_offset, 2000);
}

TEST(Cr3Select, FramesOfAMultiFrameTrack) {
  CrxHeader h;
  TrackTables t;
  t.chunk_offsets = {1000, 5000};
  t.samples_per_chunk = 3;  // five samples: 3 in the first chunk, 2 in the second
  t.sizes = {10, 20, 30, 40, 50};
  const Bytes file = camera({rawTrack(h, t)});
  Identified third(file, [](Corvid& c) { c.imgdata.options.shot_select = 3; });
  EXPECT_EQ(third->imgdata.identity.raw_count, 5u);
  EXPECT_EQ(third->unpacker_data.data_offset, 5000);
  EXPECT_EQ(third->unpacker_data.data_size, 40);
  EXPECT_EQ(third->selectCRXFrame(0, 2), 0);
  EXPECT_EQ(third->crx_header[0].sample_offset, 1030);
  EXPECT_EQ(third->crx_header[0].sample_size, 30u);
  EXPECT_EQ(third->selectCRXFrame(0, 5), -1);
  EXPECT_EQ(third->selectCRXFrame(16, 0), -1);

  // Shot 7 is held to frame 5, which is not below the five samples.
  Identified seventh(file, [](Corvid& c) { c.imgdata.options.shot_select = 7; });
  EXPECT_EQ(seventh->crx_track_selected, -1);
  EXPECT_STRNE(seventh.decoder(), "crxLoadRaw()");
}

TEST(Cr3Select, FrameWalkStopsAtTheEndOfTheSizeTable) {
  CrxHeader h;
  TrackTables t;
  t.chunk_offsets = {1000};
  t.samples_per_chunk = 1000000;  // far more than the size table holds
  t.sizes = {10, 20};
  Identified id(camera({rawTrack(h, t)}));
  EXPECT_EQ(id->selectCRXFrame(0, 1), 0);
  EXPECT_EQ(id->crx_header[0].sample_offset, 1010);
  EXPECT_EQ(id->selectCRXFrame(0, 2), -1);
  // Without either half of its sample-to-chunk table a track selects no frame.
  crx_data_header_t& track = id->crx_header[0];
  const uint32_t count = track.sample_to_chunk_count;
  ASSERT_GT(count, 0u);
  track.sample_to_chunk_count = 0;
  EXPECT_EQ(id->selectCRXFrame(0, 1), -1);
  track.sample_to_chunk_count = count;
  uint32_t* const table = track.sample_to_chunk;
  track.sample_to_chunk = nullptr;
  EXPECT_EQ(id->selectCRXFrame(0, 1), -1);
  track.sample_to_chunk = table;
  EXPECT_EQ(id->selectCRXFrame(0, 1), 0);
}

TEST(Cr3Select, LargestJpegTrackBecomesThePreview) {
  CrxHeader h;
  const Bytes file = camera({jpegTrack(oneSample(3000, 500)), rawTrack(h, oneSample(1000, 10)),
                             jpegTrack(oneSample(4000, 900))});
  Identified id(file);
  EXPECT_EQ(id->unpacker_data.thumb_offset, 4000);
  EXPECT_EQ(id->unpacker_data.thumb_length, 900u);
  EXPECT_EQ(id->imgdata.thumbnail_list.count, 2);
}

// The top-level uuid box of the large JPEG preview: a 32-byte header that
// names "PRVW" and gives the size, then the JPEG.
Bytes largePreview(unsigned width, unsigned height, const Bytes& jpeg) {
  Bytes p = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
             0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
  Bytes header(32, 0);
  std::memcpy(header.data() + 12, "PRVW", 4);
  header[22] = uint8_t(width >> 8);
  header[23] = uint8_t(width);
  header[24] = uint8_t(height >> 8);
  header[25] = uint8_t(height);
  return box("uuid", cat({p, header, jpeg}));
}

// A camera file cut inside its media data: the full-size JPEG track lies
// past the end, and the large preview before the media data is whole. It is
// listed and becomes the file's preview.
TEST(Cr3Select, WholeLargePreviewStandsInForACutJpegTrack) {
  CrxHeader h;
  const Bytes jpeg(600, 0xAB);
  Bytes moov;
  for (const Bytes& t : {rawTrack(h, oneSample(1000, 10)), jpegTrack(oneSample(90000, 5000))})
    moov.insert(moov.end(), t.begin(), t.end());
  const Bytes preview = largePreview(1620, 1080, jpeg);
  const Bytes file = cat({ftyp(), box("moov", moov), preview, box("mdat", Bytes(2048, 0))});
  const long long previewData = (long long)(ftyp().size() + 8 + moov.size() + 8 + 16 + 32);

  Corvid c(2);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  const corvid_thumbnail_list_t& list = c.imgdata.thumbnail_list;
  bool listed = false;
  for (int i = 0; i < list.count; i++)
    listed |= list.items[i].offset == previewData && list.items[i].width == 1620 && list.items[i].height == 1080 &&
              list.items[i].length == jpeg.size();
  EXPECT_TRUE(listed);
  EXPECT_EQ(c.unpacker_data.thumb_offset, previewData);
  EXPECT_EQ(c.unpacker_data.thumb_length, jpeg.size());
  EXPECT_EQ(c.imgdata.thumbnail.width, 1620);
  EXPECT_EQ(c.imgdata.thumbnail.height, 1080);
}

// Of the JPEG tracks the largest sample is the preview; of two of one size
// the first stays it, and only the preview chosen so far is listed.
TEST(Cr3Select, TheLargestJpegTrackIsThePreviewAndTheFirstOfEqualOnes) {
  for (uint32_t second : {500u, 501u}) {
    SCOPED_TRACE(second);
    CrxHeader h;
    const Bytes file =
        camera({rawTrack(h, oneSample(1000, 10)), jpegTrack(oneSample(2000, 500)), jpegTrack(oneSample(4000, second))});
    Identified id(file);
    const long long want = second > 500 ? 4000 : 2000;
    EXPECT_EQ(id->unpacker_data.thumb_offset, want);
    EXPECT_EQ(id->unpacker_data.thumb_length, second > 500 ? second : 500u);
    const corvid_thumbnail_list_t& list = id->imgdata.thumbnail_list;
    bool first = false, other = false;
    for (int i = 0; i < list.count; i++) {
      first |= list.items[i].offset == 2000;
      other |= list.items[i].offset == 4000;
    }
    EXPECT_TRUE(first);
    EXPECT_EQ(other, second > 500);
  }
}

// Timed metadata: records of the CTMD stream carrying a TIFF-coded note.

void ctmdLe32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; k++) b.push_back(uint8_t(v >> (8 * k)));
}

// A record of the CTMD stream (little-endian): length, type, a 12-byte
// header, then its body.
Bytes ctmdRecord(unsigned type, const Bytes& body) {
  Bytes r;
  ctmdLe32(r, uint32_t(12 + body.size()));
  r.push_back(uint8_t(type));
  r.push_back(0);
  r.resize(12, 0);
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

// A sub-record of a CTMD record: the length it claims, its tag, its data.
Bytes ctmdSub(uint32_t len, uint32_t tag, const Bytes& data) {
  Bytes s;
  ctmdLe32(s, len);
  ctmdLe32(s, tag);
  s.insert(s.end(), data.begin(), data.end());
  return s;
}

TEST(Cr3Ctmd, RecordErrors) {
  const Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0};
  const Bytes badTiff = {'I', 'I', 42, 0, 9, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    Bytes stream;
    int expected;
  } cases[] = {
      {"good note", ctmdRecord(7, ctmdSub(20, 0x927C, tiff)), 0},
      {"bad TIFF header", ctmdRecord(8, ctmdSub(20, 0x927C, badTiff)), -13},
      {"short sub-record", ctmdRecord(7, cat({ctmdSub(4, 0x927C, tiff)})), -12},
      {"empty sub-record before the note", ctmdRecord(7, cat({ctmdSub(8, 0x1234, {}), ctmdSub(20, 0x927C, tiff)})), 0},
      {"sub-record one byte short of its header", ctmdRecord(7, cat({ctmdSub(7, 0x1234, {0}), ctmdSub(20, 0x927C, tiff)})), -12},
      {"sub-record past its record", ctmdRecord(7, ctmdSub(40, 0x927C, tiff)), -11},
      {"zero-length record", Bytes(16, 0), -11},
  };
  for (const Case& k : cases) {
    Bytes file(64, 0);
    const long long at = (long long)file.size();
    file.insert(file.end(), k.stream.begin(), k.stream.end());
    file.resize(file.size() + 64, 0);
    Corvid_buffer_datastream s(file.data(), file.size());
    Corvid c(2);
    c.internal_data.input = &s;
    c.crx_track_last = 0;
    c.crx_header[0].media_type = 3;
    c.crx_header[0].sample_offset = at;
    c.crx_header[0].sample_size = (uint32_t)k.stream.size();
    EXPECT_EQ(c.parseCR3_CTMD(0), k.expected) << k.what;
    EXPECT_EQ(c.unpacker_data.ctmd_record_flag, 0) << k.what;
    c.crx_header[0].media_type = 2;
    EXPECT_EQ(c.parseCR3_CTMD(0), -10) << k.what;
    c.internal_data.input = nullptr;
  }
}

// A CTMD record of the given type holding one TIFF-coded Canon maker note
// (tag 0x927C).
Bytes ctmdNoteRecord(unsigned type, const Bytes& note) {
  return ctmdRecord(type, ctmdSub(uint32_t(8 + note.size()), 0x927C, note));
}

Bytes canonNote(uint16_t tag, kmo::test::TiffBuilder::Type type, std::vector<int64_t> values) {
  kmo::test::TiffBuilder note;
  note.addIfd().add(tag, type, std::move(values));
  return note.build();
}

// The records of a timed-metadata sample in turn: the maker notes of
// records 7, 8 and 9 go to the metadata callback with their type, length
// and place; other records, and other entries of a record, are passed by.
TEST(Cr3Ctmd, NotesOfEachRecordReachTheCallback) {
  const Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0};
  const Bytes r7 = ctmdRecord(7, cat({ctmdSub(16, 0x1234, Bytes(8, 0)), ctmdSub(20, 0x927C, tiff)}));
  const Bytes r5 = ctmdRecord(5, ctmdSub(4, 0x927C, tiff));  // damaged, but never read
  const Bytes r9 = ctmdRecord(9, ctmdSub(20, 0x927C, tiff));
  const Bytes stream = cat({r7, r5, r9});
  Bytes file(64, 0);
  const long long at = (long long)file.size();
  file.insert(file.end(), stream.begin(), stream.end());
  file.resize(file.size() + 64, 0);

  struct Call {
    int tag, type, len;
    unsigned order;
    long long base;
  };
  std::vector<Call> calls;
  Corvid_buffer_datastream s(file.data(), file.size());
  Corvid c(2);
  c.set_exifparser_handler(
      [](void* data, int tag, int type, int len, unsigned order, void*, long long base) {
        static_cast<std::vector<Call>*>(data)->push_back({tag, type, len, order, base});
      },
      &calls);
  c.internal_data.input = &s;
  c.crx_track_last = 0;
  c.crx_header[0].media_type = 3;
  c.crx_header[0].sample_offset = at;
  c.crx_header[0].sample_size = (uint32_t)stream.size();
  EXPECT_EQ(c.parseCR3_CTMD(0), 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].tag, 7 << 20 | 0x8927C);
  EXPECT_EQ(calls[0].type, 7);
  EXPECT_EQ(calls[0].len, 12);
  EXPECT_EQ(calls[0].order, 0x4949u);
  EXPECT_EQ(calls[0].base, at + 12 + 16 + 8);
  EXPECT_EQ(calls[1].tag, 9 << 20 | 0x8927C);
  EXPECT_EQ(calls[1].base, at + (long long)(r7.size() + r5.size()) + 12 + 8);
  // A sample too short for a record, and tracks out of range.
  c.crx_header[0].sample_size = 6;
  calls.clear();
  EXPECT_EQ(c.parseCR3_CTMD(0), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(c.parseCR3_CTMD(-1), -10);
  EXPECT_EQ(c.parseCR3_CTMD(CORVID_CRX_TRACKS), -10);
  c.internal_data.input = nullptr;
}

TEST(Cr3Ctmd, MultiShotRecordOfTheTimedMetadataEvensTheMultipliers) {
  // A multi-shot file's data is white-balanced already: when the timed
  // metadata's maker notes carry the multi-shot record, the multipliers are
  // even once the track is read, although a later record set them.
  using kmo::test::TiffBuilder;
  const struct {
    const char* what;
    std::vector<int64_t> multishot;
    float red, blue;
  } cases[] = {
      {"multi-shot record", {1, 2, 0, 0}, 1024, 1024},
      {"no second word", {1, 0, 0, 0}, 500, 700},
  };
  for (const auto& k : cases) {
    TiffBuilder cmt1;
    cmt1.addIfd().addText(0x010F, "Canon").addText(0x0110, "Canon EOS R6");
    const Bytes stream = cat({ctmdNoteRecord(8, canonNote(0x4021, TiffBuilder::LONG, k.multishot)),
                              ctmdNoteRecord(7, canonNote(0x00A4, TiffBuilder::SHORT, {500, 1024, 700}))});
    // The stream sits at the start of the media data, after ftyp and moov.
    auto fileWith = [&](uint64_t at) {
      CrxHeader h;
      Bytes moov = cat({canonUuid(box("CMT1", cmt1.build())), rawTrack(h, oneSample(1000, 10)),
                        track("meta", stsd("CTMD"), oneSample(at, uint32_t(stream.size())))});
      return cat({ftyp(), box("moov", moov), box("mdat", cat({stream, Bytes(8192, 0)}))});
    };
    const uint64_t at = fileWith(0).size() - 8192 - stream.size();
    Identified id(fileWith(at));
    SCOPED_TRACE(k.what);
    EXPECT_EQ(id->cr3_ctmd_parsed, 1);
    EXPECT_STREQ(id->imgdata.identity.make, "Canon");
    const float* m = id->imgdata.color.camera_multipliers;
    EXPECT_FLOAT_EQ(m[0], k.red);
    EXPECT_FLOAT_EQ(m[1], 1024);
    EXPECT_FLOAT_EQ(m[2], k.blue);
  }
}

// A CR3 file's tracks belong to it: freeing them empties every track that
// had tables (no count left beside a freed table), and the reset before
// the next file leaves no track chosen, no metadata lengths and no timed
// metadata read, as on a new object.
TEST(Cr3Select, TheTracksAndMetadataOfAFileGoWithIt) {
  using kmo::test::TiffBuilder;
  TiffBuilder cmt1;
  cmt1.addIfd().addText(0x010F, "Canon").addText(0x0110, "Canon EOS R6");
  const Bytes stream = ctmdNoteRecord(7, canonNote(0x00A4, TiffBuilder::SHORT, {500, 1024, 700}));
  CrxHeader h;
  auto fileWith = [&](uint64_t at) {
    Bytes moov = cat({canonUuid(box("CMT1", cmt1.build())), rawTrack(h, oneSample(1000, 10)),
                      track("meta", stsd("CTMD"), oneSample(at, uint32_t(stream.size())))});
    return cat({ftyp(), box("moov", moov), box("mdat", cat({stream, Bytes(8192, 0)}))});
  };
  const uint64_t at = fileWith(0).size() - 8192 - stream.size();
  auto unused = [](const Corvid& c) {
    EXPECT_EQ(c.crx_track_selected, -1);
    EXPECT_EQ(c.crx_track_last, -1);
    EXPECT_EQ(c.cr3_cmt1_length, 0);
    EXPECT_EQ(c.cr3_cmt2_length, 0);
    EXPECT_EQ(c.cr3_ctmd_parsed, 0);
    for (int i = 0; i < CORVID_CRX_TRACKS; i++) EXPECT_EQ(c.crx_header[i].media_type, 0u) << i;
  };
  unused(Corvid(2));

  Identified id(fileWith(at));
  ASSERT_EQ(id.error, 0);
  Corvid& c = *id;
  ASSERT_EQ(c.crx_track_selected, 0);
  ASSERT_EQ(c.crx_track_last, 1);
  ASSERT_GT(c.cr3_cmt1_length, 0);
  ASSERT_EQ(c.cr3_ctmd_parsed, 1);
  const int held = c.tracked_allocation_count();
  c.parseCR3_Free();
  EXPECT_EQ(c.crx_track_last, -1);
  EXPECT_LE(c.tracked_allocation_count(), held - 4);  // both tracks' offsets and sizes
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    const crx_data_header_t& t = c.crx_header[i];
    EXPECT_EQ(t.sample_to_chunk, nullptr);
    EXPECT_EQ(t.chunk_offsets, nullptr);
    EXPECT_EQ(t.sample_sizes, nullptr);
    EXPECT_EQ(t.sample_to_chunk_count, 0u);
    EXPECT_EQ(t.sample_count, 0u);
    EXPECT_EQ(t.uniform_sample_size, 0u);
    EXPECT_EQ(t.chunk_count, 0u);
  }
  c.crx_track_last = 1;
  c.recycle();
  unused(c);
}

// Real CR3 files: reference values read with a metadata tool (capture times
// as UTC seconds).
TEST(Cr3Samples, IdentifyWithReferenceValues) {
  KMO_NEED_SAMPLES();
  struct Ref {
    const char* file;
    const char* model;
    float iso, shutter, aperture, focal;
    long long time;
    unsigned raw_width, raw_height;
  } refs[] = {
      {"canon/CanonRaw.cr3", "EOS M50", 12800, 0.0125f, 3.5f, 15, 1519214936, 6288, 4056},
      {"canon/canon-r6.cr3", "EOS R6", 25600, 0.01f, 2.8f, 100, 1757190287, 5568, 3708},
      {"canon/Canon-R6-pruned.CR3", "EOS R6", 100, 0.25f, 25, 200, 1620822081, 3584, 2386},
  };
  const kmo::test::FixedTimeZone utc;
  for (const Ref& r : refs) {
    Corvid c(2);
    ASSERT_EQ(c.open_file(kmo::test::samplePath(r.file).c_str()), 0) << r.file;
    EXPECT_STREQ(c.imgdata.identity.make, "Canon") << r.file;
    EXPECT_STREQ(c.imgdata.identity.model, r.model) << r.file;
    EXPECT_FLOAT_EQ(c.imgdata.exposure.iso_speed, r.iso) << r.file;
    EXPECT_NEAR(c.imgdata.exposure.shutter, r.shutter, 1e-6) << r.file;
    EXPECT_NEAR(c.imgdata.exposure.aperture, r.aperture, 1e-5) << r.file;
    EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, r.focal) << r.file;
    EXPECT_EQ(c.imgdata.exposure.timestamp, r.time) << r.file;
    ASSERT_GE(c.crx_track_selected, 0) << r.file;
    const crx_data_header_t& h = c.crx_header[c.crx_track_selected];
    EXPECT_EQ((unsigned)h.width, r.raw_width) << r.file;
    EXPECT_EQ((unsigned)h.height, r.raw_height) << r.file;
    EXPECT_EQ(c.imgdata.sizes.raw_width, r.raw_width) << r.file;
    EXPECT_EQ(c.imgdata.sizes.raw_height, r.raw_height) << r.file;
    EXPECT_STREQ(c.unpack_function_name(), "crxLoadRaw()") << r.file;
  }
}

TEST(Cr3Samples, RfLensIsKnownByItsLensType) {
  // The R6's RF 70-200mm F2.8L IS USM: lens ID 61182 in the camera
  // settings, RF lens type 266 in the file information.
  KMO_NEED_SAMPLES();
  Corvid c(2);
  ASSERT_EQ(c.open_file(kmo::test::samplePath("canon/Canon-R6-pruned.CR3").c_str()), 0);
  EXPECT_EQ(c.imgdata.lens.makernotes.lens_mount, 6);
  EXPECT_EQ(c.imgdata.makernotes.canon.rf_lens_id, 266);
  EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, 266u);
}

}  // namespace
