#pragma once
// Bit sources of the memory-block lossless-JPEG decompressor: the pump over
// entropy-coded bytes (undoing 0xFF stuffing, stopping at the first marker)
// and a fixed window used to build the difference cache.
#include <cstdint>

class BitPump {
 public:
  virtual ~BitPump() = default;
  // The next n bits (1 to 32), not consumed.
  virtual uint32_t peek(int n) = 0;
  virtual void consume(int n) = 0;
};

class BitPumpJpeg : public BitPump {
 public:
  BitPumpJpeg(const unsigned char* d, unsigned s) : data(d), size(s) {}
  uint32_t peek(int n) override;
  void consume(int n) override;
  // True when bits that stood in for missing data were consumed: the coded
  // data ended (or met a marker) before the decoder was done.
  bool ran_out() const { return made_up > bit_count; }

  const unsigned char* data;
  unsigned size;
  unsigned pos = 0;
  uint64_t buffer = 0;  // valid bits at the low end
  int bit_count = 0;
  bool stopped = false;

 private:
  void append(uint32_t bits, int n, bool real);
  void fill();
  int made_up = 0;  // bits at the low end of the stream that are not data
};

class PseudoPump : public BitPump {
 public:
  PseudoPump(uint64_t bits, int count) : buffer(bits), bit_count(count) {}
  // Bits past the window read as zeros.
  uint32_t peek(int n) override;
  void consume(int n) override;

  uint64_t buffer;
  int bit_count;
};
