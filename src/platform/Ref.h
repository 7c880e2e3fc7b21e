#pragma once
// Scene references held by scripts: one object, sound, widget or script, or a list of them.
// Using one the scene left empty, or a list index past its end, throws SceneFault naming the
// script and the field, which ends only the step that met it.
#include <string>
#include <vector>

#include "platform/SceneFault.h"

namespace kovel {

// "Script.field", set when the script is made from its registered type.
struct FieldLabel {
  std::string text = "?";
};

template <class T>
class Ref {
 public:
  Ref() = default;
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!p_) throw SceneFault(label_.text + " is left empty in the scene");
    return *p_;
  }
  T* ptr() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void set(T* p) { p_ = p; }
  void setLabel(std::string l) { label_.text = std::move(l); }

 private:
  T* p_ = nullptr;
  FieldLabel label_;
};

template <class T>
class RefList {
 public:
  T& operator[](long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
      throw SceneFault(label_.text + "[" + std::to_string(i) + "] is past the end of the list (" +
                       std::to_string(items_.size()) + " entries)");
    T* p = items_[static_cast<std::size_t>(i)];
    if (!p) throw SceneFault(label_.text + "[" + std::to_string(i) + "] is left empty in the scene");
    return *p;
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void set(std::vector<T*> items) { items_ = std::move(items); }
  void setLabel(std::string l) { label_.text = std::move(l); }

 private:
  std::vector<T*> items_;
  FieldLabel label_;
};

}  // namespace kovel
