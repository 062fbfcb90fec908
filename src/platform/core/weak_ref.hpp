#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/object.hpp"

namespace platform {

// A reference to a scene object or component that reads as absent once its target is gone
// (destroyed at the end of a frame, or unloaded with its scene).
template <typename T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) { Reset(target); }
    WeakRef(T& target) { Reset(&target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        target_ = target;
        token_.reset();
        if (target != nullptr) token_ = static_cast<const Object*>(target)->LifeToken();
    }

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace platform
