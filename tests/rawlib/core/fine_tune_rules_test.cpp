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

enum Maker : unsigned {
  kApple = 3,
  kCanon = 8,
  kKodak = 29,
  kKonica = 30,
  kLeaf = 31,
  kMinolta = 40,
  kNikon = 43,
  kRollei = 57,
  kSinar = 61,
  kOther = 64,
};

struct Rule {
  const char* name;
  unsigned maker;
  const char* model;
  unsigned raw_width, raw_height;
  long long fsize = 0, flen = 4096;
  std::function<void(Corvid&, std::vector<uint8_t>&)> setup = nullptr;
};

void put16be(std::vector<uint8_t>& b, size_t at, unsigned v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

std::string outcomeText(const Corvid& c) {
  const auto& I = c.imgdata.identity;
  const auto& S = c.imgdata.sizes;
  const auto& C = c.imgdata.color;
  const auto& U = c.unpacker_data;
  char line[1024];
  kmo::test::OutcomeDigest curve;
  curve.add(C.curve, sizeof C.curve);
  snprintf(line, sizeof line,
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

// Runs fine-tuning on a body of `r` over zeroed file bytes (4 KiB unless the
// setup grows them) and gives its outcome.
std::string tune(const Rule& r, const char* head_text = "") {
  std::vector<uint8_t> bytes(4096, 0);
  Corvid c(2);
  c.recycle();
  auto& I = c.imgdata.identity;
  I.maker_index = r.maker;
  snprintf(I.make, sizeof I.make, "Maker%u", r.maker);
  snprintf(I.model, sizeof I.model, "%s", r.model);
  snprintf(I.normalized_model, sizeof I.normalized_model, "%s", r.model);
  auto& S = c.imgdata.sizes;
  S.raw_width = S.width = (unsigned short)r.raw_width;
  S.raw_height = S.height = (unsigned short)r.raw_height;
  for (int i = 0; i < 2; i++)
    for (int k = 0; k < 4; k++) S.masked_areas[i][k] = 10 * i + k + 1;
  I.colors = 3;
  // Starting values no rule sets, so a rule that sets one shows.
  I.filters = 0xE1E1E1E1;
  c.imgdata.color.maximum = 3000;
  c.imgdata.color.camera_multipliers[0] = 2.f;
  c.imgdata.color.camera_multipliers[1] = 1.f;
  c.imgdata.color.camera_multipliers[2] = 1.5f;
  c.unpacker_data.sample_bits = 13;
  c.unpacker_data.data_offset = 2048;
  c.unpacker_data.byte_order = 0x4D4D;
  if (r.setup) r.setup(c, bytes);
  Corvid_buffer_datastream stream(bytes.data(), bytes.size());
  c.internal_data.input = &stream;
  char head[64] = {};
  snprintf(head, sizeof head, "%s", head_text);
  c.identify_finetune_dcr(head, r.fsize, r.flen);
  std::string out = outcomeText(c);
  c.internal_data.input = nullptr;
  return out;
}

const std::vector<Rule>& rules() {
  static const std::vector<Rule> all = {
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
       [](Corvid& c, std::vector<uint8_t>&) {
         c.unpacker_data.raw_samples = 1;
         c.unpacker_data.tile_length = 4096;
       }},
      {"leaf dcb2", kLeaf, "", 2048, 2048, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) {
         c.unpacker_data.raw_samples = 3;
         c.unpacker_data.tile_width = 1024;
         c.unpacker_data.tile_length = 4096;
       }},
      {"leaf cantare wide", kLeaf, "", 3108, 2096, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) {
         c.unpacker_data.raw_samples = 1;
         c.unpacker_data.tile_length = 4096;
       }},
      {"leaf cantare tall", kLeaf, "Aptus", 2096, 3108, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) {
         c.unpacker_data.raw_samples = 1;
         c.unpacker_data.tile_length = 1000;
         c.unpacker_data.tile_width = 1500;
       }},
      {"leaf cantare v", kLeaf, "Volare", 3108, 2096, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) {
         c.unpacker_data.raw_samples = 1;
         c.unpacker_data.tile_length = 4096;
       }},
      {"leaf valeo 3171", kLeaf, "", 3171, 2200, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.tile_length = 4096; }},
      {"leaf valeo 2116", kLeaf, "", 2116, 3000, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.tile_length = 4096; }},
      {"quicktake wide", kApple, "QuickTake 100", 0, 0, 0, 4096,
       [](Corvid&, std::vector<uint8_t>& b) {
         put16be(b, 544, 480);
         put16be(b, 546, 640);
         put16be(b, 552, 30);
       }},
      {"quicktake tall", kApple, "QuickTake 150", 0, 0, 0, 4096,
       [](Corvid&, std::vector<uint8_t>& b) {
         put16be(b, 544, 640);
         put16be(b, 546, 480);
         put16be(b, 552, 7);
         put16be(b, 736 - 6, 1);
       }},
      {"kodak easyshare low", kKodak, "EasyShare Z980", 3000, 2000},
      {"kodak easyshare high", kKodak, "EASYSHARE Z1015", 3000, 2000, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) { c.unpacker_data.data_offset = 0x16000; }},
      {"kodak c603 curve", kKodak, "C603", 2400, 1800},
      {"kodak c330 gamma", kKodak, "C330", 2400, 1800, 0, 4096,
       [](Corvid& c, std::vector<uint8_t>&) {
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
  };
  return all;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/fine_tune_rules_snapshots.txt";
}

TEST(FineTuneRules, EveryRuleEndsAsTheReferenceSays) {
  std::map<std::string, std::string> now;
  for (const Rule& r : rules()) {
    ASSERT_TRUE(now.emplace(r.name, tune(r)).second) << "two cases named " << r.name;
  }
  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_FINE_TUNE_RULES"))
    GTEST_SKIP() << "reference written";
}

// Beside the reference: the twins a rule names must end alike, and each
// rule must change what a body without a rule of its own keeps.
TEST(FineTuneRules, TwinsMatchAndRulesChangeTheOutcome) {
  std::map<std::string, std::string> now;
  for (const Rule& r : rules()) now[r.name] = tune(r);
  auto without_names = [](std::string s) { return s.substr(s.find("|m")); };
  EXPECT_EQ(without_names(now["canon a5"]), without_names(now["canon a5 zoom"]));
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
  EXPECT_NE(tune(plain).find("|1234x567 raw 1234x567 at 0,0|"), std::string::npos) << tune(plain);
  // A QuickTake header with its sixth byte set names the 200.
  const Rule qt{"qt", kApple, "QuickTake 100", 0, 0};
  EXPECT_NE(tune(qt, "qktk\1\1").find("|QuickTake 200|QuickTake 200|"), std::string::npos);
}

}  // namespace
