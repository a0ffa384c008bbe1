#pragma once
// The abbreviated stand listing of the owners' association dialog: one line
// per species of each storey of each stand group, stand after stand, as a
// continuous list over portrait pages with the column headings at the top
// of each page; with an overlay of old and new designations, each group
// shows its new designation and groups the overlay does not name are left
// out.
#include <cstdint>

struct TSvolListingArgs;

// What the listing keeps between its calls for the program run.
struct TSvolListingState {
  int32_t LastDivision = -1;  // the number of the division listed last
  int32_t Y = 0;              // where the next stand group goes
};
TSvolListingState& SvolListingState();

// Lists the stand of the arguments (the renderer the dialog calls).
void PrintStandListing(TSvolListingArgs& args);
