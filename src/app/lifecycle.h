#pragma once

// Start-up and shutdown (mdlStartUp).

namespace nettal {

void Main();
bool InitApplication();
void InitApplicationStatus();
void ShutDown();

// The system asked the program to end. Before the saved state was loaded the program ends
// without writing anything; afterwards the main window unloads through the orderly shutdown.
void OnSystemQuitRequest();

// True when a system request arrived before the saved state was loaded: end without saving.
bool EndWithoutSaving();

// Deletes every window still there (after the event loop, or after an early end).
void DestroyWindows();

// Resets the start-up flags (tests).
void ResetStartUpState();

} // namespace nettal
