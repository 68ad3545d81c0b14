#pragma once
// The camera bodies that Phase One backs name by number in their metadata.

struct corvid_phase_one_body_t {
  unsigned long long id;
  const char* name;
  unsigned mount;
  unsigned short format;
};

extern const corvid_phase_one_body_t corvid_phase_one_bodies[];
extern const int corvid_phase_one_body_count;
