#pragma once
// An observable value: every write notifies, also when the value does not change.

#include <functional>
#include <sstream>
#include <string>

namespace quorvel {

template <class T>
class Ref {
public:
    explicit Ref(T value = T{}) : value_(std::move(value)) {}

    std::function<void(T)> OnChange;

    const T& Value() const { return value_; }
    void Value(T v) {
        value_ = std::move(v);
        if (OnChange) OnChange(value_);
    }
    std::string ToString() const {
        if constexpr (std::is_same_v<T, bool>) {
            return value_ ? "True" : "False";
        } else {
            std::ostringstream ss;
            ss << value_;
            return ss.str();
        }
    }

private:
    T value_;
};

}  // namespace quorvel
