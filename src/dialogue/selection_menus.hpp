// The three selection menus of a design cycle: the filter kind (with the
// bandpass submenu), the response and the termination.
//
// Each builder returns a new menu with every box, item, key, help line,
// frame, colour and opening effect of that menu, its first items current;
// nothing is drawn until the menu is run. The keys the items yield are the
// values of FilterKind, ResponseKind and Termination; the bandpass heading
// yields 3 when Esc is pressed on it.
#pragma once

#include "textui/menu.hpp"

namespace filtr {

// The key of the bandpass heading, which names no design.
inline constexpr std::int32_t kBandPassHeadingKey = 3;

Menu BuildFilterKindMenu();
Menu BuildResponseMenu();
Menu BuildTerminationMenu();

}  // namespace filtr
