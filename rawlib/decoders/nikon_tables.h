#pragma once
// Code trees of the Nikon compressed NEF loader (nikon_tables.cpp): six
// definitions of 16 code-length counts followed by 16 symbol bytes. A symbol
// holds the difference length in its low nibble and, in trees 1 and 4, a
// shift in its high nibble. Tree 0 is 12-bit lossy, 1 the same after the
// split row, 2 12-bit lossless, 3 14-bit lossy, 4 the same after the split
// row, 5 14-bit lossless.
extern const unsigned char nikon_tree[6][32];
