#pragma once

#include <cstddef>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {

class SplinePath;

// What happens at the end of the path: Loop starts over from the other end (seamless on a closed
// path), PingPong turns round and travels back.
enum class SplineClampMode { Loop, PingPong };
enum class SplineDirection { Forward, Backward };

// Carries its object along a SplinePath: every frame (Update, game time) the object moves
// `followSpeed` metres along the path in the current direction. Only the position is set; what the
// carried object faces is its own business.
//
// The controller keeps its place as a distance along the path. When it is given a path (in a
// content file or by SetSpline) it starts from the path point nearest its object, so an object
// handed back its path carries on from where it stands.
class SplineController : public Behaviour {
public:
    SplinePath* spline() const { return m_spline.Get(); }
    // None stops the controller from moving its object. A different path restarts the controller
    // heading forward from the path point nearest its object.
    void SetSpline(SplinePath* spline);

    // Metres per second; 0 holds the object where it is on the path, below 0 runs it backwards.
    float followSpeed() const { return m_followSpeed; }
    void SetFollowSpeed(float metresPerSecond) { m_followSpeed = metresPerSecond; }

    SplineClampMode clampMode() const { return m_clampMode; }
    void SetClampMode(SplineClampMode mode) { m_clampMode = mode; }

    // The way the controller is heading; ping-pong turns it round at the ends.
    SplineDirection direction() const { return m_direction; }
    void SetDirection(SplineDirection direction) { m_direction = direction; }

    bool isPlaying() const { return m_playing; }
    void Play() { m_playing = true; }
    void Pause() { m_playing = false; }

    // Metres along the path from its first control point.
    float distance() const { return m_distance; }
    // The place on the path as a fraction of its length, 0..1 (0 on a path of no length).
    float percent() const;
    void SetPercent(float percent);
    // Index (among the active control points) of the point where the current segment starts, in
    // path order whatever the direction.
    std::size_t currentSegment() const;

    // One step of `deltaTime` seconds; Update runs it with the frame's game time.
    void Move(float deltaTime);

    void Update() override;
    void Reflect(Fields& f) override;

private:
    Ref<SplinePath> m_spline;
    float m_followSpeed = 0.0f;
    SplineClampMode m_clampMode = SplineClampMode::Loop;
    SplineDirection m_direction = SplineDirection::Forward;
    bool m_playing = true;

    float m_distance = 0.0f;
    // False until the controller has found its place on the current path.
    bool m_placed = false;
};

}  // namespace engine
