/*
 * Builds the list index error's message; a negative index keeps its sign.
 */
#include "util/Exception.h"

namespace qm {

void ThrowListIndexError(long long index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace qm
