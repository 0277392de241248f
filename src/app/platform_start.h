#pragma once

namespace nettal {

// Watches Qt's start of the window system. When no display can be reached Qt would abort
// with a core dump after several lines about plugins; instead the program ends with status 1
// and one line on standard error that names the reason. Qt's messages held back meanwhile
// are passed on once the window system is up (started(), or the end of the watch).
class PlatformStartWatch {
public:
    PlatformStartWatch();
    ~PlatformStartWatch();
    void started();

    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;
};

} // namespace nettal
