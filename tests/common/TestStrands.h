#pragma once

#include <random>
#include <string>

#include "engine/DotPlotEngine.h"

// Random strands and plots of the engine tests.
namespace duvanet::testing {

/// length symbols drawn uniformly from alphabet.
inline std::u16string randomText(std::mt19937& rng, const std::u16string& alphabet, long length) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::u16string s;
  for (long i = 0; i < length; ++i) s.push_back(alphabet[pick(rng)]);
  return s;
}

/// The four strands of a plot: the horizontal and vertical sequences and their opposite strands.
struct Plot {
  std::u16string h, v, hr, vr;
  engine::DotPlotStrands strands() const { return {h, v, hr, vr}; }
};

}  // namespace duvanet::testing
