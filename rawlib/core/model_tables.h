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

extern const char* const kModelFuji[];
extern const size_t kModelFujiCount;
extern const char* const kModelKodak[];
extern const size_t kModelKodakCount;
extern const char* const kModelLeaf[];
extern const size_t kModelLeafCount;
extern const char* const kModelMinolta[];
extern const size_t kModelMinoltaCount;
extern const char* const kModelPanasonic[];
extern const size_t kModelPanasonicCount;
extern const char* const kModelPhaseOne[];
extern const size_t kModelPhaseOneCount;
extern const char* const kModelNikon[];
extern const size_t kModelNikonCount;
extern const char* const kModelOlympus[];
extern const size_t kModelOlympusCount;
extern const char* const kModelPentax[];
extern const size_t kModelPentaxCount;
extern const char* const kModelSamsung[];
extern const size_t kModelSamsungCount;

extern const corvid_model_id_row_t kCanonIds[];
extern const size_t kCanonIdsCount;
extern const corvid_model_id_row_t kSonyIds[];
extern const size_t kSonyIdsCount;

extern const char* const kKodakMono[];
extern const size_t kKodakMonoCount;
extern const corvid_prefix_code_t kKodakMounts[];
extern const size_t kKodakMountsCount;
