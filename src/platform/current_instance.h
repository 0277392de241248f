#pragma once

#include <QtGlobal>

namespace nettal {

// The state of a subsystem for one program run lives in one object, made at start-up and
// destroyed at shutdown; while it lives it is the subsystem's current one, as the application
// object is Qt's. A test makes a fresh one for each case; one made while another lives stands
// in for it until it goes.
template <class T>
class CurrentInstance {
public:
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

    static T& current()
    {
        if (!current_)
            qFatal("no %s: the program makes it at start-up, a test for each case", T::StateName);
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }

protected:
    CurrentInstance() : previous_(current_) { current_ = static_cast<T*>(this); }
    ~CurrentInstance() { current_ = previous_; }

private:
    T* previous_;
    static inline T* current_ = nullptr;
};

} // namespace nettal
