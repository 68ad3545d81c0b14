#pragma once
// Real values of a maker note converted to the integers of the records:
// truncated toward zero and limited to the int range (NaN gives 0), so a
// hostile value never overflows.
namespace corvid_mn {

inline int saturate_int(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return (int)v;
}

// The same for the 16-bit fields: limited to 0..65535.
inline unsigned short saturate_ushort(double v) {
  const int i = saturate_int(v);
  return (unsigned short)(i < 0 ? 0 : i > 65535 ? 65535 : i);
}

}  // namespace corvid_mn
