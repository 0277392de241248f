#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace nettal {

// The private state of each module of a subsystem, one object per type, made on first use and
// destroyed with the subsystem's state. A module keeps its type to itself (an unnamed
// namespace), so the subsystem need not know what its modules remember.
class StateSlots {
public:
    template <class T>
    T& get()
    {
        std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> slots_;
};

} // namespace nettal
