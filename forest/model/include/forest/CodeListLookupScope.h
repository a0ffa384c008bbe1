#pragma once
// While one lives, the code list and the code-list container (CiselNerion)
// each element finds (among its own items or through its owners) are kept,
// so that a walk over many elements asks each element and owner once; an
// element freed meanwhile takes its answers along. For runs that read a tree whose code lists neither
// come nor go meanwhile (the exchange writers); Forget() after removing
// elements.
class TCodeListLookupScope {
 public:
  TCodeListLookupScope();
  ~TCodeListLookupScope();
  TCodeListLookupScope(const TCodeListLookupScope&) = delete;
  TCodeListLookupScope& operator=(const TCodeListLookupScope&) = delete;
  static void Forget();
};
