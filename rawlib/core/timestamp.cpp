// Capture time from a 19-character date text "YYYY:MM:DD hh:mm:ss".
#include <cstdio>
#include <cstring>
#include <ctime>

#include "rawlib/core/corvid_class.h"

// Reads 19 characters (last character first when reversed) and, when all
// six numbers parse, stores that local time as the time stamp (only when
// it is positive).
void Corvid::get_timestamp(int reversed) {
  char str[20] = {};
  Corvid_abstract_datastream* in = internal_data.input;
  if (reversed) {
    for (int i = 19; i--;) {
      const int ch = in->get_char();
      str[i] = ch < 0 ? 0 : (char)ch;
    }
  } else {
    if (in->read(str, 1, 19) < 19) return;
  }
  str[19] = 0;
  struct tm t;
  memset(&t, 0, sizeof t);
  if (sscanf(str, "%d:%d:%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
             &t.tm_min, &t.tm_sec) != 6)
    return;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  t.tm_isdst = -1;
  const time_t stamp = mktime(&t);
  if (stamp > 0) imgdata.exposure.timestamp = (long long)stamp;
}
