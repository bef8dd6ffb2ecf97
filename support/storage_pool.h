#pragma once
// Storage kept per thread for objects that come and go many times while a
// document is read or laid out (an element's property set, a float band):
// a class's operator new and delete draw on it instead of the heap. Up to
// Capacity blocks of one size are kept; the rest go back to the heap.
//
// Tag names the pool (one per class). The flag outlives the pool's blocks,
// so that an object freed while its thread ends goes straight to the heap.
#include <cstddef>
#include <new>

namespace html {

template <class Tag, std::size_t BlockSize, std::size_t Capacity>
class TStoragePool {
 public:
  static void* Allocate(std::size_t size) {
    if (size == BlockSize && !gone_ && blocks_.count) return blocks_.items[--blocks_.count];
    return ::operator new(size);
  }
  static void Release(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == BlockSize && !gone_ && blocks_.count < Capacity) {
      blocks_.items[blocks_.count++] = p;
      return;
    }
    ::operator delete(p);
  }

 private:
  struct TBlocks {
    void* items[Capacity];
    std::size_t count = 0;
    ~TBlocks() {
      gone_ = true;
      while (count) ::operator delete(items[--count]);
    }
  };
  static inline thread_local bool gone_ = false;
  static inline thread_local TBlocks blocks_;
};

}  // namespace html
