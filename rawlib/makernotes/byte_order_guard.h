#pragma once
// The caller's byte order, restored when a maker-note parser leaves by any
// path (returns and exceptions alike). Every parser that changes
// `byte_order` holds one for its whole body.
class corvid_byte_order_guard {
 public:
  explicit corvid_byte_order_guard(short& order) : order_(order), saved_(order) {}
  ~corvid_byte_order_guard() { order_ = saved_; }
  corvid_byte_order_guard(const corvid_byte_order_guard&) = delete;
  corvid_byte_order_guard& operator=(const corvid_byte_order_guard&) = delete;
  short saved() const { return saved_; }

 private:
  short& order_;
  const short saved_;
};
