#include "platform/userprefs/userprefs.h"

void userprefs::user_close(int) {}
