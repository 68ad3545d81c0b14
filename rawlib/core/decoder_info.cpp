// Decoder information: the name and flags of the chosen loader, read from
// the loader table.
#include "rawlib/core/loader_table.h"

int Corvid::get_decoder_info(corvid_decoder_info_t* d_info) {
  if (!d_info) return CORVID_UNSPECIFIED_ERROR;
  d_info->decoder_name = nullptr;
  d_info->decoder_flags = 0;
  if (!load_raw) return CORVID_OUT_OF_ORDER_CALL;
  const corvid_loader_row_t* row = corvid_loader_row(load_raw);
  if (!row) {
    d_info->decoder_name = "Unknown unpack function";
    d_info->decoder_flags = CORVID_DECODER_NOTSET;
    return CORVID_SUCCESS;
  }
  d_info->decoder_name = row->name;
  d_info->decoder_flags = row->flags;
  // Data format 5 of the compressed Phase One loader is never offered to the
  // alternative decoder.
  if (row->id == corvid_loader_id::phase_one_c && imgdata.color.phase_one_data.format == 5)
    d_info->decoder_flags = 0;
  return CORVID_SUCCESS;
}

const char* Corvid::unpack_function_name() {
  corvid_decoder_info_t decoder_info;
  get_decoder_info(&decoder_info);
  return decoder_info.decoder_name;
}
