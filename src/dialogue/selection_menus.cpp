#include "dialogue/selection_menus.hpp"

#include <span>

#include "dialogue/dialogue_texts.hpp"
#include "model/design_names.hpp"
#include "model/design_state.hpp"

namespace filtr {

namespace {

constexpr int kHelpRow = 24;
constexpr std::chrono::milliseconds kExplodeStepDelay{10};

constexpr MenuAttributes kMenuColours{
    .frame = 0x1F,        // white on blue
    .header = 0x6E,       // yellow on brown
    .item = 0x1B,         // light cyan on blue
    .highlighted = 0x78,  // dark grey on light grey
    .selectLetter = 0x0B,
    .help = 0x0B,  // light cyan on black
    .disabled = 0x1B,
    .shadow = 0x0B,
};

struct ItemRow {
  int row;
  std::string_view name;
  std::int32_t key;
  std::string_view help;
};

struct BoxRow {
  int left;
  int top;
  std::string_view header;
  int width;  // 0: from the items
  Sound sound;
  std::span<const ItemRow> items;
};

constexpr std::int32_t KeyOf(FilterKind kind) {
  return static_cast<std::int32_t>(kind);
}
constexpr std::int32_t KeyOf(ResponseKind kind) {
  return static_cast<std::int32_t>(kind);
}
constexpr std::int32_t KeyOf(Termination kind) {
  return static_cast<std::int32_t>(kind);
}

// clang-format off
constexpr ItemRow kFilterKindItems[] = {
    {.row = 1, .name = texts::kLowPassItem, .key = KeyOf(FilterKind::LowPass), .help = texts::kLowPassHelp},
    {.row = 2, .name = texts::kHighPassItem, .key = KeyOf(FilterKind::HighPass), .help = texts::kHighPassHelp},
    {.row = 3, .name = texts::kBandPassItem, .key = kBandPassHeadingKey, .help = texts::kBandPassHelp},
};
// The submenu belongs to the last item of kFilterKindItems.
constexpr ItemRow kBandPassItems[] = {
    {.row = 1, .name = texts::kPolynomialItem, .key = KeyOf(FilterKind::BandPassPolynomial), .help = texts::kPolynomialHelp},
    {.row = 2, .name = texts::kQuasiPolynomialItem, .key = KeyOf(FilterKind::BandPassQuasiPolynomial), .help = texts::kQuasiPolynomialHelp},
};
constexpr ItemRow kResponseItems[] = {
    {.row = 1, .name = texts::kButterworthName, .key = KeyOf(ResponseKind::Butterworth), .help = {}},
    {.row = 2, .name = texts::kChebyshevName, .key = KeyOf(ResponseKind::Chebyshev), .help = {}},
};
constexpr ItemRow kTerminationItems[] = {
    {.row = 1, .name = texts::kOneSidedItem, .key = KeyOf(Termination::OneSided), .help = texts::kOneSidedHelp},
    {.row = 2, .name = texts::kTwoSidedItem, .key = KeyOf(Termination::TwoSided), .help = texts::kTwoSidedHelp},
};

constexpr BoxRow kFilterKindBox{.left = 5, .top = 2, .header = texts::kFilterMenuHeader, .width = 0, .sound = Sound::On, .items = kFilterKindItems};
constexpr BoxRow kBandPassBox{.left = 22, .top = 2, .header = {}, .width = 0, .sound = Sound::On, .items = kBandPassItems};
constexpr BoxRow kResponseBox{.left = 5, .top = 8, .header = texts::kResponseMenuHeader, .width = 19, .sound = Sound::On, .items = kResponseItems};
constexpr BoxRow kTerminationBox{.left = 5, .top = 13, .header = texts::kTerminationMenuHeader, .width = 0, .sound = Sound::Off, .items = kTerminationItems};
// clang-format on

// One box: its level, effects, width and items; `submenu` opens from the
// last item and is built right after it.
void AddBox(Menu& menu, const BoxRow& box, const BoxRow* submenu) {
  MenuAddLevel(menu, {.left = box.left,
                      .top = box.top,
                      .helpRow = kHelpRow,
                      .frame = kDoubleSingleFrame,
                      .attributes = kMenuColours,
                      .header = box.header});
  MenuSetEffects(menu, Explode::On, Shadow::On, box.sound);
  if (box.width != 0)
    MenuSetWidth(menu, box.width);
  for (const ItemRow& item : box.items) {
    MenuAddItem(menu, item.name, item.row, 0, item.key, item.help);
  }
  if (submenu != nullptr) {
    AddBox(menu, *submenu, nullptr);
    MenuEndLevel(menu);
  }
}

Menu BuildMenu(const BoxRow& top, const BoxRow* submenu) {
  Menu menu = MenuCreate();
  AddBox(menu, top, submenu);
  MenuEndLevel(menu);
  MenuHomeAll(menu);
  MenuSetEffectDelay(menu, kExplodeStepDelay);
  return menu;
}

}  // namespace

Menu BuildFilterKindMenu() {
  return BuildMenu(kFilterKindBox, &kBandPassBox);
}
Menu BuildResponseMenu() {
  return BuildMenu(kResponseBox, nullptr);
}
Menu BuildTerminationMenu() {
  return BuildMenu(kTerminationBox, nullptr);
}

}  // namespace filtr
