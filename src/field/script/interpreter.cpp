// The event-script interpreter: one command line per call while nothing
// blocks, then the per-frame steps of whatever is in progress.
#include "field/script/interpreter.h"

#include "field/field.h"
#include "field/script/command_table.h"
#include "state/field_state.h"

void mark_page_read() {}
void end_event_page() {}
