// The messages of the designs that cannot be computed, each naming the value
// to correct; code page 866. The dialogue shows them on the console, and the
// batch command repeats them on standard error.
#pragma once

#include <string_view>

#include "base/cp866.hpp"
#include "model/design_refusal.hpp"

namespace filtr {

namespace texts {

inline constexpr Cp866String kNoFilterKind{
    "Не выбран вид фильтра: выберите ФНЧ, ФВЧ или полосовик"};
inline constexpr Cp866String kBadSectionCount{"Число звеньев должно быть от 2 до 20"};
inline constexpr Cp866String kZeroCutoff{"Частота среза не может быть равна 0"};
inline constexpr Cp866String kZeroLowerEdge{"Нижняя граница полосы не может быть равна 0"};
inline constexpr Cp866String kUpperNotAboveLower{"Верхняя граница полосы должна быть выше нижней"};
inline constexpr Cp866String kZeroRipple{"Неравномерность не может быть равна 0"};
inline constexpr Cp866String kZeroLoad{"Сопротивление нагрузки не может быть равно 0"};
inline constexpr Cp866String kZeroSource{"Сопротивление источника не может быть равно 0"};
inline constexpr Cp866String kZeroQuality{"Добротность контуров не может быть равна 0"};
inline constexpr Cp866String kValuesOutOfRange{
    "Значения элементов не представимы: измените частоты или сопротивления"};

}  // namespace texts

// The message of a refusal, code page 866.
std::string_view RefusalText(DesignRefusal refusal);

}  // namespace filtr
