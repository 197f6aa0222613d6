#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Some fields the engine's editor would only let a content author set within a range: the stage
// loader's looped-level buffer (1..99999) and its level list (not empty), a vision cone's ray count
// (at least 1), a ghost recorder's sample rate (positive, at most GhostManager::MAX_FRAME_RATE).
// Outside it the game fails or misbehaves mid-play, so the start-up check refuses such a value.
// Throws engine::AssetError naming the file, object and field, for objects read from `file`.
void CheckEditorRanges(const std::vector<engine::GameObject*>& roots, const std::string& file);
