// The graphics library's result codes and their messages.
//
// 0 is success; every failure is negative. The message of any code, known or
// not, is a short English text in plain ASCII (valid code page 866), as the
// library has always reported its errors.
#pragma once

#include <cstdint>
#include <string_view>

namespace filtr {

enum class GraphStatus : std::int16_t {
  Ok = 0,
  NoInitGraph = -1,    // drawing before InitGraph, or after CloseGraph
  NotDetected = -2,    // no display that can show the graphics screen
  FileNotFound = -3,   // the requested driver was never registered
  InvalidDriver = -4,  // the driver image is damaged
  Error = -11,         // the font table is full
  InvalidFont = -13,   // a font image is damaged
};

std::string_view GraphErrorMsg(int code);

}  // namespace filtr
