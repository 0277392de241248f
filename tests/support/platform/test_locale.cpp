#include "support/platform/test_locale.h"

#include <cstdlib>
#include <cstring>

namespace nettal::test {

void ApplyLocaleArgument(int& argc, char** argv)
{
    static const char prefix[] = "--nettal-locale=";
    // Numbers and dates follow the locale; the texts stay the English source texts the tests
    // assert, in every locale. The tests of a translation install it themselves.
    ::setenv("LANGUAGE", "en", 1);
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
            const char* name = argv[i] + sizeof prefix - 1;
            ::setenv("LANG", name, 1);
            ::setenv("LC_ALL", name, 1);
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
}

} // namespace nettal::test
