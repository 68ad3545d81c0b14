#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"

namespace {

// The key stream over zero words, as bytes.
std::vector<uint8_t> stream(Corvid& c, unsigned key, int words) {
  std::vector<unsigned> w((size_t)words, 0);
  c.sony_decrypt(w.data(), words, 1, (int)key);
  std::vector<uint8_t> out((size_t)words * 4);
  std::memcpy(out.data(), w.data(), out.size());
  return out;
}

std::string hex(const uint8_t* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) s += d[p[i] >> 4], s += d[p[i] & 15];
  return s;
}

// Output of sony_cipher_kat.py (beside this file): the first 8 and the
// words 192 to 199 of the stream, past the pad's wrap at 128.
TEST(SonyCipher, MatchesTheIndependentKnownAnswers) {
  struct Case {
    unsigned key;
    const char* first;
    const char* late;
  } cases[] = {
      {0x0, "729318ff5e5a83ae99e2fcd08c6dad1fd6e3c85fa46e5d629e02691e5007e0fa",
       "cf33251801822e6eb61e85376c808e60f25b405eda05401c888b8ad36d0b9cf8"},
      {0x12345678, "14c5e9bba232dc7d9139894ea0f2c8af0bf8c1ea058029a5358291494ae5c214",
       "178cc3753d4e13bdec45de649ef67375f7923a234770c19037afc88fb30d65cb"},
      {0xDEADBEEF, "8542f12edd5e8666338c95e7a46e30116d9cc992f2616ceebc20b8eaac1eb9ff",
       "d913e3c76a6b0c210e61caf65cb4ccbfaee452626dbf813d410b312862169b05"},
  };
  Corvid c;
  for (const Case& k : cases) {
    const std::vector<uint8_t> s = stream(c, k.key, 200);
    EXPECT_EQ(hex(s.data(), 32), k.first) << std::hex << k.key;
    EXPECT_EQ(hex(s.data() + 4 * 192, 32), k.late) << std::hex << k.key;
  }
}

TEST(SonyCipher, RestartsDeterministicallyAndContinuesAcrossCalls) {
  Corvid c;
  const std::vector<uint8_t> a = stream(c, 0x55AA1234, 300);
  EXPECT_EQ(stream(c, 0x55AA1234, 300), a);
  // 2n words in one call equal n with the start flag and n without it.
  std::vector<unsigned> w(300, 0);
  c.sony_decrypt(w.data(), 150, 1, 0x55AA1234);
  c.sony_decrypt(w.data() + 150, 150, 0, 0x99999999);  // the key is ignored
  EXPECT_EQ(std::memcmp(w.data(), a.data(), a.size()), 0);
  // A call of no words with the start flag only prepares the pad.
  c.sony_decrypt(nullptr, 0, 1, 0x55AA1234);
  std::vector<unsigned> rest(300, 0);
  c.sony_decrypt(rest.data(), 300, 0, 0);
  EXPECT_EQ(std::memcmp(rest.data(), a.data(), a.size()), 0);
}

TEST(SonyCipher, DeciphersBytesWhateverTheirAlignment) {
  Corvid c;
  std::vector<uint8_t> plain(41);
  for (size_t i = 0; i < plain.size(); i++) plain[i] = (uint8_t)(i * 37 + 1);
  std::vector<uint8_t> buf(plain.size() + 1);
  std::memcpy(buf.data() + 1, plain.data(), plain.size());
  c.sony_decrypt(reinterpret_cast<unsigned*>(buf.data() + 1), 10, 1, 77);
  const std::vector<uint8_t> s = stream(c, 77, 10);
  for (int i = 0; i < 40; i++) EXPECT_EQ(buf[1 + i], plain[i] ^ s[i]) << i;
  EXPECT_EQ(buf[41], plain[40]);  // the byte after the last word is untouched
}

}  // namespace
