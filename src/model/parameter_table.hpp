// The entered parameters of a design, one row each, in the order in which the
// parameter form reads them: the one table of names, ranges, decimals and of
// which designs read a value, for the form and for `filtr design` alike.
//
// A row's range includes both ends. The upper band edge may not lie below the
// lower edge entered just before it, so its lower end is that value
// (LowerBound::LowerEdge) wherever the two are entered together; taken alone
// its range is [lowest, highest]. A parameter's default is the value a fresh
// DesignParameters holds (DefaultOf). The name is the parameter's own short
// name, which the command line uses as its option name ("--cutoff").
#pragma once

#include <cstdint>
#include <string_view>

#include "model/design_state.hpp"

namespace filtr {

enum class ParameterId : std::uint8_t {
  SectionCount,
  Cutoff,
  LowerEdge,
  UpperEdge,
  Ripple,
  Load,
  Source,
  Quality,
};

// Which designs read a parameter.
enum class ReadWhen : std::uint8_t { Always, LowOrHighPass, BandPass, Chebyshev, OneSided };

// The lower end of a range: the row's own constant, or the lower band edge.
enum class LowerBound : std::uint8_t { Fixed, LowerEdge };

enum class ParameterType : std::uint8_t { Integer, Real };

struct ParameterRow {
  ParameterId id;
  std::string_view name;
  ParameterType type;
  std::int16_t DesignParameters::*integer;  // ParameterType::Integer
  Real DesignParameters::*real;             // ParameterType::Real
  Real lowest;
  Real highest;
  LowerBound lowerBound;
  int decimals;  // the decimals the value is shown and edited with
  ReadWhen readWhen;
};

// The highest frequency that may be entered, in MHz.
inline constexpr Real kHighestMHz = 5000;

// clang-format off
inline constexpr ParameterRow kParameterTable[] = {
    {.id = ParameterId::SectionCount, .name = "sections", .type = ParameterType::Integer, .integer = &DesignParameters::sectionCount, .real = nullptr,                           .lowest = kMinSections, .highest = kMaxSections, .lowerBound = LowerBound::Fixed,     .decimals = 0, .readWhen = ReadWhen::Always},
    {.id = ParameterId::Cutoff,       .name = "cutoff",   .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::cutoffMHz,    .lowest = 0,            .highest = kHighestMHz,  .lowerBound = LowerBound::Fixed,     .decimals = 6, .readWhen = ReadWhen::LowOrHighPass},
    {.id = ParameterId::LowerEdge,    .name = "lower",    .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::lowerEdgeMHz, .lowest = 0,            .highest = kHighestMHz,  .lowerBound = LowerBound::Fixed,     .decimals = 6, .readWhen = ReadWhen::BandPass},
    {.id = ParameterId::UpperEdge,    .name = "upper",    .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::upperEdgeMHz, .lowest = 0,            .highest = kHighestMHz,  .lowerBound = LowerBound::LowerEdge, .decimals = 6, .readWhen = ReadWhen::BandPass},
    {.id = ParameterId::Ripple,       .name = "ripple",   .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::rippleDb,     .lowest = 0,            .highest = 10,           .lowerBound = LowerBound::Fixed,     .decimals = 3, .readWhen = ReadWhen::Chebyshev},
    {.id = ParameterId::Load,         .name = "load",     .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::loadOhms,     .lowest = 0,            .highest = 10000,        .lowerBound = LowerBound::Fixed,     .decimals = 2, .readWhen = ReadWhen::Always},
    {.id = ParameterId::Source,       .name = "source",   .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::sourceOhms,   .lowest = 0,            .highest = 100000,       .lowerBound = LowerBound::Fixed,     .decimals = 2, .readWhen = ReadWhen::OneSided},
    {.id = ParameterId::Quality,      .name = "q",        .type = ParameterType::Real,    .integer = nullptr,                         .real = &DesignParameters::resonatorQ,   .lowest = 0,            .highest = 500,          .lowerBound = LowerBound::Fixed,     .decimals = 2, .readWhen = ReadWhen::Always},
};
// clang-format on

// The row of a parameter.
const ParameterRow& ParameterOf(ParameterId id);

// Whether the design of `state` (its kind, response and termination) reads
// the parameter.
bool IsRead(const ParameterRow& row, const DesignState& state);

// The parameter's value, and its value in a fresh DesignParameters.
Real ValueOf(const ParameterRow& row, const DesignParameters& parameters);
Real DefaultOf(const ParameterRow& row);

}  // namespace filtr
