#include "sorting/sort.hpp"

#include "sorting/text_order.hpp"

int compare_text(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE]) { return text_order(a, b); }
