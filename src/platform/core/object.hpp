#pragma once

#include <memory>

namespace platform {

// Base of everything a scene holds (game objects and components). It carries the liveness token
// that weak references watch: the token dies with the object, so a WeakRef never dangles.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::shared_ptr<const bool>& LifeToken() const { return life_; }

  private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace platform
