// The responses the general synthesis designs, one row each: the name the
// command line and the outputs give it, its transfer function
// (synthesis/responses.hpp), where its own cutoff lies, and what it reads.
// A new response is its transfer function's file and one row here.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/design_state.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

// Where the prototype of a response has its 1 rad/s.
enum class NativeCutoff : std::uint8_t { HalfPower, RippleEdge };

// What a response reads besides the order.
enum class ResponseReads : std::uint8_t { Order, Ripple, RippleAndAttenuation, PhaseError };

// Whether its ladders have finite transmission zeros.
enum class ResponseZeros : std::uint8_t { AllPole, Finite };

struct ResponseRow {
  ResponseKind kind;
  std::string_view name;
  TransferFunction (*transfer)(const AskedResponse&);
  NativeCutoff cutoff;
  ResponseReads reads;
  ResponseZeros zeros;
};

// clang-format off
inline constexpr ResponseRow kResponseTable[] = {
    {.kind = ResponseKind::Butterworth, .name = "butterworth",  .transfer = ButterworthTransfer, .cutoff = NativeCutoff::HalfPower,  .reads = ResponseReads::Order,                .zeros = ResponseZeros::AllPole},
    {.kind = ResponseKind::Chebyshev,   .name = "chebyshev",    .transfer = ChebyshevTransfer,   .cutoff = NativeCutoff::RippleEdge, .reads = ResponseReads::Ripple,               .zeros = ResponseZeros::AllPole},
    {.kind = ResponseKind::Bessel,      .name = "bessel",       .transfer = BesselTransfer,      .cutoff = NativeCutoff::HalfPower,  .reads = ResponseReads::Order,                .zeros = ResponseZeros::AllPole},
    {.kind = ResponseKind::Gaussian,    .name = "gaussian",     .transfer = GaussianTransfer,    .cutoff = NativeCutoff::HalfPower,  .reads = ResponseReads::Order,                .zeros = ResponseZeros::AllPole},
    {.kind = ResponseKind::Legendre,    .name = "legendre",     .transfer = LegendreTransfer,    .cutoff = NativeCutoff::HalfPower,  .reads = ResponseReads::Order,                .zeros = ResponseZeros::AllPole},
    {.kind = ResponseKind::LinearPhase, .name = "linear-phase", .transfer = LinearPhaseTransfer, .cutoff = NativeCutoff::HalfPower,  .reads = ResponseReads::PhaseError,           .zeros = ResponseZeros::AllPole},
    {.kind = ResponseKind::Elliptic,    .name = "elliptic",     .transfer = EllipticTransfer,    .cutoff = NativeCutoff::RippleEdge, .reads = ResponseReads::RippleAndAttenuation, .zeros = ResponseZeros::Finite},
};
// clang-format on

constexpr const ResponseRow& ResponseRowOf(ResponseKind kind) {
  for (const ResponseRow& row : kResponseTable) {
    if (row.kind == kind)
      return row;
  }
  return kResponseTable[0];
}

// Whether the response's passband spread is a ripple that the design reads
// (chebyshev, elliptic), rather than a drop to the band edges.
constexpr bool HasRipple(ResponseKind kind) {
  const ResponseReads reads = ResponseRowOf(kind).reads;
  return reads == ResponseReads::Ripple || reads == ResponseReads::RippleAndAttenuation;
}

constexpr bool HasRipple(const DesignState& state) {
  return HasRipple(state.responseKind);
}

}  // namespace filtr
