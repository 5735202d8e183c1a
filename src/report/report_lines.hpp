// The lines of one part of the report, code page 866 text without their line
// ends, kept end to end in one text so that adding a line seldom allocates.
//
// Add appends a whole line; a line put together from pieces is appended to
// Building() and closed with EndLine. Reading gives each line as a view into
// the text, valid until the next change.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace filtr {

class ReportLines {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const ReportLines* lines, std::size_t index) : lines_(lines), index_(index) {}

    std::string_view operator*() const { return (*lines_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    const ReportLines* lines_ = nullptr;
    std::size_t index_ = 0;
  };

  // Room for `lines` lines of about `bytesPerLine` bytes.
  void Reserve(std::size_t lines, std::size_t bytesPerLine);

  void Add(std::string_view line);
  // The text the line being built is appended to.
  std::string& Building() { return text_; }
  void EndLine() { ends_.push_back(text_.size()); }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t index) const;
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace filtr
