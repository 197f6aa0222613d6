#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

// The transforms whose local values changed since this reader last caught up, for systems that
// keep copies of world poses (physics bodies, flock positions) and want to refresh them in
// proportion to what moved rather than by asking every transform. A transform moved only because
// an ancestor changed is not listed itself: the ancestor is, and the reader looks below it.
//
// All readers share one log in which every transform has at most one entry, its latest change; a
// reader that falls more than a log's capacity behind is told to refresh everything instead.
class MovedTransforms {
public:
    MovedTransforms();
    ~MovedTransforms();
    MovedTransforms(const MovedTransforms&) = delete;
    MovedTransforms& operator=(const MovedTransforms&) = delete;

    // Calls visit(Transform&) once for every transform changed since the last call, and starts
    // afresh. False, having visited nothing, when this reader fell
    // too far behind: then anything may have moved. `visit` must not change transforms.
    template <class Visit>
    bool CatchUp(Visit&& visit);

    // Forgets what changed so far, as after a refresh of everything.
    void Skip();

    // Entries the log holds at most before lagging readers are cut loose.
    static constexpr std::size_t kCapacity = std::size_t(1) << 16;

private:
    friend class Transform;
    static void Record(Transform& transform);
    static void Forget(const Transform& transform);
    // Moves this reader to the end of the log and drops entries no reader still needs.
    void Advance();
    static void Trim();

    std::uint64_t m_cursor = 0;
    bool m_fellBehind = false;

    // Sequence number of s_log[0]; transforms remember the sequence number of their entry.
    static inline std::uint64_t s_base = 1;
    static inline std::vector<Transform*> s_log;
    // The furthest any reader has caught up to: a transform with an entry there or later is still
    // unread by everyone and needs no second one.
    static inline std::uint64_t s_newestCursor = 1;
    static inline std::vector<MovedTransforms*> s_readers;
};

template <class Visit>
bool MovedTransforms::CatchUp(Visit&& visit) {
    if (m_fellBehind) {
        m_fellBehind = false;
        Advance();
        return false;
    }
    const std::uint64_t end = s_base + s_log.size();
    for (std::uint64_t seq = m_cursor; seq < end; ++seq) {
        if (Transform* moved = s_log[seq - s_base]) visit(*moved);
    }
    Advance();
    return true;
}

}  // namespace engine
