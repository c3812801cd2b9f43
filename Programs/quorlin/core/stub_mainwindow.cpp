// quorlin_char's main window: none, so no busy cursor and no poll timer.
#include "Programs/quorlin/core/motif_services.h"

void setupMotifWindow(int, char **) {}
void startMotifWindow() {}
void cleanUpMotifDisplay() {}
void pollServer(int) {}
void WatchCursor(int, void *) {}
