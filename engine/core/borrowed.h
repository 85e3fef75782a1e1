#pragma once
// A kept buffer lent to one walk of a per-frame or per-step list and given back, cleared, when
// the walk ends, so such lists allocate only while they grow. A walk inside a walk that finds the
// buffer already lent gets an empty one of its own.
#include <utility>
#include <vector>

namespace eng {

template <class T>
struct Borrowed {
  std::vector<T>& keep;
  std::vector<T> list;
  explicit Borrowed(std::vector<T>& k) : keep(k), list(std::move(k)) { list.clear(); }
  ~Borrowed() {
    list.clear();
    keep = std::move(list);
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
};

}  // namespace eng
