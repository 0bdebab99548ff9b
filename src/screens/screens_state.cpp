// Definitions of the screens' shared globals.
#include "screens/screens_state.h"
