#pragma once
// One row of the Phase One S format: width pixels decoded from 32-bit words
// (already in host order) into out. The word buffer must hold at least
// (3 x width + 2) / 4 + 3 words; the decoder never reads further.
void decode_S_type(int width, const unsigned* words, unsigned short* out);
