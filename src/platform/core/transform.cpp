#include "platform/core/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"

namespace platform {

Vec3 Transform::Position() const {
    return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vec3& position) {
    localPosition_ = parent_ == nullptr ? position : parent_->InverseTransformPoint(position);
}

Quat Transform::Rotation() const {
    return parent_ == nullptr ? localRotation_ : glm::normalize(parent_->Rotation() * localRotation_);
}

void Transform::SetRotation(const Quat& rotation) {
    localRotation_ = parent_ == nullptr ? glm::normalize(rotation)
                                        : glm::normalize(glm::inverse(parent_->Rotation()) * rotation);
}

Vec3 Transform::LossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->LossyScale() * localScale_;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - Position();
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4{1.0f}, localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
    return parent_ == nullptr ? LocalMatrix() : parent_->LocalToWorldMatrix() * LocalMatrix();
}

Vec3 Transform::TransformPoint(const Vec3& localPoint) const {
    return Vec3{LocalToWorldMatrix() * Vec4{localPoint, 1.0f}};
}

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3{glm::inverse(LocalToWorldMatrix()) * Vec4{worldPoint, 1.0f}};
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return false;

    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent_ == nullptr ? Vec3{1.0f} : parent_->LossyScale();
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3{1e-6f}) * glm::sign(parentScale);
    }
    owner_->OnParentChanged();
    return true;
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace platform
