/*
 * Reads another client's widget tree over the editres protocol and drives its windows with
 * xdotool. widget_tree opens a connection, exchange carries one command and its answer through an
 * X selection, Stream decodes the bytes and parseTree turns depths into name paths. A version
 * mismatch leads to one retry with the version the client named. The windows in the records are
 * what click and viewable take, while keys and type_text go to whatever has the focus, which must
 * be set beforehand.
 */
#include "tests/support/x_widgets.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "tests/support/temp_root.h"

namespace testsupport {

namespace {

constexpr const char *kXdotool = "/usr/bin/xdotool";

// The protocol's numbers: the command that asks for the tree, the
// version spoken first, the reply codes, the six bytes of every header
// (ident, command or reply code, a 32-bit length).
constexpr unsigned char kSendWidgetTree = 0;
constexpr long kProtocolVersion = 5;
constexpr unsigned char kSucceeded = 0;
constexpr unsigned char kProtocolMismatch = 2;
constexpr size_t kHeaderSize = 6;

RunResult run_on(const std::string &display, const std::vector<std::string> &argv) {
  return run(argv, "", {"DISPLAY=" + display});
}

struct DisplayCloser {
  void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The protocol's big-endian stream, read with bounds.
class Stream {
 public:
  // Keeps only a pointer: the bytes must outlive the stream and its copies.
  Stream(const unsigned char *data, size_t size) : data_(data), size_(size) {}
  bool get8(unsigned &value) { return get(1, value); }
  bool get16(unsigned &value) { return get(2, value); }
  bool get32(unsigned &value) { return get(4, value); }
  bool getString(std::string &text) {
    unsigned length = 0;
    // Compares with what is left; at_ never passes size_, so the unsigned subtraction cannot wrap.
    if (!get16(length) || size_ - at_ < length) return false;
    text.assign(reinterpret_cast<const char *>(data_ + at_), length);
    at_ += length;
    return true;
  }

