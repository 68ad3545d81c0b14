#!/usr/bin/env python3
"""Known-answer vectors of the Sony pad cipher, written from the format's
description independently of the library: the key stream that XORs a run of
zero words (so the output is the stream itself), printed as hex bytes in
stream order. sony_cipher_test.cpp records this script's output."""

M = 0xFFFFFFFF


def stream(key, words):
    pad = [0] * 128
    for p in range(4):
        key = (key * 48828125 + 1) & M
        pad[p] = key
    pad[3] = ((pad[3] << 1) | ((pad[0] ^ pad[2]) >> 31)) & M
    for p in range(4, 127):
        pad[p] = (((pad[p - 4] ^ pad[p - 2]) << 1) | ((pad[p - 3] ^ pad[p - 1]) >> 31)) & M
    # Words are kept as numbers; their big-endian byte images are what the
    # data bytes meet.
    out = bytearray()
    pos = 127
    for _ in range(words):
        w = pad[(pos + 1) & 127] ^ pad[(pos + 65) & 127]
        pad[pos & 127] = w
        out += w.to_bytes(4, 'big')
        pos += 1
    return bytes(out)


if __name__ == '__main__':
    for key in (0, 0x12345678, 0xDEADBEEF):
        print('%08x %s' % (key, stream(key, 200).hex()))
