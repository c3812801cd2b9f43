// quorlin_char's X start-up: no front end, so every run is a command-line
// run as far as X goes, and there is no splash.
#include "Programs/quorlin/core/motif_services.h"

int haveMotifFrontEnd() { return 0; }

int setupXClient(int *, char **) { return 1; }
void forgetUserResources() {}
void Popup_Splash_Screen() {}
void Destroy_Splash_Screen() {}
