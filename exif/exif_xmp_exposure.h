#pragma once
// Exposure values of a raw file's embedded XMP packet entered as pseudo
// tags (keys 0x98NNNN).
#include <cstddef>

class EXIFInfo;

// Parses the packet and enters what it finds. A packet the toolkit cannot
// create or parse enters nothing.
void enterXmpExposureTags(EXIFInfo& record, const char* packet, size_t length);
