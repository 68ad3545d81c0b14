// The per-model rules of fine-tuning swept over every body and variant they
// name: each case's whole outcome (sizes, margins, pattern, levels, loader,
// names, curve) is held against fine_tune_rules_snapshots.txt, so a changed
// constant or a lost statement in any rule moves its line. Write the file
// anew on purpose with KMO_WRITE_FINE_TUNE_RULES=<path>.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace {

// The underlying type is unsigned and the enumerators are unscoped, so a value goes into
// Rule::maker without a cast and from there into maker_index as it stands. The numbers therefore
// have to stay equal to the maker indices the fine-tuning compares with. Cases for makers without
// an enumerator give the bare number, as 12, 35 and 58 do below.
enum Maker : unsigned {
  kApple = 3,
  kCanon = 8,
  kFujifilm = 18,
  kKodak = 29,
  kKonica = 30,
  kLeaf = 31,
  kMinolta = 40,
  kNikon = 43,
  kOlympus = 45,
  kPanasonic = 47,
  kPentax = 49,
  kRicoh = 56,
  kRollei = 57,
  kSamsung = 59,
  kSinar = 61,
  kSony = 63,
  kOther = 64,
};

// One case: the body to pretend to be and what to change before fine-tuning runs. It is filled by
// position, so the order of the fields is part of how the table rows read. A row that needs a
// setup has to spell out fsize and flen first, which is why so many rows carry a plain "0, 4096".
struct Rule {
  // Key of the case in the reference and in the tests' maps, so it has to be unique. Renaming a
  // case means renaming its line in the reference as well.
  std::string name;
  unsigned maker;
  // Only the pointer is kept, so the text has to outlive the rule table. The rows pass string
  // literals.
  const char* model;
  // tune() narrows both to unsigned short, so a side has to stay below 65536.
  unsigned raw_width, raw_height;
  // File sizes as told to identify_finetune_dcr, not measured from the bytes. The two may differ:
  // the ISG cases claim 6291456 bytes while their buffer holds 0x300000 + 0x20000 = 3276800.
  long long fsize = 0, flen = 4096;
  // Runs after tune() has set its starting values, so it can override them, and before the stream
  // is made, so it may also resize the bytes. Empty means the starting values are used as they
  // are.
  std::function<void(Corvid&, std::vector<uint8_t>&)> setup = nullptr;
};

