#pragma once
// Gives a variable a value for the life of a scope and its old value back at the scope's end,
// also when the scope is left by an exception: module-level settings (a handler, a limit, a
// process-wide default) then never outlive what they refer to, nor leak from one test into the next.

#include <utility>

namespace quillon {

template <typename T>
class ScopedValue {
public:
    template <typename U>
    ScopedValue(T& variable, U&& value) : variable_(variable), saved_(std::exchange(variable, std::forward<U>(value))) {}
    ~ScopedValue() { variable_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};

template <typename T, typename U>
ScopedValue(T&, U&&) -> ScopedValue<T>;

}  // namespace quillon
