#pragma once
// What a step that may fail gives back: its value, or why it failed. zqtool
// and the platform's file steps report so; the program's own run-time
// errors end it instead (platform/halt.hpp).
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Failure {
    std::string why;  // one line, for the user
    int error = 0;    // the system's error number, when a system call failed
};

// A failed system call: why is the system's text for the error number,
// "unknown error" for none.
[[nodiscard]] Failure FailedWith(int error);
// A failure that no system call reported.
[[nodiscard]] Failure FailedBecause(std::string why);

// The value of a step that has nothing to give but its success.
struct Done {};

// A value, or the failure in its place. Any value counts as success, a
// descriptor 0 or an empty text too; only a Failure does not.
template <typename T = Done>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return state_.index() == 0; }

    // The value; only when it succeeded.
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // Why it failed; only when it did.
    const Failure& Reason() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

}  // namespace platform
