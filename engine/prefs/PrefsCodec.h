#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsValues.h"

namespace engine::prefs {

// The prefs.json text of values: {"strings":{...},"ints":{...},"floats":{...}}, compact, keys in
// order. Floats are written with enough digits to read back bit for bit. Keys and strings must be
// valid UTF-8 and floats finite.
std::string EncodePrefs(const PrefsMap& values);

struct DecodedPrefs {
    PrefsMap values;
    // Why the text was rejected; empty when it was accepted. A rejected text yields no values.
    std::string error;
};

// Reads prefs.json text. Any fault rejects the whole text: not JSON, not an object, none of the
// three sections, a section that is not an object, a value of the wrong kind or out of range, a
// key in two sections. Other missing sections are empty; members other than the three sections
// are ignored.
DecodedPrefs DecodePrefs(std::string_view text);

}  // namespace engine::prefs
