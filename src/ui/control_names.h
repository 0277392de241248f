#pragma once

#include <initializer_list>
#include <utility>

class QObject;

namespace nettal {

// Gives each control of a window the object name it is known by, the name of its member: the
// window keeps its controls to itself, and a test finds one by that name.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

} // namespace nettal
