// The texts of the results file and of its run-time error stop, code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

// The spaces at both ends of these titles belong to the text.
inline constexpr Cp866String kLowPassTitle{" Фильтр низкой частоты "};
inline constexpr Cp866String kHighPassTitle{" Фильтр высокой частоты "};
inline constexpr Cp866String kBandPassPolynomialTitle{
    " Полосно-пропускающий полиномиальный фильтр "};
inline constexpr Cp866String kBandPassQuasiPolynomialTitle{
    " Полосно-пропускающий квазиполиномиальный фильтр "};
// One warning in two texts: the second goes on in the middle of the sentence, so the two keep
// their meaning only in this order.
inline constexpr Cp866String kEvenChebyshevWarning1{
    " ВНИМАНИЕ!!! Ф-р Чебышева с четным числом звеньев"};
inline constexpr Cp866String kEvenChebyshevWarning2{" обладает трансформирующими свойствами !!!"};
inline constexpr Cp866String kCutoffLine{" Частота среза "};
inline constexpr Cp866String kBandEdgesLine{" Частоты среза "};
// Begins with the space that parts it from a number before it; kMHzSeparator also ends with one,
// for a number after it.
inline constexpr Cp866String kMHz{" МГц"};
inline constexpr Cp866String kMHzSeparator{" МГц , "};
inline constexpr Cp866String kRippleLine{" Неравномерность в полосе пропускания "};
inline constexpr Cp866String kDb{" dB"};
inline constexpr Cp866String kRuleLine{"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"};
inline constexpr Cp866String kApproxLoss{" Ориентировочные потери "};
// The name ResultsFile::Open hands to FileSystem::Create; its letters are ASCII, which code page
// 866 leaves unchanged.
inline constexpr Cp866String kReportFileName{"filtr.txt"};
inline constexpr Cp866String kRuntimeError{"Runtime error "};
inline constexpr Cp866String kRuntimeErrorAt{" at "};

}  // namespace filtr::texts
