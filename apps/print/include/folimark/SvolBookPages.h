#pragma once
// The owners' association book pages of one stand: a description page (the
// stand's header, then each stand group's storeys and species, every storey
// at least MinRows rows) and a plan page (the same groups with their planned
// fellings and afforestation split into four chosen species and the rest),
// on portrait printer pages or one below another on the preview picture.
// The side mode chooses the description pages, the plan pages or both;
// groups go on a page while they fit, and a group taller than a page is
// continued on the next one.
struct TSvolBookPagesArgs;

// Draws the pages of the stand of the arguments (the renderer the dialog calls).
void PrintSvolBookPages(TSvolBookPagesArgs& args);
