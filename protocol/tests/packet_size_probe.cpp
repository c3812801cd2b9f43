// Sets the packet size given as the argument and prints the data per packet.
#include <cstdio>
#include <cstdlib>

#include "protocol/qn_requests.h"

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  printf("%d\n", qn_set_packet_size(atoi(argv[1])));
  return 0;
}
