#pragma once
// corvid_block<T>: the one owner of a block of the library's tracked memory.
// The block comes from Corvid::calloc (zeroed) or Corvid::malloc (not
// cleared), in both cases with the allocator's slack bytes behind it that
// bit readers may read into, counted against the tracked pool and its
// memory limits; the destructor gives it back, so an exception thrown while
// a parser or loader fills it cannot leak it or leave a pointer to freed
// memory behind. A block that a public field keeps after the parse (strip
// tables, XMP packet, thumbnail data, AF data) is handed over with
// release() or put in place with corvid_replace(); the per-file reset frees
// those fields with corvid_drop(). A tracked block made elsewhere (a Huffman
// table from make_decoder, say) is taken over with adopt().
//
// The owner type is a template parameter so that records declared inside
// the Corvid class can hold blocks; it is always Corvid.
#include <cstddef>
#include <cstdint>
#include <utility>

class Corvid;

// Asks corvid_block for memory that is not cleared: for buffers that are
// filled whole before they are read (raw frames of tens of megabytes).
struct corvid_uncleared_t {};
constexpr corvid_uncleared_t corvid_uncleared{};

template <typename T, typename Owner = Corvid>
class corvid_block {
 public:
  corvid_block() = default;
  // count elements of T, zeroed. Failure throws the library's
  // out-of-memory (or pool-full) error and leaves nothing allocated.
  corvid_block(Owner& owner, size_t count)
      : owner_(&owner), data_(static_cast<T*>(owner.calloc(count, sizeof(T)))), size_(count) {}
  // The same, not cleared. A count whose byte size cannot be written goes
  // to the zeroing allocator, which refuses it as out of memory instead of
  // handing out a block wrapped round to a small size.
  corvid_block(Owner& owner, size_t count, corvid_uncleared_t)
      : owner_(&owner),
        data_(static_cast<T*>(count <= SIZE_MAX / sizeof(T) ? owner.malloc(count * sizeof(T))
                                                             : owner.calloc(count, sizeof(T)))),
        size_(count) {}
  // Takes over a tracked block of `count` elements made elsewhere (may be
  // null); it is freed like one made here.
  static corvid_block adopt(Owner& owner, T* block, size_t count = 0) noexcept {
    corvid_block b;
    b.owner_ = &owner;
    b.data_ = block;
    b.size_ = block ? count : 0;
    return b;
  }
  ~corvid_block() { reset(); }

  corvid_block(corvid_block&& other) noexcept { swap(other); }
  corvid_block& operator=(corvid_block&& other) noexcept {
    if (this != &other) {
      reset();
      swap(other);
    }
    return *this;
  }
  corvid_block(const corvid_block&) = delete;
  corvid_block& operator=(const corvid_block&) = delete;

  T* get() const { return data_; }
  // Elements asked for (0 for an adopted block of unknown length).
  size_t size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }
  T& operator[](size_t i) const { return data_[i]; }

  // Gives the block up to a field that the per-file reset frees.
  T* release() {
    T* p = data_;
    data_ = nullptr;
    size_ = 0;
    return p;
  }
  // Frees the block now.
  void reset() {
    if (data_ && owner_) owner_->free(data_);
    data_ = nullptr;
    size_ = 0;
  }

 private:
  void swap(corvid_block& other) noexcept {
    std::swap(owner_, other.owner_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  Owner* owner_ = nullptr;
  T* data_ = nullptr;
  size_t size_ = 0;
};

// Frees a tracked block kept in a field (null is fine), and clears the field.
template <typename T, typename Owner>
void corvid_drop(Owner& owner, T*& field) {
  if (field) owner.free(field);
  field = nullptr;
}

// Puts a new block in a field, freeing the block it held. The new block is
// complete before the old one goes, so a failed allocation leaves the field
// as it was.
template <typename T, typename Owner>
void corvid_replace(Owner& owner, T*& field, corvid_block<T, Owner>&& block) {
  T* fresh = block.release();
  corvid_drop(owner, field);
  field = fresh;
}
