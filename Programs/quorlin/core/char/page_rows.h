// The rows of a screen's first page: written while they leave room for the
// footer; the first that does not fit ends the view window.
#pragma once

class PageRows {
 public:
  // The view window starts at the first item.
  PageRows();
  // 1 while the row of the item at position may still be written.
  bool room(int position);
  // Closes the window (all count items when none was cut off, the cursor
  // then at the footer) and draws the footer.
  void finish(int count);

 private:
  int cut_ = -1;
};