// Writes the low 16 bits of v with the high byte first: 480 is 0x01E0 and becomes 01 E0. The index
// is not checked, so at + 1 has to lie inside the vector.
void put16be(std::vector<uint8_t>& b, size_t at, unsigned v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// Flattens the state after fine-tuning into one line, the unit that both the reference and the
// substring checks below work on. A field that is not printed here is not guarded by any case.
// Changing the format moves every line of the reference and can break the searches for "|m", "raw"
// and "|loader 31|".
std::string outcomeText(const Corvid& c) {
  const auto& I = c.imgdata.identity;
  const auto& S = c.imgdata.sizes;
  const auto& C = c.imgdata.color;
  const auto& U = c.unpacker_data;
  // snprintf cuts the text at this size and still terminates it. The curve digest comes last, so
  // it would be the first thing lost if the line outgrew the buffer.
  char line[1024];
  // The curve is too long to print, so its raw bytes are reduced to a digest. One changed entry is
  // enough to change the text.
  kmo::test::OutcomeDigest curve;
  curve.add(C.curve, sizeof C.curve);
  // The arguments follow the format string one by one, so a new field has to go into both at the
  // same place. color_desc is printed with a limit of four characters, and byte_order is masked to
  // 16 bits so that %04x shows four digits even for a negative short. The loader appears as its
  // number because a function pointer would not print the same from one build to the next.
  snprintf(
      line, sizeof line,
      "%s|%s|%s|m%u|%ux%u raw %ux%u at %u,%u|c%d %08x %.4s|max %u black %u|bits %d flags %d off %lld "
      "bo %04x samples %d count %u|aspect %.6f flip %d iso %g|loader %d|mask0 %d %d %d %d mask1 %d %d %d %d|"
      "cam %g %g %g %g pre %g %g %g %g ab %g %g %g %g|thumb %u %u %lld %u %d|curve %s",
      I.make, I.model, I.normalized_model, I.maker_index, S.width, S.height, S.raw_width, S.raw_height,
      S.left_margin, S.top_margin, I.colors, I.filters, I.color_desc, C.maximum, C.black, U.sample_bits,
      U.load_flags, (long long)U.data_offset, U.byte_order & 0xFFFF, U.raw_samples, I.raw_count,
      S.pixel_aspect, S.flip, c.imgdata.exposure.iso_speed, int(c.loader_id()), S.masked_areas[0][0],
      S.masked_areas[0][1], S.masked_areas[0][2], S.masked_areas[0][3], S.masked_areas[1][0],
      S.masked_areas[1][1], S.masked_areas[1][2], S.masked_areas[1][3], C.camera_multipliers[0],
      C.camera_multipliers[1], C.camera_multipliers[2], C.camera_multipliers[3], C.pre_multipliers[0],
      C.pre_multipliers[1], C.pre_multipliers[2], C.pre_multipliers[3], c.imgdata.exposure.analog_balance[0],
      c.imgdata.exposure.analog_balance[1], c.imgdata.exposure.analog_balance[2],
      c.imgdata.exposure.analog_balance[3], U.thumb_width, U.thumb_height, (long long)U.thumb_offset,
      U.thumb_misc, U.thumb_format, curve.hex().c_str());
  return line;
}

using Setup = std::function<void(Corvid&, std::vector<uint8_t>&)>;

// Gives a setup that writes the camera type the Olympus rules go by. The closure keeps the
// pointer, not the text, and runs long after this call has returned, so type has to be a string
// literal or something that lives as long.
Setup olympusType(const char* type) {
  return [type](Corvid& c, std::vector<uint8_t>&) {
    snprintf(c.imgdata.makernotes.olympus.camera_type2, sizeof c.imgdata.makernotes.olympus.camera_type2,
             "%s", type);
  };
}

// A Leaf back's samples per pixel and tiles (a width of 0 leaves it).
Setup leafLayout(int samples, unsigned tile_length, unsigned tile_width) {
  // Captures by value because the setup runs after leafLayout has returned and its parameters are
  // gone.
  return [=](Corvid& c, std::vector<uint8_t>&) {
    c.unpacker_data.raw_samples = samples;
    c.unpacker_data.tile_length = tile_length;
    if (tile_width) c.unpacker_data.tile_width = tile_width;
  };
}

// Setup for rules that go by camera ID rather than by model name. The Pentax and the Sony rows
// share it, since both read the same unique_camera_id field.
Setup cameraId(unsigned long long id) {
  return [id](Corvid& c, std::vector<uint8_t>&) { c.imgdata.makernotes.unique_camera_id = id; };
}

// The rows of the rule tables, one case each, from the bodies they name.
void addTableRows(std::vector<Rule>& all) {
  // The frame is 6000x4000 for the whole list, so what differs between these lines comes from the
  // model name and not from the size.
  for (const char* m :
       {"D40X",  "D60",       "D80",   "D3000", "D3",   "D3S",  "D700",  "D3100", "D5000", "D90", "D5100",
        "D7000", "COOLPIX A", "D3200", "D600",  "D610", "D800", "D800E", "D4",    "Df",    "D500"})
    all.push_back({(std::string("nikon trim ") + m), kNikon, m, 6000, 4000});
  // An ID appears more than once where the width matters too: 78550 is tried at 6304 and at 5000,
  // 77680 at 5000 and at 4959.
  struct Id {
    unsigned long long id;
    unsigned width;
  } const pentax[] = {{77420, 4352}, {77310, 4352}, {77680, 5000}, {77680, 4959}, {77681, 5000},
                      {77430, 5000}, {77980, 6080}, {78520, 6080}, {78370, 6080}, {78420, 6304},
                      {77240, 4736}, {78550, 6304}, {78550, 5000}, {77760, 6080}, {77320, 7424},
                      {78380, 6112}, {78380, 6000}};
  for (const Id& k : pentax) {
    // The ID alone would give two cases the same name, so the width goes in as well, as in "pentax
    // id 77680 width 4959".
    const std::string name = "pentax id " + std::to_string(k.id) + " width " + std::to_string(k.width);
    all.push_back({name, kPentax, "K body", k.width, 4100, 0, 4096, cameraId(k.id)});
  }
  // These IDs are run at one size, 4000x2700, so the ID is enough to keep the names apart.
  for (unsigned long long id : {76145ull, 76180ull, 76230ull, 76450ull, 77970ull, 78400ull}) {
    const std::string name = "pentax old id " + std::to_string(id);
    all.push_back({name, kPentax, "K body", 4000, 2700, 0, 4096, cameraId(id)});
  }
  // ID 78400 again with a much larger frame than the 4000x2700 of the loop above. The word "wide"
  // keeps its name from clashing with "pentax old id 78400".
  all.push_back({"pentax id 78400 wide", kPentax, "K body", 7392, 4950, 0, 4096, cameraId(78400)});
  // Pairs of raw width and raw height. One width comes with several heights, for instance 3130
  // with 1743, 2055 and 2319, so a rule that looked at the width alone would show. A short is wide
  // enough, as the largest value is 10480.
  const short panasonic[][2] = {{3130, 1743}, {3130, 2055}, {3130, 2319}, {3170, 2103}, {3170, 2367},
                                {3177, 2367}, {3304, 2458}, {3330, 2463}, {3330, 2479}, {3370, 1899},
                                {3370, 2235}, {3370, 2511}, {3690, 2751}, {3710, 2751}, {3724, 2450},
                                {3770, 2487}, {3770, 2799}, {3880, 2170}, {4060, 3018}, {4290, 2391},
                                {4330, 2439}, {4508, 2962}, {4508, 3330}, {10480, 7794}};
  for (const auto& k : panasonic) {
    const std::string name = "panasonic " + std::to_string(k[0]) + "x" + std::to_string(k[1]);
    // The casts are needed because a braced initialiser refuses to narrow a short to unsigned. The
    // setup lowers the visible height by 20 rows, so 3130x1743 starts with a height of 1723
    // against a raw height of 1743, and the outcome tells which of the two a rule worked from.
    all.push_back({name, kPanasonic, "DMC body", unsigned(k[0]), unsigned(k[1]), 0, 1 << 24,
                   [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.sizes.height -= 20; }});
  }
}

// Runs fine-tuning on a body of `r` over zeroed file bytes (4 KiB unless the
// setup grows them) and gives its outcome.
std::string tune(const Rule& r, const char* head_text = "") {
  // A fresh buffer and a fresh Corvid for each call, so no case can see what an earlier one left
  // behind and the order of the rows does not matter.
  std::vector<uint8_t> bytes(4096, 0);
  Corvid c(2);
  // Has to come before the assignments below, since it resets the object and would wipe them.
  c.recycle();
  auto& I = c.imgdata.identity;
  I.maker_index = r.maker;
  // The make is a made-up word such as "Maker8", so a rule can recognise the maker only through
  // maker_index.
  snprintf(I.make, sizeof I.make, "Maker%u", r.maker);
  // model and normalized_model start out equal. A rule that rewrites just one of them is then
  // visible in the outcome line.
  snprintf(I.model, sizeof I.model, "%s", r.model);
  snprintf(I.normalized_model, sizeof I.normalized_model, "%s", r.model);
  auto& S = c.imgdata.sizes;
  // Visible and raw size start equal and the margins are left alone, so a trim shows up as a
  // difference between the two sizes or as a margin.
  S.raw_width = S.width = (unsigned short)r.raw_width;
  S.raw_height = S.height = (unsigned short)r.raw_height;
  // Gives the eight entries values of their own, 1 to 4 in the first area and 11 to 14 in the
  // second; i = 1, k = 2 gives 13. A rule that clears, swaps or overwrites one entry cannot go
  // unnoticed.
  for (int i = 0; i < 2; i++)
    for (int k = 0; k < 4; k++) S.masked_areas[i][k] = 10 * i + k + 1;
  I.colors = 3;
  // Starting values no rule sets, so a rule that sets one shows.
  I.filters = 0xE1E1E1E1;
  c.imgdata.color.maximum = 3000;
  // Uneven multipliers, so that a rule that resets, scales or reorders them changes the line. The
  // fourth keeps the value it has after recycle().
  c.imgdata.color.camera_multipliers[0] = 2.f;
  c.imgdata.color.camera_multipliers[1] = 1.f;
  c.imgdata.color.camera_multipliers[2] = 1.5f;
  c.unpacker_data.sample_bits = 13;
  // Cases with a computed file length count on this offset. "panasonic packed size" passes 2048 +
  // 800 * 100, which leaves 80000 bytes of data, or 800 bytes for each of its 100 rows.
  c.unpacker_data.data_offset = 2048;
  // The TIFF mark "MM" for big-endian. The setups that plant 16-bit header values for the
  // QuickTake write them with put16be to match.
  c.unpacker_data.byte_order = 0x4D4D;
  // Has to stay between the starting values and the stream. Earlier, its changes would be
  // overwritten; later, a setup that calls assign() could move the bytes while the stream still
  // points at the old block.
  if (r.setup) r.setup(c, bytes);
  Corvid_buffer_datastream stream(bytes.data(), bytes.size());
  c.internal_data.input = &stream;
  // Filled with zeros and longer than the texts passed in, so a rule may compare bytes past the
  // end of the text and finds zeros there. The copy goes through "%s" and so ends at the first
  // zero byte of head_text.
  char head[64] = {};
  snprintf(head, sizeof head, "%s", head_text);
  // The two steps work on the same object, so the second one sees the sizes the Pentax step has
  // already trimmed. Swapping them would change what its rules match on.
  c.identify_finetune_pentax();
  c.identify_finetune_dcr(head, r.fsize, r.flen);
  std::string out = outcomeText(c);
  // stream is declared after c and is destroyed before it. Without this line c would run its
  // destructor while holding a pointer to a dead object.
  c.internal_data.input = nullptr;
  return out;
}

// Hands out the one shared list of cases. It is built on the first call and kept for the life of
// the program, so both tests sweep exactly the same rows.
const std::vector<Rule>& rules() {
  // Built by a lambda that is called on the spot, because the list starts from literal rows and
  // then grows in loops, yet has to end up const.
  static const std::vector<Rule> rules =
      [] {
        std::vector<Rule> all =
            {
                // Canon: small-sensor bodies with rules of their own, and the sRAW frames.
                {"canon 600", kCanon, "PowerShot 600", 1000, 700},
                {"canon a5", kCanon, "PowerShot A5", 1000, 800},
                {"canon a5 zoom", kCanon, "PowerShot A5 Zoom", 1000, 800},
                {"canon a50", kCanon, "PowerShot A50", 1400, 1000},
                {"canon pro70", kCanon, "PowerShot Pro70", 1600, 1100},
                {"canon pro90", kCanon, "PowerShot Pro90 IS", 1900, 1300},
                {"canon g1", kCanon, "PowerShot G1", 2100, 1500},
                {"canon a610", kCanon, "PowerShot A610", 2672, 1968},
                {"canon a610 s2", kCanon, "PowerShot A610", 2672, 1968, 0, 4096,
                 [](Corvid&, std::vector<uint8_t>& b) {
                   // The body and the frame are those of "canon a610". What differs is the file:
                   // 400000 bytes instead of 4096, with a single non-zero byte at 3284. The second
                   // test requires the two outcomes to differ, which proves that the rule reads
                   // the file.
                   b.assign(400000, 0);
                   b[3284] = 200;
                 }},
                {"canon sx220", kCanon, "PowerShot SX220 HS", 4168, 3060},
                {"canon s120", kCanon, "PowerShot S120", 4000, 3000},
                {"canon g16", kCanon, "PowerShot G16", 4176, 3060},
                {"canon sx50", kCanon, "PowerShot SX50 HS", 4176, 3060},
                {"canon other", kCanon, "EOS 5D", 4476, 2954},
                {"canon sraw 3344", kCanon, "EOS 40D", 3344, 2000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.sample_bits = 15; }},
                {"canon sraw 3872", kCanon, "EOS 50D", 3872, 2592, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.sample_bits = 15; }},
                {"canon sraw upright", kCanon, "EOS 7D", 2000, 3000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   // tune() has set raw and visible size to 2000x3000. The raw size is raised by
                   // 100 each way, so this frame is not only taller than wide but also smaller
                   // than its raw frame, unlike the other sRAW cases.
                   c.unpacker_data.sample_bits = 15;
                   c.imgdata.sizes.raw_width = 2100;
                   c.imgdata.sizes.raw_height = 3100;
                 }},
                {"canon sraw 7200", kCanon, "EOS 5DS", 7200, 3888, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.sample_bits = 15; }},
                {"canon orientation", kCanon, "EOS 5D", 4476, 2954, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.makernotes.canon.orientation = 6; }},
                // Nikon: the named bodies and the file-size rules of the early ones.
                {"nikon d1", kNikon, "D1", 2000, 1312},
                {"nikon d1x", kNikon, "D1X", 4028, 1324},
                {"nikon d40", kNikon, "D40", 3040, 2014},
                {"nikon d100", kNikon, "D100", 3034, 2024},
                {"nikon d100 flags", kNikon, "D100", 3034, 2024, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.load_flags = 3; }},
                {"nikon d200", kNikon, "D200", 3904, 2616},
                {"nikon d2h", kNikon, "D2H", 2496, 1632},
                {"nikon d2x 3264", kNikon, "D2X", 3264, 2868},
                {"nikon d2x other", kNikon, "D2Xs", 4320, 2868},
                {"nikon d300", kNikon, "D300", 4352, 2868},
                {"nikon p7700", kNikon, "COOLPIX P7700", 4032, 3024},
                {"nikon p340", kNikon, "COOLPIX P340", 4032, 3024},
                {"nikon p7100", kNikon, "COOLPIX P7100", 3744, 2784},
                {"nikon p7100 iso", kNikon, "COOLPIX P7100", 3744, 2784, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.exposure.iso_speed = 200; }},
                {"nikon b700", kNikon, "COOLPIX B700", 5248, 3936},
                {"nikon 1 j1", kNikon, "1 J1", 3904, 2616},
                {"nikon e size 1581060", kNikon, "E900", 1300, 1000, 1581060},
                {"nikon e size 4771840", kNikon, "E990", 2100, 1500, 4771840},
                {"nikon e995 4771840", kNikon, "E995", 2100, 1500, 4771840},
                {"nikon e size 4775936", kNikon, "E3500", 2100, 1500, 4775936},
                {"nikon e size 5869568", kNikon, "E4300", 2300, 1700, 5869568},
                {"nikon e2500", kNikon, "E2500", 1700, 1300},
                // Makers reached through the other rules.
                {"konica 400z", kKonica, "KD-400Z", 2400, 1800},
                {"konica 510z", kKonica, "KD-510Z", 2700, 2000},
                {"konica other", kKonica, "KD-300Z", 2400, 1800},
                {"minolta g600", kMinolta, "DiMAGE G600", 2900, 2200},
                {"minolta g500", kMinolta, "DiMAGE G500", 2700, 2000},
                {"minolta g400", kMinolta, "DiMAGE G400", 2400, 1800},
                {"minolta a2 method 82 cfa 4", kMinolta, "DiMAGE A2", 3300, 2500, 5869568, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   // Storage method, pattern code and bit depth come from the maker notes here.
                   // The next Minolta case uses another method and another code and leaves the bit
                   // depth unset, so both settings are seen with two values.
                   c.imgdata.makernotes.minolta_storage_method = 82;
                   c.imgdata.makernotes.minolta_cfa = 4;
                   c.imgdata.makernotes.minolta_bit_depth = 14;
                 }},
                {"minolta 7 method 89 cfa 1", kMinolta, "DYNAX 7D", 3000, 2000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   c.imgdata.makernotes.minolta_storage_method = 89;
                   c.imgdata.makernotes.minolta_cfa = 1;
                 }},
                {"stv680", kOther, "STV680 VGA", 644, 484},
                {"n95", kOther, "N95", 2600, 1960},
                {"640x480", kOther, "640x480", 640, 480},
                {"sinar", kSinar, "eMotion 22", 5344, 4008, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.identity.raw_count = 2; }},
                {"leaf catchlight", kLeaf, "", 2048, 2048, 0, 4096,
                 leafLayout(1, 4096, 0)},
                {"leaf dcb2", kLeaf, "", 2048, 2048, 0, 4096,
                 leafLayout(3, 4096, 1024)},
                {"leaf cantare wide", kLeaf, "", 3108, 2096, 0, 4096,
                 leafLayout(1, 4096, 0)},
                {"leaf cantare tall", kLeaf, "Aptus", 2096, 3108, 0, 4096,
                 leafLayout(1, 1000, 1500)},
                {"leaf cantare v", kLeaf, "Volare", 3108, 2096, 0, 4096,
                 leafLayout(1, 4096, 0)},
                {"leaf valeo 3171", kLeaf, "", 3171, 2200, 0, 4096,
                 leafLayout(0, 4096, 0)},
                {"leaf valeo 2116", kLeaf, "", 2116, 3000, 0, 4096,
                 leafLayout(0, 4096, 0)},
                {"quicktake wide", kApple, "QuickTake 100", 0, 0, 0, 4096,
                 [](Corvid&, std::vector<uint8_t>& b) {
                   // The row gives a raw size of 0x0, so the frame can come only from these header
                   // bytes: 480 at 544 and 640 at 546. The tall case swaps the two numbers.
                   put16be(b, 544, 480);
                   put16be(b, 546, 640);
                   put16be(b, 552, 30);
                 }},
                {"quicktake tall", kApple, "QuickTake 150", 0, 0, 0, 4096,
                 [](Corvid&, std::vector<uint8_t>& b) {
                   put16be(b, 544, 640);
                   put16be(b, 546, 480);
                   // The wide case has 30 in this place. Together the two cases cover both
                   // outcomes of a test for that value.
                   put16be(b, 552, 7);
                   // Written as 736 - 6 to show that the field is counted back from offset 736; it
                   // lands on bytes 730 and 731. The wide case leaves them at zero.
                   put16be(b, 736 - 6, 1);
                 }},
                {"kodak easyshare low", kKodak, "EasyShare Z980", 3000, 2000},
                {"kodak easyshare high", kKodak, "EASYSHARE Z1015", 3000, 2000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.data_offset = 0x16000; }},
                {"kodak c603 curve", kKodak, "C603", 2400, 1800},
                {"kodak c330 gamma", kKodak, "C330", 2400, 1800, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   // Clears the starting pattern 0xE1E1E1E1, so the case enters the rules as a
                   // body without a colour filter pattern. The "12MP" case does the same but keeps
                   // the 13 bits.
                   c.imgdata.identity.filters = 0;
                   c.unpacker_data.sample_bits = 24;
                 }},
                {"kodak 12mp gamma", kKodak, "12MP", 2400, 1800, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.identity.filters = 0; }},
                {"kodak dcs4", kKodak, "DCS420", 1548, 1032},
                {"kodak nc2000", kKodak, "NC2000F", 1548, 1032},
                {"kodak eosdcs", kKodak, "EOSDCS3B", 1548, 1032},
                {"kodak dcs660m", kKodak, "DCS660M", 3000, 2000},
                {"kodak d2000c", kKodak, "EOS D2000C", 1760, 1178, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.color.curve[200] = 77; }},
                {"kodak pattern unset", kKodak, "DCS720X", 2000, 1000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.identity.filters = 0xFFFFFFFFu; }},
                {"kodak 20x", kKodak, "DCS520X", 1750, 1160},
                {"kodak dc25", kKodak, "DC25", 256, 244},
                {"kodak dc290", kKodak, "DC290", 512, 244, 0, 200000},
                {"kodak dc280", kKodak, "DC280", 256, 244},
                {"kodak dc40", kKodak, "DC40", 800, 600},
                {"kodak dc50", kKodak, "DC50", 800, 600},
                {"kodak dc120", kKodak, "DC120", 900, 1000},
                {"kodak dc120 jpeg", kKodak, "DC120", 900, 1000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.compression = 7; }},
                {"kodak dcs200", kKodak, "DCS200", 1536, 1024},
                // A file of 6 MiB from maker 58 whose data reads smoothly in big-endian
                // order is the ISG back; in little-endian order it stays as it was.
                {"isg big-endian", 58, "", 3000, 2000, 6291456, 6291456,
                 [](Corvid&, std::vector<uint8_t>& b) {
                   // The samples sit at 0x300000, which is half of the claimed 6291456 bytes. Only
                   // that stretch is backed by real data: 0x10000 samples of two bytes fill the
                   // last 0x20000 bytes of the buffer.
                   b.assign(0x300000 + 0x20000, 0);
                   // A ramp that climbs by 3 from 1000 to 1000 + 511 * 3 = 2533 and starts over
                   // after 512 samples. Read in the right order, neighbours differ by 3. Read in
                   // the wrong one, 1000 (03 E8) becomes 59395 and 1003 (03 EB) becomes 60163, a
                   // jump of 768, and this contrast is what marks the byte order.
                   for (size_t i = 0; i < 0x10000; i++)
                     put16be(b, 0x300000 + 2 * i, unsigned(1000 + (i % 512) * 3));
                 }},
                {"isg little-endian", 58, "", 3000, 2000, 6291456, 6291456,
                 [](Corvid&, std::vector<uint8_t>& b) {
                   b.assign(0x300000 + 0x20000, 0);
                   for (size_t i = 0; i < 0x10000; i++) {
                     // The same ramp as in the big-endian case, so the byte order is the only
                     // difference between the two files.
                     const unsigned v = 1000 + (i % 512) * 3;
                     // Low byte first, so the first sample, 1000, is stored as E8 03.
                     b[0x300000 + 2 * i] = uint8_t(v), b[0x300001 + 2 * i] = uint8_t(v >> 8);
                   }
                 }},
                // Single bodies of the closing rules.
                {"n digital", 12, "N Digital", 3100, 2100},
                {"pixl", kOther, "PIXL", 1000, 800},
                {"fotoman", 35, "Fotoman Pixtura", 800, 600},
                {"rollei 1316", kRollei, "d530flex", 1316, 1031},
                {"rollei 2568", kRollei, "RCP-7325XS", 2568, 1970},
                {"rollei other", kRollei, "db23", 4000, 3000},
                {"vision gras", kOther, "GRAS-50S5C", 2500, 2100},
                {"vision bb500cl", kOther, "BB-500CL", 2500, 2100},
                {"vision bb500ge", kOther, "BB-500GE", 2500, 2100},
                {"vision svs625", kOther, "SVS625CL", 2500, 2100},
                {"foveon wide", kOther, "SD9", 2300, 1000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.identity.is_foveon = 1; }},
                {"foveon tall", kOther, "SD9", 1000, 1600, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.identity.is_foveon = 1; }},
                // Pentax, Samsung and Ricoh frames the first step trims.
                {"pentax 4864", kPentax, "K body", 4864, 3136},
                {"samsung 3936", kSamsung, "GX body", 3936, 2624},
                {"ricoh 4096", kRicoh, "GR", 4096, 3014},
                // Samsung by raw size and model.
                {"samsung 4704", kSamsung, "NX100", 4704, 3130},
                {"samsung nx3000", kSamsung, "NX3000", 5600, 3700},
                {"samsung 3714 5600", kSamsung, "NX1000", 5600, 3714},
                {"samsung 3714 other", kSamsung, "NX300", 5664, 3714},
                {"samsung 6496", kSamsung, "NX1", 6496, 4300},
                {"samsung 6496 black set", kSamsung, "NX1", 6496, 4300, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.color.black = 9; }},
                {"samsung 5664", kSamsung, "NX10", 5664, 3700},
                {"samsung 5632 12", kSamsung, "NX20", 5632, 3700, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.sample_bits = 12; }},
                {"samsung 5632 14", kSamsung, "NX20", 5632, 3700, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.sample_bits = 14; }},
                {"samsung ex1 small", kSamsung, "EX1", 3688, 2760},
                {"samsung ex1 wide", kSamsung, "EX1", 3700, 2760},
                {"samsung wb2000 small", kSamsung, "WB2000", 3728, 2760},
                {"samsung wb2000 wide", kSamsung, "WB2000", 3740, 2760},
                {"samsung wb550", kSamsung, "WB550", 3000, 2000},
                {"samsung ex2f", kSamsung, "EX2F", 4100, 3100},
                // Olympus by camera type.
                {"olympus 457xs", kOlympus, "C5050Z", 2000, 1500, 0, 4096, olympusType("457XS")},
                {"olympus 277xs", kOlympus, "E-10", 2300, 1700, 0, 4096, olympusType("277XS")},
                {"olympus 1404d unpacked", kOlympus, "E-1", 4080, 3001, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   // Size 6 is just enough for the five characters and the terminating zero. The
                   // type is written by hand because this case needs more settings than
                   // olympusType() makes.
                   snprintf(c.imgdata.makernotes.olympus.camera_type2, 6, "1404D");
                   // Loader, bit count and black entry are set ahead of fine-tuning, so the case
                   // shows what the rules do with a file that arrives with them already filled in.
                   c.load_raw = &Corvid::unpacked_load_raw;
                   c.unpacker_data.sample_bits = 10;
                   c.imgdata.color.black_table[0] = 5;
                 }},
                {"olympus 4000s", kOlympus, "E-3", 4100, 3000, 0, 4096, olympusType("4000S")},
                {"olympus 1234d", kOlympus, "C8080", 8180, 2000, 0, 10721280 + 5000, olympusType("1234D")},
                {"olympus 2754d", kOlympus, "E-M1", 8200, 2000, 0, 4096, olympusType("2754D")},
                {"olympus 6854d", kOlympus, "E-M5", 9280, 2000, 0, 4096, olympusType("6854D")},
                {"olympus 3954d", kOlympus, "E-P1", 10400, 2000, 0, 4096, olympusType("3954D")},
                {"olympus 3064d", kOlympus, "E-P2", 3000, 2000, 0, 4096, olympusType("3064D")},
                {"olympus 5064d", kOlympus, "E-P3", 3000, 2000, 0, 4096, olympusType("5064D")},
                {"olympus 3000s unpacked 14", kOlympus, "E-30", 3000, 2000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   snprintf(c.imgdata.makernotes.olympus.camera_type2, 6, "3000S");
                   c.load_raw = &Corvid::unpacked_load_raw;
                   // The maker notes say 14 bits while sample_bits keeps its starting 13. The two
                   // differ on purpose, so the outcome depends on which one a rule goes by.
                   c.imgdata.makernotes.olympus.valid_bits = 14;
                   c.imgdata.color.black = 3;
                   c.imgdata.color.black_table[1] = 2;
                   c.imgdata.color.linear_maximum[2] = 100;
                   // Entries 4 and 5 give the size of a repeating black pattern, here 2 by 2, and
                   // its cells follow from entry 6. The next line therefore fills the last of the
                   // four cells, at 6 + 3 = 9.
                   c.imgdata.color.black_table[4] = c.imgdata.color.black_table[5] = 2;
                   c.imgdata.color.black_table[6 + 3] = 7;
                   // Differs from the 0xE1E1E1E1 that tune() puts into filters, so the line shows
                   // whether the pattern from the EXIF data was taken over.
                   c.unpacker_data.exif_cfa_pattern = 0x16161616;
                 }},
                {"olympus 4100", kOlympus, "E-5", 4100, 2000},
                // Panasonic: the pattern codes and the bits of the maker notes.
                {"panasonic cfa 1", kPanasonic, "DC-G9", 5000, 3700, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.makernotes.panasonic.cfa = 1; }},
                {"panasonic cfa 2", kPanasonic, "DC-G9", 5000, 3700, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.makernotes.panasonic.cfa = 2; }},
                {"panasonic cfa 3 odd margins", kPanasonic, "DMC body", 3170, 2367, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.makernotes.panasonic.cfa = 3; }},
                {"panasonic cfa 4 bits", kPanasonic, "DC-G9", 5000, 3700, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   c.imgdata.makernotes.panasonic.cfa = 4;
                   c.imgdata.makernotes.panasonic.bit_depth = 14;
                   // Removes the starting 13, so a bit count in the outcome has to come from a
                   // rule and cannot be a leftover. The maker notes offer 14.
                   c.unpacker_data.sample_bits = 0;
                 }},
                {"panasonic lx100m2", kPanasonic, "DC-LX100M2", 4816, 3568, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.makernotes.panasonic.cfa = 3; }},
                {"panasonic packed size", kPanasonic, "DMC body", 700, 100, 0, 2048 + 800 * 100},
                // Sony by model, raw width and model ID.
                {"sony f828", kSony, "DSC-F828", 3300, 2400},
                {"sony v3", kSony, "DSC-V3", 3200, 2400},
                {"sony 3984", kSony, "DSC-R1", 3984, 2600},
                {"sony 4600 a350", kSony, "DSLR-A350", 4600, 3000},
                {"sony 4928 low", kSony, "NEX-5N", 4928, 3279},
                {"sony 4928 high", kSony, "NEX-5N", 4928, 3280},
                {"sony 5504 low", kSony, "DSLR-A850", 5504, 3664},
                {"sony 5504 high", kSony, "DSLR-A850", 5504, 3665},
                {"sony 4288", kSony, "DSLR-A700", 4288, 2856},
                {"sony 6048", kSony, "SLT-A77", 6048, 4000},
                {"sony 6048 rx1", kSony, "DSC-RX1", 6048, 4000},
                {"sony 7392", kSony, "ILCE-7R", 7392, 4900},
                {"sony 8000", kSony, "ILCE-7RM2", 8000, 5300},
                {"sony a100 3880", kSony, "DSLR-A100", 3880, 2600},
                {"sony a100 other", kSony, "DSLR-A100", 3900, 2600},
                // The steps before the maker rules: Sony black levels, Nikon E flags,
                // the Canon orientation.
                {"sony black arw2", kSony, "ILCE body", 6000, 4000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.load_raw = &Corvid::sony_arw2_load_raw; }},
                {"sony black 14 bits", kSony, "ILCE body", 6000, 4000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.sample_bits = 14; }},
                {"sony black 3888", kSony, "ILCE body", 3888, 2600},
                {"sony black set", kSony, "ILCE body", 6000, 4000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.color.black = 7; }},
                {"sony black table set", kSony, "ILCE body", 6000, 4000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.color.black_table[0] = 7; }},
                {"nikon e no offset", kNikon, "E5700", 2600, 1950, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.data_offset = 0; }},
                {"nikon loader kept", kNikon, "D3", 4300, 2900, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.load_raw = &Corvid::nikon_load_raw; }},
                {"canon flip kept", kCanon, "EOS 5D", 4476, 2954, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   // Flip and orientation are both set here, to 3 and 6, so the line records which
                   // one wins. In "canon orientation" only the orientation is set.
                   c.imgdata.sizes.flip = 3;
                   c.imgdata.makernotes.canon.orientation = 6;
                 }},
                {"canon flip by model id", kCanon, "EOS 5D", 4476, 2954, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   c.imgdata.sizes.flip = 3;
                   c.imgdata.makernotes.canon.orientation = 6;
                   // The one setting added to "canon flip kept". A difference between the two
                   // lines is due to the model ID.
                   c.imgdata.makernotes.canon.model_id = 0x80000190;
                 }},
                {"canon flip by option", kCanon, "EOS 5D", 4476, 2954, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   c.imgdata.makernotes.canon.orientation = 6;
                   // Or-ed in, so other option bits keep their defaults. Apart from this bit the
                   // case equals "canon orientation".
                   c.imgdata.options.options |= 0x800000;
                 }},
                // Fujifilm: data format, crop mode and raw width.
                {"fuji old 2944", kFujifilm, "FinePix S2Pro", 2944, 2200},
                {"fuji old 2304", kFujifilm, "FinePix S5000", 2304, 1800},
                {"fuji old 3328", kFujifilm, "FinePix S5Pro", 3328, 2200},
                {"fuji old 3328 inset 8", kFujifilm, "FinePix S5Pro", 3328, 2200, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) { c.imgdata.sizes.raw_inset_crops[0].left = 8; }},
                {"fuji old 3664", kFujifilm, "FinePix F700", 3664, 2500},
                {"fuji old 5504", kFujifilm, "FinePix S3Pro", 5504, 3800},
                {"fuji old inset", kFujifilm, "FinePix X100", 4000, 3000, 0, 4096,
                 [](Corvid& c, std::vector<uint8_t>&) {
                   auto& i = c.imgdata.sizes.raw_inset_crops[0];
                   // A crop inside the 4000x3000 frame: it ends at column 12 + 3900 = 3912 and row
                   // 6 + 2900 = 2906, so it leaves a different border on each of the four sides.
                   i.left = 12, i.top = 6, i.width = 3900, i.height = 2900;
                 }},
            };
        // Appended after the literal rows. The position in the list has no effect on the
        // reference, because the tests collect outcomes in a map ordered by name.
        addTableRows(all);
        // Raw width, crop mode and model are varied together because one width occurs with several
        // of the others: 6336 comes with the X-T5 in crop modes 0, 1 and 2, and with the X-S20.
        struct Fuji {
          unsigned raw_width, crop;
          const char* model;
        } const fuji[] = {
            {2944, 0, "GFX"},   {4096, 0, "X-T1"},    {4992, 0, "X-T2"},    {6336, 0, "X-T5"},
            {6336, 0, "X-S20"}, {6336, 2, "X-T5"},    {6336, 1, "X-T5"},    {6384, 4, "X-H2S"},
            {6384, 2, "X-H2S"}, {6384, 0, "X-H2S"},   {6912, 0, "X-H2"},    {7872, 0, "X-H2"},
            {7872, 1, "X-H2"},  {8472, 0, "GFX 50S"}, {9696, 0, "GFX 100"}, {6160, 4, "X-Pro3"}};
        for (const Fuji& k : fuji) {
          const std::string name = std::string("fuji ") + k.model + " " + std::to_string(k.raw_width) +
                                   " crop " + std::to_string(k.crop);
          // A copy for the closure to capture. k refers into a local array that is gone by the
          // time the setup runs, whereas k.model points to a literal and may be stored.
          const unsigned crop = k.crop;
          all.push_back({name, kFujifilm, k.model, k.raw_width, 4400, 0, 4096,
                         [crop](Corvid& c, std::vector<uint8_t>&) {
                           auto& F = c.imgdata.makernotes.fuji;
                           // Separates these rows from the "fuji old" ones above, which leave the
                           // data format as recycle() gives it.
                           F.raf_data_format = 0x300;
                           F.crop_mode = (unsigned short)crop;
                           // Taken from the raw width that tune() has already stored, so 4096
                           // gives 3996. The height of 4300 is likewise 100 below the 4400 of the
                           // row.
                           F.image_width = c.imgdata.sizes.raw_width - 100;
                           F.image_height = 4300;
                           auto& i = c.imgdata.sizes.raw_inset_crops[0];
                           // The same crop for the whole table, whatever the raw width. On the
                           // 2944 row it reaches past the frame, since 20 + 4000 = 4020, so that
                           // row also covers a crop that does not fit.
                           i.left = 20, i.top = 10, i.width = 4000, i.height = 3000;
                           c.unpacker_data.sample_bits = 16;
                         }});
        }
        // Height is part of the key because some rows differ in nothing else: ID 393 is tried at
        // 4608x3072 and at 4608x3000. The 4000x3000 rows put several IDs on one common frame, so
        // their lines can be compared directly.
        struct SonyId {
          unsigned long long id;
          unsigned raw_width, raw_height;
        } const sony[] = {
            {390, 5120, 3400}, {390, 6304, 4200}, {396, 6656, 4400}, {398, 9600, 6400}, {390, 9728, 6500},
            {390, 4000, 3000}, {392, 3072, 2100}, {392, 3968, 2700}, {392, 4096, 2700}, {392, 6048, 4000},
            {392, 6144, 4100}, {392, 4000, 3000}, {384, 4608, 3000}, {384, 5632, 3800}, {384, 5664, 3800},
            {384, 6144, 4096}, {384, 8672, 5800}, {384, 8704, 6144}, {384, 4000, 3000}, {388, 3584, 2400},
            {397, 4736, 3200}, {388, 5120, 3400}, {388, 7040, 4700}, {388, 7168, 5120}, {388, 4000, 3000},
            {393, 4608, 3072}, {393, 4608, 3000}, {394, 6656, 4400}, {394, 4000, 3000}};
        for (const SonyId& k : sony) {
          // Holds ID, width and height, for example "sony id 393 4608x3072". Without the height
          // the two 393 rows would share a name and the first test would stop.
          const std::string name = "sony id " + std::to_string(k.id) + " " + std::to_string(k.raw_width) +
                                   "x" + std::to_string(k.raw_height);
          all.push_back({name, kSony, "ILCE body", k.raw_width, k.raw_height, 0, 4096, cameraId(k.id)});
        }
        return all;
      }();
  return rules;
}

