/*
 * Compiles the root rows in as constants, read through one view.
 */
#include "engine/dhatu_rows.h"

namespace morvena::dhatu_detail {

namespace {

constexpr RootRow kRootRows[] = {
#include "dhatu_roots.inc"
};

} // namespace

// The array has static storage, so the span stays valid throughout the run.
std::span<const RootRow> rootRows() { return kRootRows; }

} // namespace morvena::dhatu_detail
