#pragma once
// The fixed tables of the Nikon maker-note cipher: the serial table is
// indexed by the body's serial key, the key table by the shutter-count key.
#include <cstdint>

extern const uint8_t nikon_cipher_serial_table[256];
extern const uint8_t nikon_cipher_key_table[256];
