// The requests a program sends to the management server: one function per
// request, which encodes the request's payload and hands it to the engine
// with the caller's callback.
#pragma once

// Answers the server's ping with command 6/8, without a callback. 1.
int qn_send_ping_response();
