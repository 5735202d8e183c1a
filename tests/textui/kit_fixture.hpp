// A kit wired to scripted keys, a display that only counts, and a sleeper
// that only adds up, so widgets run against the virtual screen alone.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <initializer_list>
#include <vector>

#include "terminal/key.hpp"
#include "terminal/screen_display.hpp"
#include "textui/sleeper.hpp"
#include "textui/text_kit.hpp"

namespace filtr {

// Hands out the keys given, in order; once they are used up the source is
// closed, which ends every widget (and fails the test that ran out).
class ScriptedKeys final : public KeySource {
 public:
  void Add(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys); }
  // Each byte of a code page 866 text as a character key.
  void Type(std::string_view text) {
    for (const char c : text)
      keys_.push_back(Key::Char(static_cast<unsigned char>(c)));
  }
  bool Empty() const { return keys_.empty(); }
  void Clear() { keys_.clear(); }
  // Records the kit's cursor and screen whenever a key is read.
  void Watch(const TextKit& kit) { watched_ = &kit; }

  std::vector<Cursor> cursorsAtRead;
  std::vector<TextScreen> screensAtRead;

  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds>) override {
    if (watched_) {
      cursorsAtRead.push_back(watched_->cursor());
      screensAtRead.push_back(watched_->screen());
    }
    if (keys_.empty()) {
      ADD_FAILURE() << "the widget wanted more keys than the script has";
      return Key::Of(Key::Kind::Closed);
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<Key> keys_;
  const TextKit* watched_ = nullptr;
};

class CountingDisplay final : public ScreenDisplay {
 public:
  void Present(const ScreenCells&, const Cursor&) override { ++presents; }
  void Bell() override { ++bells; }

  int presents = 0;
  int bells = 0;
};

class AddingSleeper final : public Sleeper {
 public:
  void Sleep(std::chrono::milliseconds duration) override {
    total += duration;
    ++sleeps;
  }

  std::chrono::milliseconds total{0};
  int sleeps = 0;
};

class KitTest : public ::testing::Test {
 protected:
  // Keys used by many tests.
  static constexpr Key kEnter = Key::Of(Key::Kind::Enter);
  static constexpr Key kEscape = Key::Of(Key::Kind::Escape);
  static constexpr Key kUp = Key::Of(Key::Kind::Up);
  static constexpr Key kDown = Key::Of(Key::Kind::Down);

  ScriptedKeys keys;
  CountingDisplay display;
  AddingSleeper sleeper;
  TextKit kit{keys, display, sleeper};
};

}  // namespace filtr
