// Draws a sample page of the graphics library (both fonts, every code of
// their ranges, all primitives) and writes it as a PNG:
//   graphics_sample OUTPUT.png
// The picture in docs/graphics-sample.png is made with it.
#include <cstdio>
#include <string>

#include "graphics/embedded_images.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "graphics/png_writer.hpp"
#include "model/cp866.hpp"

namespace filtr {
namespace {

void DrawCodeRows(DrawingPort& port, int first, int last, int perRow, int x, int y, int rowStep) {
  for (int rowStart = first; rowStart <= last; rowStart += perRow) {
    std::string row;
    for (int c = rowStart; c < rowStart + perRow && c <= last; ++c)
      row += static_cast<char>(c);
    port.OutTextXY(x, y, row);
    y += rowStep;
  }
}

void DrawSample(DrawingPort& port) {
  const int sysv = port.InstallUserFont("SYSV");
  const int rgot = port.InstallUserFont("RGOT");
  port.SetColor(Colour::Blue);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  port.Line(370, 0, 370, 479);
  port.Line(371, 240, 639, 240);

  port.SetTextStyle(rgot, TextDirection::Horizontal, 4);
  port.SetColor(Colour::LightCyan);
  port.OutTextXY(10, 4, Cp866String{"Полосовик ФНЧ Ёё"});
  port.OutTextXY(10, 40, Cp866String{"Фильтр Gothic 1990"});

  port.SetTextStyle(sysv, TextDirection::Horizontal, 4);
  port.SetColor(Colour::White);
  DrawCodeRows(port, 9, 254, 32, 380, 4, 19);
  port.SetTextStyle(rgot, TextDirection::Horizontal, 4);
  port.SetColor(Colour::Yellow);
  DrawCodeRows(port, 32, 239, 26, 10, 250, 28);

  port.SetTextStyle(sysv, TextDirection::Horizontal, 4);
  port.SetColor(Colour::LightGreen);
  port.OutTextXY(10, 80, Cp866String{"Результаты помещены в файл  FILTR.TXT"});
  port.OutTextXY(10, 99, Cp866String{"L1 =    238.7 нГн  C1 =    42.4 пФ  R нагр. =   75.0 Ом"});
  port.SetTextStyle(sysv, TextDirection::Vertical, 4);
  port.SetColor(Colour::Yellow);
  port.OutTextXY(20, 120, Cp866String{"R нагр."});
  port.OutTextXY(40, 120, Cp866String{"Cn-1"});

  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
  port.Line(60, 150, 300, 150);
  port.SetLineStyle(LineStyle::Dashed, LineThickness::Normal);
  port.Line(60, 160, 300, 160);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  port.Line(88, 236, 111, 236);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
  port.Rectangle(92, 170, 109, 214);
  port.Ellipse(150, 200, 0, 360, 15, 15);
  port.Ellipse(145, 200, 0, 180, 5, 5);
  port.Ellipse(155, 200, 180, 360, 5, 5);
  for (int k = 0; k < 3; ++k) {
    port.Ellipse(200, 180 + 16 * k, 90, 270, 8, 8);
    port.Ellipse(230 + 17 * k, 199, 0, 180, 8, 8);
  }
}

}  // namespace
}  // namespace filtr

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: graphics_sample OUTPUT.png\n");
    return 2;
  }
  filtr::Framebuffer frame;
  filtr::FontRegistry fonts;
  fonts.RegisterFont(filtr::SysvFontImage());
  fonts.RegisterFont(filtr::RgotFontImage());
  filtr::FramebufferPainter port(frame, fonts);
  filtr::DrawSample(port);
  return filtr::WritePng(frame, argv[1]) == filtr::PngStatus::Ok ? 0 : 1;
}
