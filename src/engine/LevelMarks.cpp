#include "engine/LevelMarks.h"

#include <algorithm>

#include "engine/DotPlotKernels.h"
#include "engine/SeededDotPlot.h"

namespace duvanet::engine {

LevelMarks::LevelMarks(CellRect cells, int binsX, int binsY, int level)
    : m_cells(cells),
      m_binsX(binsX > 0 ? binsX : 0),
      m_binsY(binsY > 0 ? binsY : 0),
      m_level(level) {
  if (m_cells.width <= 0 || m_cells.height <= 0) {
    m_binsX = 0;
    m_binsY = 0;
  }
  m_marks.assign(static_cast<std::size_t>(m_binsX) * static_cast<std::size_t>(m_binsY), 0);
}

LevelMarksRequest levelMarksRequest(const DotPlotComputeRequest& plot, const DotPlotGrid& grid,
                                    int level) {
  return levelMarksRequest(plot, grid.cells(), grid.binsX(), grid.binsY(), level);
}

LevelMarksRequest levelMarksRequest(const DotPlotComputeRequest& plot, CellRect cells, int binsX,
                                    int binsY, int level) {
  LevelMarksRequest request;
  request.strands = plot.strands;
  request.windowSize = plot.windowSize;
  request.type = plot.type;
  request.evaluation = plot.evaluation;
  request.cells = cells;
  request.binsX = binsX;
  request.binsY = binsY;
  request.level = level;
  request.threads = plot.threads;
  return request;
}

LevelMarksResult markLevel(const LevelMarksRequest& request) {
  LevelMarksResult result;
  const DotPlotStrands& strands = request.strands;
  const int window = request.windowSize;
  const StrandSet set = strandSetOf(request.type);
  const int highestCount = maxScore(request.type, request.evaluation, window);
  if (window < 1 || highestCount > 0xFFFF) return result;
  if (request.level < 0 || request.level > highestCount) return result;
  if (!strandsFit(strands, set)) return result;
  const std::int64_t nH = static_cast<std::int64_t>(strands.horiz.size()) - window + 1;
  const std::int64_t nV = static_cast<std::int64_t>(strands.verti.size()) - window + 1;
  if (nH <= 0 || nV <= 0) {
    result.status = DotPlotStatus::TooShort;
    return result;
  }
  result.status = DotPlotStatus::Filled;

  // The rectangle clipped to the plot; bins that would hold no cell are not made.
  const CellRect& r = request.cells;
  const std::int64_t x0 = std::clamp<std::int64_t>(r.x, 0, nH);
  const std::int64_t y0 = std::clamp<std::int64_t>(r.y, 0, nV);
  const std::int64_t x1 =
      std::clamp<std::int64_t>(r.x + std::max<std::int64_t>(r.width, 0), x0, nH);
  const std::int64_t y1 =
      std::clamp<std::int64_t>(r.y + std::max<std::int64_t>(r.height, 0), y0, nV);
  const CellRect cells{x0, y0, x1 - x0, y1 - y0};
  const auto bins = [](int wanted, std::int64_t side) {
    return static_cast<int>(std::clamp<std::int64_t>(wanted, 1, std::max<std::int64_t>(side, 1)));
  };
  result.marks = LevelMarks(cells, bins(request.binsX, cells.width),
                            bins(request.binsY, cells.height), request.level);
  if (result.marks.isEmpty()) return result;

  // A cell of count L is a cell above the floor L − 1: the seeded path finds them all when it is
  // the cheaper way.
  if (request.level > 0) {
    const SeededRequest seeded{
        strands, window, set, request.evaluation, request.level - 1, request.path, request.threads};
    const SeededOutcome outcome = markSeeded(seeded, result.marks, request.progress);
    if (outcome.cancelled) {
      result.status = DotPlotStatus::Cancelled;
      result.marks = LevelMarks();
      return result;
    }
    if (outcome.computed) {
      result.path = FloorPath::Seeded;
      if (request.progress) request.progress(1.0);
      return result;
    }
  }

  KernelRequest kernels;
  kernels.strands = strands;
  kernels.windowSize = window;
  kernels.set = set;
  kernels.evaluation = request.evaluation;
  kernels.highestCount = highestCount;
  kernels.threads = request.threads;
  kernels.progress = request.progress;
  kernels.marks = &result.marks;
  kernels.level = request.level;
  if (!fillGrid(kernels)) {
    result.status = DotPlotStatus::Cancelled;
    result.marks = LevelMarks();
    return result;
  }
  result.path = FloorPath::FullSweep;
  if (request.progress) request.progress(1.0);
  return result;
}

}  // namespace duvanet::engine
