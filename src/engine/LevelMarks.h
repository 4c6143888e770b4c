#pragma once

#include <cstdint>
#include <vector>

#include "engine/DotPlotEngine.h"
#include "engine/DotPlotGrid.h"
#include "engine/DotPlotTypes.h"
#include "engine/FloorPlan.h"
#include "engine/WorkerPool.h"

namespace duvanet::engine {

/// Which bins of a grid hold at least one cell of a given count: one byte per bin, 1 where such
/// a cell lies, 0 elsewhere. The bins divide the rectangle as DotPlotGrid's do, so a grid's
/// highest counts and the marks of the same rectangle and bin counts line up bin for bin.
class LevelMarks {
 public:
  LevelMarks() = default;
  /// Marks of zero (no bin marked).
  LevelMarks(CellRect cells, int binsX, int binsY, int level);

  const CellRect& cells() const { return m_cells; }
  int binsX() const { return m_binsX; }
  int binsY() const { return m_binsY; }
  /// The count the marks are of.
  int level() const { return m_level; }
  bool isEmpty() const { return m_binsX == 0 || m_binsY == 0; }
  /// True when the marks divide the same rectangle into the same bins as the grid.
  bool fits(const DotPlotGrid& grid) const {
    return !isEmpty() && grid.cells() == m_cells && grid.binsX() == m_binsX &&
           grid.binsY() == m_binsY;
  }

  bool at(int bx, int by) const { return row(by)[bx] != 0; }
  std::uint8_t* row(int by) {
    return m_marks.data() + static_cast<std::size_t>(by) * static_cast<std::size_t>(m_binsX);
  }
  const std::uint8_t* row(int by) const {
    return m_marks.data() + static_cast<std::size_t>(by) * static_cast<std::size_t>(m_binsX);
  }

  /// First absolute cell column / row of a bin, and the bin of an absolute cell, as DotPlotGrid.
  std::int64_t binCellX0(int bx) const { return m_cells.x + bx * m_cells.width / m_binsX; }
  std::int64_t binCellY0(int by) const { return m_cells.y + by * m_cells.height / m_binsY; }
  int binOfCellX(std::int64_t cellX) const {
    return static_cast<int>(((cellX - m_cells.x + 1) * m_binsX - 1) / m_cells.width);
  }
  int binOfCellY(std::int64_t cellY) const {
    return static_cast<int>(((cellY - m_cells.y + 1) * m_binsY - 1) / m_cells.height);
  }

 private:
  CellRect m_cells;
  int m_binsX = 0;
  int m_binsY = 0;
  int m_level = -1;
  std::vector<std::uint8_t> m_marks;
};

struct LevelMarksRequest {
  DotPlotStrands strands;
  int windowSize = 12;
  tDotPlotType type = dptDNAHoriz;
  tMatchEvaluation evaluation = meHighest;
  /// The rectangle and its bins (as a grid of the same plot divides them); clipped to the plot,
  /// at most one bin per cell.
  CellRect cells;
  int binsX = 0;
  int binsY = 0;
  /// The count whose cells are looked for, 0 … MaxScore.
  int level = 0;
  /// Levels above 0 may be found by counting only the windows around exact k-mer matches, as a
  /// floor of level − 1 would; chosen by the cost estimate unless forced.
  FloorPath path = FloorPath::Automatic;
  /// Worker threads; 0 takes every core.
  int threads = 0;
  /// As for computeDotPlot: progress on the calling thread, false cancels, 1 at the end.
  ProgressCallback progress;
};

struct LevelMarksResult {
  /// The marks are empty unless Filled.
  DotPlotStatus status = DotPlotStatus::Refused;
  bool isFilled() const { return status == DotPlotStatus::Filled; }
  /// How the counts were found: the full sweep or the seeded path.
  FloorPath path = FloorPath::FullSweep;
  LevelMarks marks;
};

/// The request that marks the level in the bins of a grid computed by plot (its strands, type,
/// evaluation and threads; the grid's rectangle and bins).
LevelMarksRequest levelMarksRequest(const DotPlotComputeRequest& plot, const DotPlotGrid& grid,
                                    int level);
/// The same for a rectangle divided into binsX × binsY bins.
LevelMarksRequest levelMarksRequest(const DotPlotComputeRequest& plot, CellRect cells, int binsX,
                                    int binsY, int level);

/// Marks the bins that hold a cell whose combined count equals the level, from the exact counts
/// (no floor applies). Refused as computeDotPlot refuses, and for a level outside 0 … MaxScore.
/// Costs about what the binned grid of the same rectangle costs, in one byte per bin.
LevelMarksResult markLevel(const LevelMarksRequest& request);

}  // namespace duvanet::engine
