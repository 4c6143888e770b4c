#include "render/GridPng.h"

#include "render/PackedImage.h"

namespace duvanet::render {

QByteArray gridPng(const engine::DotPlotGrid& grid, const std::vector<engine::Rgb>& colours) {
  if (grid.isEmpty() || colours.empty()) return {};
  const std::optional<PackedImage> packed = packPixels(
      grid.binsX(), grid.binsY(), colours,
      [&grid](int y, std::uint16_t* entries) {
        const std::uint16_t* counts = grid.row(y);
        std::copy(counts, counts + grid.binsX(), entries);
      },
      RowLayout::Png);
  return packed ? pngFile(*packed) : QByteArray();
}

}  // namespace duvanet::render
