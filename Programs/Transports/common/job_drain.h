// The last bytes of a job on their way to the printer. A printer that stopped
// reading leaves them in the connection's send queue, where no write error
// ever tells of them: the job would end as printed with most of it lost.
#pragma once

// The bytes written to the connection that the printer has not acknowledged
// (its send queue); 0 when the connection cannot tell, or fd is -1.
int unacknowledged_bytes(int fd);

// Looks at the send queue after each wait at the end of a job.
class JobDrain {
 public:
  // The printer connection, once the job's last byte is written (-1: none).
  explicit JobDrain(int printer);

  enum class State {
    taken,    // every byte acknowledged
    taking,   // bytes left, but some were acknowledged since the last look
    stalled,  // bytes left, and none acknowledged since the last look
  };
  State look();

 private:
  int printer_;
  int left_;
};

// The report of a job the printer did not take whole, as a lost connection
// (the administrator always hears of it on the terminal); ends with 255.
[[noreturn]] void report_job_not_taken();
