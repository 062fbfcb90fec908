#include "platform/physics/rigidbody.hpp"

#include "platform/core/engine.hpp"

namespace platform {
namespace {
constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
}

void Rigidbody::Integrate(float step) {
    if (isKinematic) return;
    if (useGravity) velocity += kGravity * step;
    Transform& t = transform();
    t.SetPosition(t.Position() + velocity * step);
    if (glm::length(angularVelocity) > 0.0f)
        t.SetRotation(EulerToQuat(angularVelocity * step) * t.Rotation());
}

void Rigidbody::OnEnable() {
    engine().RegisterBody(*this);
}
void Rigidbody::OnDisable() {
    engine().UnregisterBody(*this);
}

}  // namespace platform
