#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace nettal {

// The private state of each module of a subsystem, one object per type, made on first use and
// destroyed with the subsystem's state. A module keeps its type to itself (an unnamed
// namespace), so the subsystem need not know what its modules remember. A lookup is an index
// into a vector: the poll reaches its state many times a pass.
class StateSlots {
public:
    template <class T>
    T& get()
    {
        const std::size_t at = indexOf<T>();
        if (at >= slots_.size())
            slots_.resize(at + 1);
        std::shared_ptr<void>& slot = slots_[at];
        if (!slot) {
            slot = std::make_shared<T>();
            order_.push_back(at);
        }
        return *static_cast<T*>(slot.get());
    }

    ~StateSlots()
    {
        // The modules' states go in the reverse order of their making, as locals do.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it)
            slots_[*it].reset();
    }

private:
    // Each type's place, the same for every StateSlots of the process.
    static std::size_t nextIndex()
    {
        static std::atomic<std::size_t> next{0};
        return next++;
    }
    template <class T>
    static std::size_t indexOf()
    {
        static const std::size_t index = nextIndex();
        return index;
    }

    std::vector<std::shared_ptr<void>> slots_;
    std::vector<std::size_t> order_;
};

} // namespace nettal
