/*
 * Gives the program an entry that ignores its arguments and returns 0.
 */
#include "app/startup.h"

namespace nettal {

int RunNettal(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return 0;
}

} // namespace nettal
