#pragma once

namespace nettal::test {

// Every test case runs on a fresh state of each layer its program links; this makes it fresh
// again within the case, as a restart of the program would (the test main owns the state).
void RenewState();

} // namespace nettal::test
