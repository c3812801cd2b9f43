// The received packets of a response, one block each, joined into one block
// in sequence order once the response is complete.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "protocol/qn_engine.h"

int add_data(DataBlock **list, const unsigned char *data, uint32_t length, uint16_t sequence) {
  auto *block = static_cast<DataBlock *>(calloc(1, sizeof(DataBlock)));
  if (block == nullptr) {
    printf("New_data_blk(): Malloc failed for new_data_blk\n");
    return 0;
  }
  if (length != 0) {
    block->data = static_cast<unsigned char *>(malloc(length));
    if (block->data == nullptr) {
      printf("New_data_blk(): Malloc failed for new_data_blk\n");
      free(block);
      return 0;
    }
    memcpy(block->data, data, length);
  }
  block->length = length;
  block->sequence = sequence;
  block->next = *list;
  *list = block;
  return 1;
}

void compute_data(const DataBlock *list, uint32_t *total, uint32_t *count) {
  *total = 0;
  *count = 0;
  for (const DataBlock *block = list; block; block = block->next) {
    *total += block->length;
    ++*count;
  }
}

int combine_data(DataBlock **list) {
  uint32_t total, count;
  compute_data(*list, &total, &count);
  // One pass places every block by its number, so joining stays linear in
  // the size of the response; a number at or beyond the count leaves a hole.
  std::vector<const DataBlock *> in_order(count, nullptr);
  for (const DataBlock *block = *list; block; block = block->next) {
    if (block->sequence < count && in_order[block->sequence] == nullptr)
      in_order[block->sequence] = block;
  }
  for (const DataBlock *block : in_order) {
    if (block == nullptr) {
      printf("Missing packet from response\n");
      return 0;
    }
  }
  auto *combined = static_cast<DataBlock *>(calloc(1, sizeof(DataBlock)));
  if (combined == nullptr) {
    printf("combine_data(): Malloc failed for combined_data\n");
    return 0;
  }
  if (total != 0) {
    combined->data = static_cast<unsigned char *>(malloc(total));
    if (combined->data == nullptr) {
      printf("combine_data(): Malloc failed for combined_data->data\n");
      free(combined);
      return 0;
    }
  }
  uint32_t offset = 0;
  for (const DataBlock *block : in_order) {
    if (block->length) memcpy(combined->data + offset, block->data, block->length);
    offset += block->length;
  }
  combined->length = total;
  free_data(*list);
  *list = combined;
  return 1;
}

void free_data(DataBlock *list) {
  while (list) {
    DataBlock *next = list->next;
    free(list->data);
    free(list);
    list = next;
  }
}
