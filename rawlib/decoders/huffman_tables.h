#pragma once
// Huffman look-up tables of the JPEG-style readers, made from a definition
// of 16 code counts followed by the symbols: entry 0 holds the longest code
// length L, then 2^L entries (length << 8) | symbol, one for every L-bit
// window. Corvid::make_decoder_ref puts them in the object's tracked memory;
// the codecs alone in memory of their own.

// Entries of the table of the definition at `count` (2^L + 1); 0 when its
// counts or symbols reach past `end` (null: no end known).
unsigned corvid_huff_entries(const unsigned char* count, const unsigned char* end);

// Fills the table (zeroed, `entries` long) from the definition at *source
// and moves *source past it.
void corvid_huff_fill(const unsigned char** source, unsigned short* table, unsigned entries);
