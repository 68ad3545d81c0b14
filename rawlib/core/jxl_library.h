#pragma once
// The JPEG XL decoder library, opened the first time a JPEG XL tile is
// decoded rather than with the program: loading it runs its initialisers,
// which spend several milliseconds timing the processor's clock in every
// process that links it, most of which never meet a JPEG XL tile.
#include <jxl/decode.h>

// The decoder functions the DNG tiles use, as the library declares them.
struct corvid_jxl_decoder_api {
  decltype(&JxlDecoderCreate) create;
  decltype(&JxlDecoderDestroy) destroy;
  decltype(&JxlDecoderSubscribeEvents) subscribe_events;
  decltype(&JxlDecoderSetInput) set_input;
  decltype(&JxlDecoderCloseInput) close_input;
  decltype(&JxlDecoderProcessInput) process_input;
  decltype(&JxlDecoderGetBasicInfo) get_basic_info;
  decltype(&JxlDecoderSetImageOutBuffer) set_image_out_buffer;
};

// The library's decoder functions, or null when the library cannot be
// opened or lacks one of them. Opened once, on the first call from any
// thread; never closed.
const corvid_jxl_decoder_api* corvid_jxl_decoder();
