#include "engine/pool/Cloth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace eng::pool {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Below these a slip, speed or spin is rounding noise, not motion (a ball this slow stops within 1e-9 s).
constexpr double kTinySpeed = 1e-10;
constexpr double kTinySpin = 1e-9;

glm::dvec3 horizontal(const glm::dvec3& v) {
    return {v.x, 0.0, v.z};
}
double spinAfter(double w, double decel, double tau) {
    const double m = std::fabs(w) - decel * tau;
    return m > 0.0 ? std::copysign(m, w) : 0.0;
}
} // namespace

Cloth::Cloth(double radius, const Params& params)
    : m_radius(radius), m_mass(params.mass), m_slideDecel(params.slidingFriction * params.gravity),
      m_rollDecel(params.rollingFriction * params.gravity),
      m_spinDecel(5.0 * params.spinningFriction * params.gravity / (2.0 * radius)) {
    // Every motion must end: the solver's searches run to the next change of law.
    assert(m_slideDecel > 0.0 && m_rollDecel > 0.0 && m_spinDecel > 0.0 &&
           "cloth frictions must be positive");
}

glm::dvec3 Cloth::slip(const BallState& s) const {
    // Contact point at -R y: v + w x (-R y).
    const glm::dvec3& v = s.velocity;
    const glm::dvec3& w = s.angularVelocity;
    return {v.x + m_radius * w.z, 0.0, v.z - m_radius * w.x};
}

double Cloth::transitionTime(const BallState& s) const {
    switch (s.motion) {
    case Motion::Sliding:
        return 2.0 * glm::length(slip(s)) / (7.0 * m_slideDecel);
    case Motion::Rolling:
        return glm::length(s.velocity) / m_rollDecel;
    case Motion::Spinning:
        return std::fabs(s.angularVelocity.y) / m_spinDecel;
    default:
        return kInf;
    }
}

Path Cloth::path(const BallState& s) const {
    Path p;
    p.c = s.position;
    if (s.motion == Motion::Sliding) {
        const glm::dvec3 u = slip(s);
        const double len = glm::length(u);
        p.b = s.velocity;
        if (len > 0.0) p.a = -0.5 * m_slideDecel * (u / len);
    } else if (s.motion == Motion::Rolling) {
        const double len = glm::length(s.velocity);
        p.b = s.velocity;
        if (len > 0.0) p.a = -0.5 * m_rollDecel * (s.velocity / len);
    }
    return p;
}

BallState Cloth::evolve(const BallState& s, double tau) const {
    BallState r = s;
    if (tau <= 0.0 || s.atRest()) return r;
    r.position = path(s).at(tau);
    r.angularVelocity.y = spinAfter(s.angularVelocity.y, m_spinDecel, tau);
    if (s.motion == Motion::Sliding) {
        const glm::dvec3 u = slip(s);
        const double len = glm::length(u);
        if (len > 0.0) {
            const glm::dvec3 uh = u / len;
            r.velocity = s.velocity - m_slideDecel * tau * uh;
            // Friction's torque about the centre: (-R y) x (-mu m g u^), over I = 2/5 m R^2.
            const double k = 2.5 * m_slideDecel / m_radius * tau;
            r.angularVelocity.x = s.angularVelocity.x + k * uh.z;
            r.angularVelocity.z = s.angularVelocity.z - k * uh.x;
        }
    } else if (s.motion == Motion::Rolling) {
        const double len = glm::length(s.velocity);
        if (len > 0.0) {
            const double speed = std::max(0.0, len - m_rollDecel * tau);
            r.velocity = s.velocity * (speed / len);
        }
        lockSpinToVelocity(r);
    }
    return r;
}

void Cloth::toNaturalRoll(BallState& s) const {
    // Sliding friction conserves angular momentum about the contact point and removes the slip, so v
    // ends at v - 2/7 u.
    s.velocity = horizontal(s.velocity - (2.0 / 7.0) * slip(s));
    lockSpinToVelocity(s);
}

void Cloth::lockSpinToVelocity(BallState& s) const {
    s.angularVelocity.x = s.velocity.z / m_radius;
    s.angularVelocity.z = -s.velocity.x / m_radius;
}

void Cloth::finishTransition(BallState& s) const {
    switch (s.motion) {
    case Motion::Sliding:
        toNaturalRoll(s);
        s.motion = Motion::Rolling;
        settle(s);
        break;
    case Motion::Rolling:
        s.velocity = glm::dvec3(0.0);
        s.angularVelocity.x = s.angularVelocity.z = 0.0;
        s.motion = Motion::Rolling;
        settle(s);
        break;
    case Motion::Spinning:
        s.angularVelocity = glm::dvec3(0.0);
        s.motion = Motion::Stationary;
        break;
    default:
        break;
    }
}

void Cloth::settle(BallState& s) const {
    if (s.motion == Motion::Pocketed) return;
    s.velocity.y = 0.0;
    if (glm::length(slip(s)) > kTinySpeed) {
        s.motion = Motion::Sliding;
        return;
    }
    toNaturalRoll(s);
    if (glm::length(s.velocity) > kTinySpeed) {
        s.motion = Motion::Rolling;
        return;
    }
    s.velocity = glm::dvec3(0.0);
    s.angularVelocity.x = s.angularVelocity.z = 0.0;
    if (std::fabs(s.angularVelocity.y) > kTinySpin) {
        s.motion = Motion::Spinning;
    } else {
        s.angularVelocity.y = 0.0;
        s.motion = Motion::Stationary;
    }
}

double Cloth::kineticEnergy(const BallState& s) const {
    if (!s.onTable()) return 0.0;
    const double inertia = 0.4 * m_mass * m_radius * m_radius;
    return 0.5 * m_mass * glm::dot(s.velocity, s.velocity) +
           0.5 * inertia * glm::dot(s.angularVelocity, s.angularVelocity);
}

} // namespace eng::pool