 private:
  // The most significant byte comes first: 0x01 then 0x2c gives 256 + 44 = 300. Too few bytes
  // leave value and position as they were.
  bool get(size_t bytes, unsigned &value) {
    if (size_ - at_ < bytes) return false;
    value = 0;
    for (size_t i = 0; i < bytes; ++i) value = (value << 8) | data_[at_++];
    return true;
  }
  const unsigned char *data_;
  size_t size_;
  size_t at_ = 0;
};

struct Atoms {
  // False makes the server create the atoms that do not exist yet, so a client that has not used
  // them is no special case.
  explicit Atoms(Display *display)
      : editres(XInternAtom(display, "Editres", False)),
        comm(XInternAtom(display, "EditresComm", False)),
        command(XInternAtom(display, "EditresCommand", False)),
        protocol(XInternAtom(display, "EditresProtocol", False)),
        clientValue(XInternAtom(display, "EditresClientVal", False)),
        reply(XInternAtom(display, "QUORLIN_EDITRES_REPLY", False)) {}
  Atom editres, comm, command, protocol, clientValue, reply;
};

// A SendWidgetTree reply's body: the entries in the toolkit's pre-order,
// each the ids of its path from the top (which only give the depth: the
// ids are cut to fit the protocol's 32 bits and may repeat), its name, class
// and window.
std::optional<std::vector<WidgetRecord>> parseTree(Stream body) {
  unsigned count = 0;
  if (!body.get16(count)) return std::nullopt;
  std::vector<std::string> ancestors;
  std::vector<WidgetRecord> widgets;
  for (unsigned i = 0; i < count; ++i) {
    unsigned depth = 0, id = 0;
    // An entry can be at most one level below the one before it: with two ancestors held, depth 3
    // is accepted and depth 4 means a broken reply.
    if (!body.get16(depth) || depth == 0 || depth > ancestors.size() + 1) return std::nullopt;
    for (unsigned level = 0; level < depth; ++level)
      if (!body.get32(id)) return std::nullopt;
    WidgetRecord widget;
    std::string name;
    unsigned window = 0;
    if (!body.getString(name) || !body.getString(widget.className) || !body.get32(window))
      return std::nullopt;
    // Cuts back to the parent before the name is added: after shell, form, button, an entry "menu"
    // of depth 2 leaves shell, menu.
    ancestors.resize(depth - 1);
    ancestors.push_back(name);
    widget.path = ancestors;
    widget.window = window;
    widgets.push_back(widget);
  }
  return widgets;
}

// One exchange: the client reads the command from our selection, answers
// by taking the selection over, and we read its answer. The answer's
// header, then its body; none on a timeout or a broken answer.
std::optional<std::vector<unsigned char>> exchange(Display *display, const Atoms &atoms,
                                                   Window client, long version, int timeout_ms) {
  // Numbers the exchanges, so that a late answer to the previous one is told apart; it wraps to 0
  // after 255, as the header has one byte for it.
  static unsigned char ident = 0;
  ++ident;
  // Never mapped: it exists to own the selection and to receive the converted answer.
  Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  // Ownership must be taken before the message goes out, since the client reacts by asking this
  // selection for the command.
  XSetSelectionOwner(display, atoms.comm, own, CurrentTime);
  XClientMessageEvent message = {};
  message.type = ClientMessage;
  message.window = client;
  message.message_type = atoms.editres;
  message.format = 32;
  message.data.l[0] = CurrentTime;
  message.data.l[1] = static_cast<long>(atoms.comm);
  message.data.l[2] = ident;
  message.data.l[3] = version;
  XSendEvent(display, client, False, NoEventMask, reinterpret_cast<XEvent *>(&message));
  XFlush(display);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::optional<std::vector<unsigned char>> answer;
  bool done = false;
  while (!done) {
    // XPending also reads from the socket, so poll runs only when Xlib's own queue is empty;
    // polling with events already queued could wait for nothing.
    if (!XPending(display)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd connection = {ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left.count()));
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent &request = event.xselectionrequest;
      XSelectionEvent notify = {};
      notify.type = SelectionNotify;
      notify.requestor = request.requestor;
      notify.selection = request.selection;
      notify.target = request.target;
      notify.time = request.time;
      // None refuses the request, and it stays so for any other selection or target.
      notify.property = None;
      if (request.selection == atoms.comm && request.target == atoms.command) {
        // The command has no body, so the four length bytes are 0 and the header is all that is
        // sent.
        const unsigned char header[kHeaderSize] = {ident, kSendWidgetTree, 0, 0, 0, 0};
        // The property must be in place before the notify goes out, as that tells the requestor to
        // read it.
        XChangeProperty(display, request.requestor, request.property, atoms.protocol, 8,
                        PropModeReplace, header, kHeaderSize);
        notify.property = request.property;
      }
      XSendEvent(display, request.requestor, False, NoEventMask,
                 reinterpret_cast<XEvent *>(&notify));
      XFlush(display);
    } else if (event.type == SelectionClear && event.xselectionclear.selection == atoms.comm) {
      // The client owns the selection now: its answer is ready.
      XConvertSelection(display, atoms.comm, atoms.clientValue, atoms.reply, own, CurrentTime);
      XFlush(display);
    } else if (event.type == SelectionNotify && event.xselection.requestor == own) {
      done = true;
      if (event.xselection.property == None) break;
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char *data = nullptr;
      // The length counts 32-bit units, so 1 << 24 allows 64 MiB; True deletes the property once
      // it is read whole. The checks on the result guarantee a full header, which widget_tree
      // relies on when it reads byte 1 and subtracts kHeaderSize.
      if (XGetWindowProperty(display, own, atoms.reply, 0, 1L << 24, True, AnyPropertyType, &type,
                             &format, &count, &after, &data) == Success &&
          data && format == 8 && count >= kHeaderSize && data[0] == ident)
        answer.emplace(data, data + count);
      if (data) XFree(data);
    }
  }
  XDestroyWindow(display, own);
  XFlush(display);
  return answer;
}

}  // namespace

bool WidgetRecord::under(const std::string &ancestor) const {
  return std::find(path.begin(), path.end(), ancestor) != path.end();
}

std::optional<std::vector<WidgetRecord>> widget_tree(const std::string &display,
                                                     unsigned long shellWindow, int timeout_ms) {
  DisplayPtr connection(XOpenDisplay(display.c_str()));
  if (!connection) return std::nullopt;
  const Atoms atoms(connection.get());
  long version = kProtocolVersion;
  // Only a mismatch leads to the second attempt; a client that then refuses the version it named
  // itself gives none.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto answer = exchange(connection.get(), atoms, shellWindow, version, timeout_ms);
    if (!answer) return std::nullopt;
    Stream body(answer->data() + kHeaderSize, answer->size() - kHeaderSize);
    if ((*answer)[1] == kSucceeded) return parseTree(body);
    unsigned spoken = 0;
    // A mismatch reply carries the client's version as its first body byte.
    if ((*answer)[1] != kProtocolMismatch || !body.get8(spoken)) return std::nullopt;
    version = spoken;
  }
  return std::nullopt;
}

namespace {

// A window's attributes; none when it is gone (an X error the default
// handler would end the test on) or the display cannot be opened.
std::optional<XWindowAttributes> attributesOf(const std::string &display, unsigned long window) {
  DisplayPtr connection(XOpenDisplay(display.c_str()));
  if (!connection) return std::nullopt;
  XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
  XWindowAttributes attributes;
  const bool known = XGetWindowAttributes(connection.get(), window, &attributes) != 0;
  // Any error still on its way must arrive while the ignoring handler is in place.
  XSync(connection.get(), False);
  XSetErrorHandler(previous);
  if (!known) return std::nullopt;
  return attributes;
}

}  // namespace

bool viewable(const std::string &display, unsigned long window) {
  const auto attributes = attributesOf(display, window);
  return attributes && attributes->map_state == IsViewable;
}

bool click(const std::string &display, unsigned long window) {
  const auto attributes = attributesOf(display, window);
  if (!attributes) return false;
  // --sync holds the click back until the pointer has moved. Integer division puts the target in a
  // 101 by 25 window at 50, 12.
  const RunResult clicked =
      run_on(display, {kXdotool, "mousemove", "--sync", "--window", std::to_string(window),
                       std::to_string(attributes->width / 2),
                       std::to_string(attributes->height / 2), "click", "1"});
  return clicked.status == 0;
}

void keys(const std::string &display, const std::vector<std::string> &names) {
  // Each name becomes an argument of its own, pressed in the order given with a delay of 30 ms.
  std::vector<std::string> argv = {kXdotool, "key", "--delay", "30"};
  argv.insert(argv.end(), names.begin(), names.end());
  run_on(display, argv);
}

void type_text(const std::string &display, const std::string &text) {
  run_on(display, {kXdotool, "type", "--delay", "30", text});
}

}  // namespace testsupport
