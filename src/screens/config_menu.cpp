// The configuration menu (stand-in until it is written).
#include "screens/screens.h"

void configuration_menu_restart() {}
void configuration_menu_open() {}
bool configuration_menu(bool) { return true; }
