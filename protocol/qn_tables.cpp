// The engine's three tables: arrays of pointers to separately allocated
// entries, kept sorted by their 16-bit key and searched by binary search.
#include <cstdio>
#include <memory>
#include <vector>

#include "protocol/qn_engine.h"
#include "protocol/qn_trace_lines.h"

namespace {

// Slots are added this many at a time.
constexpr size_t TABLE_GROWTH = 50;

// The key is a member of the entry itself, named by the Key parameter. Changing that member while
// the entry is in the table would break the order the search relies on. As the slots hold
// pointers, an entry keeps its address when others are inserted or removed, but its index may
// shift.
template <typename Entry, uint16_t Entry::*Key>
class SortedTable {
 public:
  // 1 and the entry's index when the key is present; else 0 and the index at
  // which it would go (-1 while the table is empty).
  int find(uint16_t key, int *index) const {
    dump();
    if (entries_.empty()) {
      *index = -1;
      return 0;
    }
    // The key, if present, lies in [low, high), and when the range is empty low is the insertion
    // point. With keys 10, 20, 30 and a search for 25, the probe of 20 moves low to 2, the probe
    // of 30 moves high to 2, and the result is 0 with index 2.
    size_t low = 0, high = entries_.size();
    while (low < high) {
      size_t middle = (low + high) / 2;
      uint16_t probe = (*entries_[middle]).*Key;
      qn_trace(QN_TRACE_TABLES, "|Position %d\t--> (%02x,%02x)\n", static_cast<int>(middle), probe,
               key);
      if (probe == key) {
        *index = static_cast<int>(middle);
        return 1;
      }
      if (probe < key)
        low = middle + 1;
      else
        high = middle;
    }
    *index = static_cast<int>(low);
    return 0;
  }

  // The pointer stays owned by the table and is valid until the entry is removed or replaced.
  Entry *get(uint16_t key) const {
    int index;
    return find(key, &index) ? entries_[index].get() : nullptr;
  }

  // The entry of the key, a fresh one in place of any it had when `fresh`.
  Entry *make(uint16_t key, bool fresh) {
    int index;
    if (find(key, &index)) {
      // The assignment destroys the old entry, so pointers to it obtained earlier become invalid.
      if (fresh) entries_[index] = std::make_unique<Entry>();
      (*entries_[index]).*Key = key;
      return entries_[index].get();
    }
    if (entries_.size() == entries_.capacity())
      entries_.reserve(entries_.capacity() + TABLE_GROWTH);
    // The iterator is taken after reserve, which may move the slots and invalidate earlier ones.
    // The -1 of an empty table becomes the beginning.
    auto at = entries_.begin() + (index < 0 ? 0 : index);
    Entry *entry = entries_.insert(at, std::make_unique<Entry>())->get();
    entry->*Key = key;
    return entry;
  }

  std::unique_ptr<Entry> take(uint16_t key) {
    int index;
    if (!find(key, &index)) return nullptr;
    // Ownership moves out before the emptied slot is erased, so the entry outlives its place in
    // the table until the caller drops it.
    std::unique_ptr<Entry> entry = std::move(entries_[index]);
    entries_.erase(entries_.begin() + index);
    return entry;
  }

  // Null past the end is what stops the loops that walk a table by index, such as the time-out
  // scans.
  Entry *at(int index) const {
    return index >= 0 && static_cast<size_t>(index) < entries_.size() ? entries_[index].get()
                                                                      : nullptr;
  }
  int size() const { return static_cast<int>(entries_.size()); }
#ifdef QUORLIN_TEST_SEAMS
  void clear() { entries_.clear(); }
#endif

  // The table before a search, when the trace asks for it.
  void dump() const {
    if (!qn_tracing(QN_TRACE_TABLES)) return;
    fprintf(debug_file, "| Table: \n");
    for (size_t i = 0; i < entries_.size(); i++)
      fprintf(debug_file, "|Position %d\t--> %04x\n", static_cast<int>(i), (*entries_[i]).*Key);
    fprintf(debug_file, "------------\n");
  }

  // The heading is used as a printf format and must take exactly one int, the size. Output goes to
  // stdout whatever the trace bits are.
  void print(const char *heading) const {
    printf(heading, size());
    for (size_t i = 0; i < entries_.size(); i++)
      printf("|Position %d\t--> %04x\n", static_cast<int>(i), (*entries_[i]).*Key);
  }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
};

// Sessions and sent packets are keyed by the client's identifier, active responses by the
// server's; an active entry's client_ident leads from one to the other.
SortedTable<SessionEntry, &SessionEntry::client_ident> sessions;
SortedTable<SentQueueEntry, &SentQueueEntry::client_ident> sent_queue;
SortedTable<ActiveEntry, &ActiveEntry::server_ident> active;

}  // namespace

