/*
 * Turns a numeric graphics status into its English message by searching a small constant table.
 */
#include "graphics/graph_status.hpp"

namespace filtr {

namespace {

struct StatusMessage {
  GraphStatus status;
  std::string_view text;
};

// A status without a row here gets the unknown-error text, so a new status needs its own row.
constexpr StatusMessage kMessages[] = {
    {.status = GraphStatus::Ok, .text = "No error"},
    {.status = GraphStatus::NoInitGraph, .text = "Graphics not initialized (use InitGraph)"},
    {.status = GraphStatus::NotDetected, .text = "Graphics hardware not detected"},
    {.status = GraphStatus::FileNotFound, .text = "Device driver file not found"},
    {.status = GraphStatus::InvalidDriver, .text = "Invalid device driver file"},
    {.status = GraphStatus::Error, .text = "Graphics error"},
    {.status = GraphStatus::InvalidFont, .text = "Invalid font file"},
};

constexpr std::string_view kUnknown = "Unknown graphics error";

}  // namespace

// The returned view refers to a string literal and stays valid for the whole run.
std::string_view GraphErrorMsg(int code) {
  for (const StatusMessage& m : kMessages) {
    // Compared as int, so a code outside the enumeration is accepted and simply matches no row.
    if (static_cast<int>(m.status) == code)
      return m.text;
  }
  return kUnknown;
}

}  // namespace filtr
