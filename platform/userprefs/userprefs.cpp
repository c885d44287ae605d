#include "platform/userprefs/userprefs.h"

void userprefs::user_close(int) {}

bool userprefs::user_right(int, int, int) { return true; }