// The entry owns its blocks, so removing it, or replacing it through cli_mk_active, frees them
// too.
ActiveEntry::~ActiveEntry() { free_data(blocks); }

SessionEntry *cli_mk_session(uint16_t client_ident, uint16_t persistent, QnCallback callback,
                             int user) {
  // An existing session is reused: only the three fields below are overwritten, the others keep
  // their values.
  SessionEntry *session = sessions.make(client_ident, false);
  session->persistent = persistent;
  session->callback = callback;
  session->user = user;
  return session;
}

SessionEntry *cli_session(uint16_t client_ident) {
  qn_trace(QN_TRACE_LOOKUPS, "| Find session for %d\n", client_ident);
  return sessions.get(client_ident);
}

int cli_rm_session(uint16_t client_ident, int force) {
  qn_trace(QN_TRACE_LOOKUPS, "| Remove client session %d.  Force delete = %d\n", client_ident,
           force);
  SessionEntry *session = sessions.get(client_ident);
  if (session == nullptr) return 0;
  // A persistent session stays in the table without force, yet the result is 1: it says that the
  // session was found, not that it is gone.
  if ((session->persistent & QN_PERSISTENT) && !force) return 1;
  sessions.take(client_ident);
  return 1;
}

int cli_find_session(uint16_t client_ident, int *index) {
  qn_trace(QN_TRACE_LOOKUPS, "| Looking for client session %d\n", client_ident);
  return sessions.find(client_ident, index);
}

SessionEntry *cli_session_at(int index) { return sessions.at(index); }

// A repeated identifier gets a fresh entry, so no deadline or other state of the earlier one
// carries over.
SentQueueEntry *cli_mk_sentq(uint16_t client_ident) { return sent_queue.make(client_ident, true); }

SentQueueEntry *cli_sentq(uint16_t client_ident) {
  qn_trace(QN_TRACE_LOOKUPS, "| Find sentq for %d\n", client_ident);
  return sent_queue.get(client_ident);
}

int cli_rm_sentq(uint16_t client_ident) {
  qn_trace(QN_TRACE_LOOKUPS, "| Remove client sentq %d.\n", client_ident);
  return sent_queue.take(client_ident) ? 1 : 0;
}

int cli_find_sentq(uint16_t client_ident, int *index) {
  qn_trace(QN_TRACE_LOOKUPS, "| Looking for client sentq %d\n", client_ident);
  return sent_queue.find(client_ident, index);
}

// Unlike cli_rm_sentq, which destroys the entry at once, this hands it over; the time-out scan
// uses that to keep it alive while the callback runs.
std::unique_ptr<SentQueueEntry> cli_take_sentq(uint16_t client_ident) {
  return sent_queue.take(client_ident);
}

SentQueueEntry *cli_sentq_at(int index) { return sent_queue.at(index); }

ActiveEntry *cli_mk_active(uint16_t server_ident) { return active.make(server_ident, true); }

ActiveEntry *cli_active_session(uint16_t server_ident) {
  qn_trace(QN_TRACE_LOOKUPS, "| Looking for client active %d\n", server_ident);
  return active.get(server_ident);
}

std::unique_ptr<ActiveEntry> cli_take_active(uint16_t server_ident) {
  ActiveEntry *entry = active.get(server_ident);
  if (entry == nullptr) return nullptr;
  // The matching sent entry goes too, if it is still there. This comes before the take because
  // client_ident is read from the active entry.
  cli_rm_sentq(entry->client_ident);
  return active.take(server_ident);
}

// The returned pointer is a temporary, so the entry and its blocks are freed before this returns.
int cli_rm_active(uint16_t server_ident) { return cli_take_active(server_ident) ? 1 : 0; }

int cli_find_active(uint16_t server_ident, int *index) {
  qn_trace(QN_TRACE_LOOKUPS, "| Looking for client active %d\n", server_ident);
  return active.find(server_ident, index);
}

ActiveEntry *cli_active_at(int index) { return active.at(index); }

int get_sentq_size() { return sent_queue.size(); }
int get_session_count() { return sessions.size(); }
int get_active_count() { return active.size(); }

void print_session_table() { sessions.print("Session table:%d\n"); }
void print_sentq_table() { sent_queue.print("Sentq table:%d\n"); }
void print_active_table() { active.print("Active table:%d\n"); }

#ifdef QUORLIN_TEST_SEAMS
void qn_clear_tables() {
  active.clear();
  sent_queue.clear();
  sessions.clear();
}
#endif
