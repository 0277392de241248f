#pragma once

namespace nettal::test {

// Takes "--nettal-locale=NAME" out of the arguments and makes NAME the process locale
// (LANG, LC_ALL) before Qt reads it; the message language stays English (LANGUAGE=en).
void ApplyLocaleArgument(int& argc, char** argv);

} // namespace nettal::test
