#include "engine/scene/MovedTransforms.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {

MovedTransforms::MovedTransforms() : m_cursor(s_base + s_log.size()) { s_readers.push_back(this); }

MovedTransforms::~MovedTransforms() {
    s_readers.erase(std::remove(s_readers.begin(), s_readers.end(), this), s_readers.end());
    Trim();
}

void MovedTransforms::Skip() {
    m_fellBehind = false;
    Advance();
}

void MovedTransforms::Advance() {
    m_cursor = s_base + s_log.size();
    s_newestCursor = std::max(s_newestCursor, m_cursor);
    Trim();
}

void MovedTransforms::Trim() {
    const std::uint64_t end = s_base + s_log.size();
    std::uint64_t oldest = end;
    for (const MovedTransforms* reader : s_readers) oldest = std::min(oldest, reader->m_cursor);
    const std::size_t unneeded = static_cast<std::size_t>(oldest - s_base);
    // Only once the read part outweighs the rest, so that trimming stays cheap per entry.
    if (unneeded == 0 || (unneeded < s_log.size() && unneeded * 2 < s_log.size())) return;
    s_log.erase(s_log.begin(), s_log.begin() + static_cast<std::ptrdiff_t>(unneeded));
    s_base = oldest;
}

void MovedTransforms::Record(Transform& transform) {
    if (s_readers.empty()) return;
    // Its entry lies where no reader has passed yet: every reader will still see it.
    if (transform.m_movedSeq >= s_newestCursor) return;
    if (transform.m_movedSeq >= s_base) s_log[transform.m_movedSeq - s_base] = nullptr;
    if (s_log.size() >= kCapacity) {
        // Readers that stopped catching up would keep the log growing without end.
        s_base += s_log.size();
        s_log.clear();
        for (MovedTransforms* reader : s_readers) {
            if (reader->m_cursor < s_base) reader->m_fellBehind = true;
            reader->m_cursor = s_base;
        }
        s_newestCursor = s_base;
    }
    transform.m_movedSeq = s_base + s_log.size();
    s_log.push_back(&transform);
}

void MovedTransforms::Forget(const Transform& transform) {
    if (transform.m_movedSeq >= s_base && transform.m_movedSeq < s_base + s_log.size())
        s_log[transform.m_movedSeq - s_base] = nullptr;
}

}  // namespace engine
