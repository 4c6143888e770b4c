// Speed of marking the bins that hold a cell of one count: random DNA of 20000 × 20000 with
// window 12, both opposite strands, highest of the three counts, in the 4096 × 4096 bins the dot
// plot window shows such a plot in. For comparison, the binned grid of the same plot.
//
// bench_engine_level_marks [threads] [length]   (default: every core, 20000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "engine/DotPlotEngine.h"
#include "engine/FloorPlan.h"
#include "engine/LevelMarks.h"

using namespace duvanet::engine;
using duvanet::bench::peakMemoryMiB;
using duvanet::bench::randomDna;
using duvanet::bench::reverseComplement;

namespace {

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The best of a few runs.
template <typename Work>
double bestSeconds(int runs, Work&& work) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto started = std::chrono::steady_clock::now();
    work();
    best = std::min(best, seconds(std::chrono::steady_clock::now() - started));
  }
  return best;
}

const char* pathName(FloorPath path) { return path == FloorPath::Seeded ? "seeded" : "full sweep"; }

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::atoi(argv[1]) : 0;
  const std::size_t length = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20000;
  std::mt19937 rng(12);
  const std::u16string h = randomDna(rng, length), v = randomDna(rng, length);
  const std::u16string hr = reverseComplement(h), vr = reverseComplement(v);

  DotPlotComputeRequest plot;
  plot.strands = {h, v, hr, vr};
  plot.windowSize = 12;
  plot.type = dptDNABoth;
  plot.evaluation = meHighest;
  plot.threads = threads;
  plot.maxBinsPerSide = 4096;
  DotPlotComputeResult grid;
  const double gridSeconds = bestSeconds(3, [&] { grid = computeDotPlot(plot); });
  std::printf("%zu x %zu, W 12, both strands, highest, %d threads\n", length, length,
              effectiveThreads(threads));
  std::printf("binned grid %d x %d:             %.3f s\n", grid.grid.binsX(), grid.grid.binsY(),
              gridSeconds);

  for (const FloorPath path : {FloorPath::FullSweep, FloorPath::Automatic}) {
    for (const int level : {0, 2, 6, 9, 11, 12}) {
      LevelMarksRequest request = levelMarksRequest(plot, grid.grid, level);
      request.path = path;
      LevelMarksResult result;
      const double s = bestSeconds(3, [&] { result = markLevel(request); });
      long marked = 0;
      for (int by = 0; by < result.marks.binsY(); ++by)
        for (int bx = 0; bx < result.marks.binsX(); ++bx) marked += result.marks.at(bx, by);
      std::printf("marks of level %2d (%s, %s): %.3f s, %ld of %ld bins marked\n", level,
                  path == FloorPath::Automatic ? "automatic" : "forced   ", pathName(result.path),
                  s, marked, long(result.marks.binsX()) * long(result.marks.binsY()));
    }
  }
  std::printf("peak memory %ld MiB\n", peakMemoryMiB());
  return 0;
}
