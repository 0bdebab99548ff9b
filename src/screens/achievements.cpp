// Achievements and statistics (stand-in until it is written).
#include "screens/screens.h"

void update_achievements() {}
void unlock_achievement(int) {}
