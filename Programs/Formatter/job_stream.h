// The job on its way through Formatter: read from a file or standard input,
// inspected for its data stream, and copied to standard output.
#pragma once

#include <string>

// Data streams that automatic detection tells apart.
enum StreamKind : int { STREAM_POSTSCRIPT = 3, STREAM_PCL = 4 };

class JobStream {
 public:
  explicit JobStream(int fd) : fd_(fd) {}
  JobStream(const JobStream &) = delete;
  JobStream &operator=(const JobStream &) = delete;
  ~JobStream();

  // PostScript when the first bytes other than 0x04, tab, line feed,
  // carriage return and blank are "%!" and at least three bytes follow them
  // there, else PCL. What was read stays part of the job, also from a pipe.
  int sniff();
  // Copies the rest of the job, sniffed bytes included, to standard output:
  // inside the kernel where the input or the output is a pipe, else in
  // blocks of 128 KiB; false when a read or write fails.
  bool copy_to_output();

 private:
  int fd_;
  std::string pending_;  // read by sniff, not yet written
  bool ended_ = false;

  // The next byte, or -1 at the end of the input.
  int byte_at(size_t index);
};

// What sniff_stream tells of a job.
int sniff_stream(JobStream &input);

// Copies the whole file at path to standard output; false when it cannot
// be read.
bool copy_file_to_output(const std::string &path);
