/*
 * Ties each icon to its code point in the icon font through one table. Single lookups and the
 * sorted list for baking an atlas both read that table, so an entry added there reaches both; the
 * array's size has to grow with it.
 */
#include "engine/render/IconCodePoints.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

struct Entry {
    IconGlyph glyph;
    char32_t codePoint;
};

// From the font's published code point list.
constexpr std::array<Entry, 25> kIcons{{
    {IconGlyph::Settings, 0xE8B8},     {IconGlyph::VolumeUp, 0xE050},     {IconGlyph::VolumeOff, 0xE04F},
    {IconGlyph::Vibration, 0xE62D},    {IconGlyph::VibrationOff, 0xE201}, {IconGlyph::Key, 0xE0DA},
    {IconGlyph::People, 0xF233},       {IconGlyph::Person, 0xE7FD},       {IconGlyph::Flag, 0xF06E},
    {IconGlyph::Close, 0xE5CD},        {IconGlyph::Play, 0xE037},         {IconGlyph::Replay, 0xE042},
    {IconGlyph::ArrowForward, 0xE5C8}, {IconGlyph::Check, 0xE5CA},        {IconGlyph::Star, 0xE838},
    {IconGlyph::Trophy, 0xEA23},       {IconGlyph::Lock, 0xE897},         {IconGlyph::LockOpen, 0xE898},
    {IconGlyph::Info, 0xE88E},         {IconGlyph::Mail, 0xE158},         {IconGlyph::Home, 0xE88A},
    {IconGlyph::Coin, 0xE263},         {IconGlyph::Upgrade, 0xF0FB},      {IconGlyph::Gift, 0xE8F6},
    {IconGlyph::Shirt, 0xF19E},
}};

}  // namespace

// Searches the table in order; an icon without an entry throws instead of yielding a wrong glyph.
char32_t IconCodePoint(IconGlyph glyph) {
    for (const Entry& e : kIcons)
        if (e.glyph == glyph) return e.codePoint;
    throw std::out_of_range("no code point for icon " + std::to_string(static_cast<int>(glyph)));
}

std::span<const char32_t> IconCodePoints() {
    // The table is not in code point order, so a sorted copy is made on the first call and kept,
    // which keeps the returned span valid.
    static const std::array<char32_t, kIcons.size()> sorted = [] {
        std::array<char32_t, kIcons.size()> points{};
        std::transform(kIcons.begin(), kIcons.end(), points.begin(), [](const Entry& e) { return e.codePoint; });
        std::sort(points.begin(), points.end());
        return points;
    }();
    return sorted;
}

}  // namespace engine
