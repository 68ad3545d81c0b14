#pragma once
// Constant tables of model normalisation (the maker table is one of the
// camera tables, camera_tables.h): the model-name tables (a cell beginning with
// "@" opens a group and names the canonical model; the cells after it, up
// to the next "@" cell, are other names of that camera), the model-ID
// tables of Canon and Sony, and the Kodak monochrome and mount lists.
#include <cstddef>

struct corvid_model_id_row_t {
  unsigned long long id;
  const char* name;
};

struct corvid_prefix_code_t {
  const char* prefix;
  unsigned short code;
};

struct corvid_model_table_t {
  const char* const* cells;
  size_t count;
};

extern const char* const _model_fuji[];
extern const size_t _model_fuji_count;
extern const char* const _model_kodak[];
extern const size_t _model_kodak_count;
extern const char* const _model_leaf[];
extern const size_t _model_leaf_count;
extern const char* const _model_minolta[];
extern const size_t _model_minolta_count;
extern const char* const _model_panasonic[];
extern const size_t _model_panasonic_count;
extern const char* const _model_phaseone[];
extern const size_t _model_phaseone_count;
extern const char* const _model_nikon[];
extern const size_t _model_nikon_count;
extern const char* const _model_olympus[];
extern const size_t _model_olympus_count;
extern const char* const _model_pentax[];
extern const size_t _model_pentax_count;
extern const char* const _model_samsung[];
extern const size_t _model_samsung_count;

extern const corvid_model_id_row_t _canon_ids[];
extern const size_t _canon_ids_count;
extern const corvid_model_id_row_t _sony_ids[];
extern const size_t _sony_ids_count;

extern const char* const _kodak_mono[];
extern const size_t _kodak_mono_count;
extern const corvid_prefix_code_t _kodak_mounts[];
extern const size_t _kodak_mounts_count;
