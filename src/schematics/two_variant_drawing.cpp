#include "schematics/two_variant_drawing.hpp"

#include "schematics/schematic_page.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

void DrawTwoVariantDrawing(const DesignState& state, DrawingPort& port,
                           const TwoVariantDrawing& drawing) {
  const int n = state.n();
  const SchematicFonts fonts = InstallSchematicFonts(port);

  DrawFrame(port, FrameKind::TwoPanes);
  DrawLadder(port, drawing.variant1, n, LadderLayer::GroundAndDashes);
  DrawLadder(port, drawing.variant2, n, LadderLayer::GroundAndDashes);
  DrawLadder(port, drawing.variant1, n, LadderLayer::Wiring);
  DrawLadder(port, drawing.variant2, n, LadderLayer::Wiring);

  WriteTitle(port, fonts, drawing.titleAt, drawing.title);
  WriteVariantCaptions(port, fonts);
  WriteLadderLabels(port, drawing.variant1, n, fonts.plain);
  WriteLadderLabels(port, drawing.variant2, n, fonts.plain);
  WriteVariantPane(port, fonts.plain, LadderVariantOf(state, Variant::One), kPane1Top,
                   drawing.pane1Leading);
  WriteVariantPane(port, fonts.plain, LadderVariantOf(state, Variant::Two), kPane2Top,
                   drawing.pane2Leading);
  WriteFooter(port, fonts, kTwoVariantFooterAt);
}

}  // namespace filtr
