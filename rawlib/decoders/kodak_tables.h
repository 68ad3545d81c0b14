#pragma once
// Constant tables of the Kodak loaders.

// RADC token tables 0 to 17: (code length, token) pairs in code order; each
// table's pairs fill its 256 look-up entries exactly.
struct kodak_radc_pair_t {
  unsigned char length;
  signed char token;
};
extern const kodak_radc_pair_t kodak_radc_pairs[];
extern const unsigned kodak_radc_pair_count;

// Compression 262: the two Huffman definitions (16 counts, then the symbols).
extern const unsigned char kodak_262_trees[2][26];