// KMO_SOURCE_DIR is fixed when the test is built, so the file is found whatever directory the test
// is started from.
std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/fine_tune_rules_snapshots.txt";
}

// Collects the outcomes by name first and then hands the complete map to the helper, so one run
// reports on the table as a whole, or writes it.
TEST(FineTuneRules, EveryRuleEndsAsTheReferenceSays) {
  std::map<std::string, std::string> now;
  for (const Rule& r : rules()) {
    // emplace() does not replace an existing key, so a second case with the same name would be
    // dropped without a word and never checked. The assertion ends the test at that point.
    ASSERT_TRUE(now.emplace(r.name, tune(r)).second) << "two cases named " << r.name;
  }
  // The helper returns true when it has written the file instead of comparing. Such a run is
  // marked as skipped, so it cannot pass for a successful comparison.
  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_FINE_TUNE_RULES"))
    GTEST_SKIP() << "reference written";
}

// Beside the reference: the twins a rule names must end alike, and each
// rule must change what a body without a rule of its own keeps.
TEST(FineTuneRules, TwinsMatchAndRulesChangeTheOutcome) {
  std::map<std::string, std::string> now;
  // The names looked up below have to match those in rules() exactly: operator[] answers an
  // unknown name with an empty string instead of an error.
  for (const Rule& r : rules()) now[r.name] = tune(r);
  // Cuts off make, model and normalized model, so that only what the rules did is compared:
  // "Maker8|PowerShot A5|PowerShot A5|m8|1000x..." is left as "|m8|1000x...". The first "|m" has
  // to be the maker index, so this works for models that do not begin with a small m.
  auto without_names = [](std::string s) { return s.substr(s.find("|m")); };
  EXPECT_EQ(without_names(now["canon a5"]), without_names(now["canon a5 zoom"]));
  // The pairs for the A610, the P7100, the D100 and the DC120 share model and raw size. Only the
  // file bytes, the ISO speed, the load flags or the compression differ, so an unequal outcome
  // shows that the rule took that input into account.
  EXPECT_NE(now["canon a610"], now["canon a610 s2"]);
  EXPECT_NE(now["nikon p7100"], now["nikon p7100 iso"]);
  EXPECT_NE(now["nikon d100"], now["nikon d100 flags"]);
  EXPECT_NE(now["nikon e size 4771840"], now["nikon e995 4771840"]);
  EXPECT_NE(now["kodak easyshare low"], now["kodak easyshare high"]);
  EXPECT_NE(now["kodak dc120"], now["kodak dc120 jpeg"]);
  EXPECT_NE(now["quicktake wide"], now["quicktake tall"]);
  EXPECT_NE(now["foveon wide"], now["foveon tall"]);
  // A model the tables do not name keeps its sizes.
  const Rule plain{"plain", kOther, "Plain Body", 1234, 567};
  // The searched text covers visible size, raw size and both margins at once, so a trim on any
  // side would make it fail.
  EXPECT_NE(tune(plain).find("|1234x567 raw 1234x567 at 0,0|"), std::string::npos) << tune(plain);
  // The makers with rules of their own take none of the rules the others
  // reach by model name alone (two rows cut from an "N95").
  const Rule n95{"n95", kOther, "N95", 2600, 1960};
  // Looks for the visible size alone. Not finding 2600x1960 means that the rule for this model
  // name has fired.
  EXPECT_EQ(tune(n95).find("|2600x1960 raw"), std::string::npos) << tune(n95);
  for (const int maker : {kCanon, kNikon, kOlympus, kPentax, kFujifilm, kSamsung}) {
    const Rule own{"own", maker, "N95", 2600, 1960};
    // The same model name and frame as above, now under a maker from the list. The untouched size
    // has to be found this time.
    EXPECT_NE(tune(own).find("|2600x1960 raw"), std::string::npos) << maker << ": " << tune(own);
  }
  // Nikon bodies get the packed loader, but not for a JPEG with their data.
  const Rule nikon{"nikon", kNikon, "D3", 4300, 2900};
  // The number is what loader_id() gives for the packed loader. If the loaders are renumbered,
  // this check and the reference have to change together.
  EXPECT_NE(tune(nikon).find("|loader 31|"), std::string::npos) << tune(nikon);
  // FF D8 FF is how a JPEG file begins. It contains no zero byte, so it passes through the "%s"
  // copy in tune() complete.
  EXPECT_NE(tune(nikon, "\xFF\xD8\xFF").find("|loader 0|"), std::string::npos) << tune(nikon, "\xFF\xD8\xFF");
  // A QuickTake header with its sixth byte set names the 200.
  const Rule qt{"qt", kApple, "QuickTake 100", 0, 0};
  // The octal escapes make the fifth and the sixth byte 1. A zero in fifth place would end the
  // copy in tune() before the sixth byte arrived. The rule has to rename both model fields, hence
  // the name twice in the searched text.
  EXPECT_NE(tune(qt, "qktk\1\1").find("|QuickTake 200|QuickTake 200|"), std::string::npos);
}

}  // namespace
