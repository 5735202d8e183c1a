/*
 * Keeps font names and their loaded images in one vector, where a font's number is its position
 * plus kFirstUserFont. Entries are only appended, never removed or reordered, so a number once
 * given stays valid. Registering an image goes through the same name lookup as installing a name,
 * so the two can come in either order.
 */
#include "graphics/font_registry.hpp"

#include <algorithm>
#include <cctype>

namespace filtr {

namespace {

// Font names compare as the library always did: case-insensitively.
std::string NormalisedName(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

}  // namespace

std::optional<int> FontRegistry::InstallUserFont(std::string_view name) {
  const std::string key = NormalisedName(name);
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == key; });
  // Looked up before the limit is tested, so a known name still gets its number when the table is
  // full. The third name has index 2 and number 7.
  if (found != entries_.end())
    return kFirstUserFont + static_cast<int>(found - entries_.begin());
  if (entries_.size() >= kMaxFonts)
    return std::nullopt;
  entries_.push_back({key, std::nullopt});
  return kFirstUserFont + static_cast<int>(entries_.size()) - 1;
}

FontRegistry::Registration FontRegistry::RegisterFont(std::span<const std::uint8_t> image) {
  auto font = StrokeFont::FromImage(image);
  if (!font)
    return {.outcome = Outcome::DamagedImage};
  const auto number = InstallUserFont(font->Name());
  if (!number)
    return {.outcome = Outcome::TableFull};
  // Registering the same name again replaces the loaded font and keeps its number.
  entries_[*number - kFirstUserFont].font = std::move(font);
  return {.outcome = Outcome::Registered, .number = *number};
}

const StrokeFont* FontRegistry::Find(int number) const {
  const int index = number - kFirstUserFont;
  if (index < 0 || index >= static_cast<int>(entries_.size()) || !entries_[index].font)
    return nullptr;
  // Points into the vector, so adding a name later may leave the pointer dangling; look the font
  // up again instead of storing it.
  return &*entries_[index].font;
}

}  // namespace filtr
