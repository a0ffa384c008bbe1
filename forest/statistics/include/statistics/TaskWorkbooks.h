#pragma once
// The felling and tending task workbooks (entries 28 to 32 of the workbook
// run): the tasks stand by stand on printed pages of one district of one
// administration, five stands a page, with page, district, administration
// and unit totals, under a head whose year columns carry the plan period.
// Template rows 1-6 are the page head, 7-9 the stand block and 11 the total
// line; rows 7-12 are deleted at the end, so that the data rows written from
// row 13 move up to row 7.

class TSouhrnnaMnozina;
class TSummaryWorkbookRun;

// Registers the layout of entries 28 to 32 with the workbook run.
void RegisterTaskWorkbooks();

// The layout the five entries share; entry 28 alone reports its steps as
// progress lines "do ukTV.xlt <step> ".
void WriteTaskWorkbook(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
