// The hooks the library calls, quiet: a fuzz run raises a message for most
// inputs.
void displayError(const char *, int, const char *, const char *) {}
void startTimeOut() {}
