#pragma once
// The program's last step once its event loop has ended.

class TfrmEditINI;

// Readies the main window for the end of the program: the window is hidden
// if it still shows (its settings are written whenever they change, so
// nothing is pending; no close event asks anything again), and its grid
// will leave the item tree to the operating system when the window is
// destroyed, instead of freeing it item by item: with a million items that
// would take longer than all the rest of the program's end. The
// application object still shuts down as usual afterwards (the clipboard
// is handed over, settings are flushed).
void PrepareProgramEnd(TfrmEditINI& Window);
