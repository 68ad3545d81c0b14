/*
 * Pins the two 256-byte cipher tables by their first eight bytes, their closing bytes and their
 * number of distinct values. A small helper copies a stretch of a table into a vector, so that a
 * mismatch prints the bytes.
 */
#include "rawlib/makernotes/nikon_cipher_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The caller keeps from + count within 256, as 250 + 6 and 248 + 8 do; nothing is checked here.
std::vector<uint8_t> slice(const uint8_t* table, int from, int count) {
  return std::vector<uint8_t>(table + from, table + from + count);
}

TEST(NikonCipherTables, EndsAndDistinctValuesAreTheFormatsOwn) {
  EXPECT_EQ(slice(nikon_cipher_serial_table, 0, 8),
            (std::vector<uint8_t>{0xC1, 0xBF, 0x6D, 0x0D, 0x59, 0xC5, 0x13, 0x9D}));
  EXPECT_EQ(slice(nikon_cipher_serial_table, 250, 6), (std::vector<uint8_t>{0x95, 0x25, 0x49, 0x6D, 0x71, 0xC7}));
  EXPECT_EQ(slice(nikon_cipher_key_table, 0, 8),
            (std::vector<uint8_t>{0xA7, 0xBC, 0xC9, 0xAD, 0x91, 0xDF, 0x85, 0xE5}));
  EXPECT_EQ(slice(nikon_cipher_key_table, 248, 8),
            (std::vector<uint8_t>{0xB0, 0xDF, 0xAF, 0x4E, 0xB3, 0x61, 0x7F, 0x2F}));
  EXPECT_EQ(std::set<uint8_t>(nikon_cipher_serial_table, nikon_cipher_serial_table + 256).size(), 51u);
  EXPECT_EQ(std::set<uint8_t>(nikon_cipher_key_table, nikon_cipher_key_table + 256).size(), 166u);
}

}  // namespace
