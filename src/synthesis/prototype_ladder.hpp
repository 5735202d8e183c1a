// The lowpass prototype ladder of a transfer function (1 rad/s, a 1 Ω source):
// the input impedance Z = (E + F)/(E − F) of the doubly terminated lossless
// ladder from S21 = P/E and S11 = F/E, then its element values from the
// source end. F comes from the response's reflection zeros, or from the
// left half-plane roots of E(s)E(−s) − P(s)P(−s) (the Feldtkeller equation)
// when the response has none in closed form.
//
// All-pole responses are a continued fraction about infinity. Each finite
// transmission zero ω is a zero shift: the part of the series inductor (or
// shunt capacitor) that makes the rest of the immittance vanish at jω, then
// the trap that removes the pole the inverse has there (a shunt series
// resonator, or a series parallel resonator); the zeros are taken in the first
// order from the highest that keeps every element positive.
//
// The two forms are the dual ladders: SeriesFirst begins at the source with a
// series inductor (the minimum-capacitor form of an elliptic ladder),
// ShuntFirst with a shunt capacitor (the minimum-inductor form). The ladder
// is returned with its branches from the load end, its source 1 Ω and its
// load the resistance the expansion ends in, and nothing when the transfer
// function has no realisation as a positive ladder.
#pragma once

#include <cstdint>
#include <optional>

#include "model/ladder_network.hpp"
#include "synthesis/transfer_function.hpp"

namespace filtr {

enum class LadderForm : std::uint8_t { SeriesFirst, ShuntFirst };

std::optional<LadderNetwork> PrototypeLadder(const TransferFunction& t, LadderForm form);

// Both forms, from one E and F: what PrototypeLadder gives for each.
struct PrototypeLadders {
  std::optional<LadderNetwork> seriesFirst;
  std::optional<LadderNetwork> shuntFirst;
};

PrototypeLadders BothPrototypeLadders(const TransferFunction& t);

}  // namespace filtr
