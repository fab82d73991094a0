#pragma once
// The engine's C++ API: types PascalCase, functions and methods lowerCamel; only the hooks a
// behaviour overrides (Awake, Start, Update, On...) keep the names data and messages call.

// Every engine object (scene objects and components) has a generational id. Handle<T> holds the
// id and resolves it on every use, so a reference to a destroyed object reads as empty instead
// of dangling.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace quorvel {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Resolves an id to the live object, or nullptr.
    static Object* resolve(ObjectId id);
    // Number of live objects (for leak checks in tests).
    static size_t liveCount();

private:
    ObjectId id_;
};

// A type whose definition this file has seen.
template <class T>
concept CompleteType = requires {
    sizeof(T);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : id_(idOf(p)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) : Handle(o.get()) {}

    T* get() const {
        static_assert(CompleteType<T>,
                      "Handle<T> is used where T is only declared: include T's header here");
        if constexpr (CompleteType<T>) {
            static_assert(std::is_base_of_v<Object, T>,
                          "Handle<T> points at an Object: T is not one");
            Object* o = Object::resolve(id_);
            return o ? static_cast<T*>(o) : nullptr;
        } else {
            return nullptr;
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // A handle to a derived type, empty when the object is not one.
    template <class U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

private:
    static ObjectId idOf(T* p) {
        static_assert(CompleteType<T>,
                      "Handle<T> is used where T is only declared: include T's header here");
        if constexpr (CompleteType<T>) {
            static_assert(std::is_base_of_v<Object, T>,
                          "Handle<T> points at an Object: T is not one");
            return p ? static_cast<const Object*>(p)->id() : ObjectId{};
        } else {
            return {};
        }
    }
    ObjectId id_;
};

}  // namespace quorvel
