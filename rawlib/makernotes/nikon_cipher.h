#pragma once
// The Nikon maker-note keystream: keyed by the body's serial key and the
// shutter-count key; applying it twice restores the bytes.

void nikon_decipher(unsigned char* data, unsigned length, unsigned char serial_key,
                    unsigned char shutter_key);
