#pragma once

namespace zavro {

// The one object of type T that the run in progress owns, reachable from the show's routines
// without a global that lives for the whole process. Construction makes an object the
// current one; destruction puts back the one before it, so a run made inside another (a
// test's) leaves the outer one as it was.
template <typename T>
class RunScoped {
public:
    RunScoped(const RunScoped&) = delete;
    RunScoped& operator=(const RunScoped&) = delete;

    static T& Current() { return static_cast<T&>(*current_); }

protected:
    // Kept as the base until the object is whole: T is only reached through Current().
    RunScoped() : previous_(current_) { current_ = this; }
    ~RunScoped() { current_ = previous_; }

private:
    RunScoped* previous_;
    static inline RunScoped* current_ = nullptr;
};

}  // namespace zavro
