#include "widgets/SystemColors.h"

#include <array>
#include <cstdint>

namespace {

struct TSystemColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr QPalette::ColorGroup kInactive = QPalette::Inactive;
constexpr QPalette::ColorGroup kDisabled = QPalette::Disabled;

// Indexed by the Windows system-colour number (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30).
constexpr std::array<TSystemColor, 31> kSystemColors{{
    {kActive, QPalette::Button},             //  0 scroll bar
    {kActive, QPalette::Dark},               //  1 desktop
    {kActive, QPalette::Highlight},          //  2 active caption
    {kInactive, QPalette::Highlight},        //  3 inactive caption
    {kActive, QPalette::Window},             //  4 menu
    {kActive, QPalette::Base},               //  5 window
    {kActive, QPalette::Shadow},             //  6 window frame
    {kActive, QPalette::WindowText},         //  7 menu text
    {kActive, QPalette::Text},               //  8 window text
    {kActive, QPalette::HighlightedText},    //  9 caption text
    {kActive, QPalette::Window},             // 10 active border
    {kInactive, QPalette::Window},           // 11 inactive border
    {kActive, QPalette::Dark},               // 12 application workspace
    {kActive, QPalette::Highlight},          // 13 highlight
    {kActive, QPalette::HighlightedText},    // 14 highlighted text
    {kActive, QPalette::Button},             // 15 button face
    {kActive, QPalette::Dark},               // 16 button shadow
    {kDisabled, QPalette::Text},             // 17 grey text
    {kActive, QPalette::ButtonText},         // 18 button text
    {kInactive, QPalette::HighlightedText},  // 19 inactive caption text
    {kActive, QPalette::Light},              // 20 button highlight
    {kActive, QPalette::Shadow},             // 21 3-D dark shadow
    {kActive, QPalette::Midlight},           // 22 3-D light
    {kActive, QPalette::ToolTipText},        // 23 info text
    {kActive, QPalette::ToolTipBase},        // 24 info background
    {kActive, QPalette::Window},             // 25 (unused by Windows)
    {kActive, QPalette::Link},               // 26 hot-tracked item
    {kActive, QPalette::Highlight},          // 27 active caption gradient
    {kInactive, QPalette::Highlight},        // 28 inactive caption gradient
    {kActive, QPalette::Highlight},          // 29 highlighted menu item
    {kActive, QPalette::Window},             // 30 menu bar
}};

}  // namespace

QColor ToQColor(qm::TColor color, const QPalette& palette) {
  const auto value = static_cast<uint32_t>(color);
  if (qm::IsSystemColor(color)) {
    // Like Windows, only the low byte names the system colour.
    const uint32_t index = value & 0xFF;
    if (index >= kSystemColors.size()) return QColor(Qt::black);
    const TSystemColor& entry = kSystemColors[index];
    return palette.color(entry.Group, entry.Role);
  }
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

qm::TColor ToTColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<qm::TColor>(static_cast<uint32_t>(rgb.red()) |
                                 static_cast<uint32_t>(rgb.green()) << 8 |
                                 static_cast<uint32_t>(rgb.blue()) << 16);
}
