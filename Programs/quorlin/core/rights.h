// Raised rights. An installation makes the client set-user-id root so that
// privileged runs of the tools can act as root; everything before the
// privilege decision (trace file, catalogue, view and server host files,
// the network) runs with the user's own rights.
#pragma once

// At the very start: the effective user and group become the real ones; the
// saved ids keep what the program file gave, for the decision. 1, or 0 when
// the switch failed.
int lowerRights();

// After the privilege decision: a privileged tool other than quorlin becomes
// root for good, every other run drops the saved ids for good. 1, or 0 when
// the switch failed.
int settleRights(int privileged, int tool);
