#pragma once
// Lets queued messages run in the middle of a long synchronous operation
// (the show and close animations, window creation).

// Dispatches every message already queued for this thread. A WM_QUIT found
// there is put back, so that the main loop still ends.
void ProcessPendingMessages();
