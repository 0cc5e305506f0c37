// The preference store that keeps everything in memory.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs.h"

namespace sh {

// A store that keeps everything in memory: for tests, and for tools that must not touch
// the player's progress. save() has nothing to write and returns true, unless a test made
// the store refuse saves (refuse_saves) to see how the game copes with a disk that refuses.
class MemoryPrefs final : public Prefs {
 public:
  int get_int(std::string_view key, int fallback = 0) const override { return typed<int>(key, fallback); }
  float get_float(std::string_view key, float fallback = 0.f) const override { return typed<float>(key, fallback); }
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
  }
  std::optional<PrefValue> get(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool has_key(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    for (const auto& kv : values_) out.push_back(kv.first);
    return out;
  }

  void set_int(std::string_view key, int v) override { put(key, PrefValue(v)); }
  void set_float(std::string_view key, float v) override { put(key, PrefValue(v)); }
  void set_string(std::string_view key, std::string_view v) override { put(key, PrefValue(std::string(v))); }
  void delete_key(std::string_view key) override {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }
  void delete_all() override { values_.clear(); }
  bool save() override { return status_ == SaveStatus::saving; }
  SaveStatus save_status() const override { return status_; }
  void refuse_saves(SaveStatus status) override { status_ = status; }

 private:
  template <typename T>
  T typed(std::string_view key, T fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
  }
  void put(std::string_view key, PrefValue v) {
    auto it = values_.find(key);
    if (it == values_.end())
      values_.emplace(std::string(key), std::move(v));
    else
      it->second = std::move(v);
  }

  std::map<std::string, PrefValue, std::less<>> values_;
  SaveStatus status_ = SaveStatus::saving;
};

}  // namespace sh
