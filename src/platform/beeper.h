#pragma once

namespace nettal {

// The system beep.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

class SilentBeeper final : public Beeper {
public:
    void beep() override {}
};

} // namespace nettal
