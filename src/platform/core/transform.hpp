#pragma once

#include <string_view>
#include <vector>

#include "platform/math/math.hpp"

namespace platform {

class GameObject;

// Where an object stands: local position, rotation and scale relative to its parent.
// World values are derived on demand, so a parent's move carries its children at once.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position) { localPosition_ = position; }
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation) { localRotation_ = glm::normalize(rotation); }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = EulerToQuat(degrees); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale) { localScale_ = scale; }

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    // The product of the scales up the chain (exact only without rotated non-uniform parents).
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
    void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;

    Transform* Parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays is true, the local one otherwise.
    // Refuses (returns false) a parent that is this transform or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name; "a/b" walks down the path.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

  private:
    friend class Engine;

    GameObject* owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
