// The trace the engine writes of what it sends, receives and gives up on.
#include <cstdio>
#include <string>

#include "protocol/qn_debug.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/tests/engine_fixture.h"
#include "protocol/tests/trace_capture.h"

namespace enginetest {
namespace {

using TraceTest = EngineTest;

TEST_F(TraceTest, PacketsAndTimeOuts) {
  TraceCapture trace(QN_TRACE_PACKETS | QN_TRACE_TIMEOUTS);
  // One data byte per packet splits the two bytes of "ab" into two packets, so the command needs
  // two ACKs and can stand half acknowledged between them.
  qn_packet_size = 1;
  qn_send_packet(6, 1, 0, "ab", 2, record_raw, 0);
  // The two ACKs differ only in their third field, 1 here and 0 below. Between them run_for(3)
  // lets the resend time pass with one packet still unacknowledged, which gives the ACKS resend
  // and QN_RESEND lines; run_for(181) then passes the limit on the whole command.
  server_sends({13, QN_ACK, 1, 1, 0, 6, 1, {0}});
  pump();
  run_for(3);
  server_sends({13, QN_ACK, 0, 1, 0, 6, 1, {0}});
  pump();
  run_for(181);
  std::string text = trace.text();
  for (const char *line :
       {"| QN_SEND --> 127.0.0.1\n", "| QN_DATA:\n", "| qn_recv_packet: from 127.0.0.1 (",
        "| Got an ACK\n", "| Got the last ACK\n", "| Timeout of ACKS resend. \n",
        "| QN_RESEND --> 127.0.0.1\n", "| Timeout of entire command. \n", "| Found session \n",
        "TRANSMIT TIMEOUT OF Server info, Register client\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(TraceTest, ReceivedDataAndTheHandshake) {
  TraceCapture trace(QN_TRACE_PACKETS);
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  // The data packet and the DONE are both queued twice. The second copies bring out the lines for
  // a packet already received and for a session no longer active.
  server_sends({11, 0, 0, 1, 7, 8, 1, {}});
  server_sends({11, 0, 0, 1, 7, 8, 1, {}});
  server_sends({11, QN_DONE, 0, 1, 7, 8, 1, {0}});
  server_sends({11, QN_DONE, 0, 1, 7, 8, 1, {0}});
  pump();
  std::string text = trace.text();
  for (const char *line :
       {"| This is a data packet so ack it and process data.\n", "| Found session for data\n",
        "| adding data to active session\n", "| Got all the data.  Send a FIN. \n",
        "| qn_recv_packet:SEND FIN:  127.0.0.1 (", "| qn_recv_packet:SEND ACK:  127.0.0.1 (",
        "| Already received this packet.  Ingoring data.\n", "| Got a DONE\n",
        "| Complete command found.  Combine the data now.\n",
        "| No active session found.  Must have been alread processed\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(TraceTest, TableLookups) {
  TraceCapture trace(QN_TRACE_LOOKUPS | QN_TRACE_TABLES);
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  int index;
  // The lookup comes before the forced removal, while the session made by the send is still in the
  // table.
  cli_find_session(1, &index);
  cli_rm_session(1, 1);
  std::string text = trace.text();
  for (const char *line :
       {"| Looking for client session 1\n", "| Table: \n", "|Position 0\t--> 0001\n",
        "------------\n", "|Position 0\t--> (01,01)\n",
        "| Remove client session 1.  Force delete = 1\n", "| Find sentq for 1\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A send and its time-out run as in the tests above, but with only the tag bit set not one line
// may be written.
TEST_F(TraceTest, NothingWithoutTheBits) {
  TraceCapture trace(QN_TRACE_TAGS);
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  run_for(181);
  EXPECT_EQ(trace.text(), "");
}

}  // namespace
}  // namespace enginetest
