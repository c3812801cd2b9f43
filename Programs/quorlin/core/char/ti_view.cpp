// The window of items a screen shows, and paging through it.
#include <algorithm>

#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"

namespace {

int first_viewed = 0;
int last_viewed = 0;
int total_viewed = 0;

}  // namespace

void setFirstViewedItem(int first) { first_viewed = first; }
void setLastViewedItem(int last) { last_viewed = last; }
void setTotalItemsViewed(int total) { total_viewed = total; }
int getFirstViewedItem() { return first_viewed; }
int getLastViewedItem() { return last_viewed; }
int getTotalItemsViewed() { return total_viewed; }

// A page of p items moves by p - 1, so that the last item of a page is the
// first of the next; pages of one item or none still move by one.
void pageForward() {
  const int page = std::max(total_viewed, 1);
  first_viewed += std::max(page - 1, 1);
  last_viewed = std::min(validInputCount(), first_viewed + page);
}

void pageBackward() {
  const int page = std::max(total_viewed, 1);
  first_viewed = std::max(first_viewed - std::max(page - 1, 1), 0);
  last_viewed = first_viewed + page;
}
