/*
 * Fills a screen's first page: the caller asks for room before each row, in rising position, then
 * finishes once to fix the view window and draw the footer.
 */
#include "Programs/quorlin/core/char/page_rows.h"

#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/ti.h"

namespace {

// The footer's rows below the last item row.
constexpr int kFooterRows = 5;

}  // namespace

PageRows::PageRows() {
  setFirstViewedItem(0);
  setLastViewedItem(0);
}

bool PageRows::room(int position) {
  // The first refusal is kept, so later rows are refused too; of 24 rows, row 19 is the first
  // refused.
  if (cut_ < 0 && getCurrentRow() + kFooterRows >= getNumOfRows()) cut_ = position;
  return cut_ < 0;
}

void PageRows::finish(int count) {
  if (cut_ < 0) {
    setLastViewedItem(count);
    moveToBottom();
  } else {
    setLastViewedItem(cut_);
  }
  setTotalItemsViewed(getLastViewedItem() - getFirstViewedItem());
  displayStatusLine();
}
