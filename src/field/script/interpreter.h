// Pieces of the event-script interpreter shared by its command files.
#pragma once

// Marks the running page as read in the viewed-page tables and writes them.
// Only a page started from the script file counts.
void mark_page_read();

// Ends the running page and starts the next automatic page of the map.
void end_event_page();

// Per-frame steps of the message window text: computes text_skipping.
void text_skip_step();
// Reveals and closes the message; false when the call ends here (a key press
// showed the whole text).
bool message_text_step();
