#pragma once
// While one lives, the code list an element finds through an owner is kept
// per owner, so that a walk over many elements asks each owner once. For runs
// that read a tree whose code lists neither come nor go meanwhile (the
// exchange writers); Forget() after removing elements.
class TCodeListLookupScope {
 public:
  TCodeListLookupScope();
  ~TCodeListLookupScope();
  TCodeListLookupScope(const TCodeListLookupScope&) = delete;
  TCodeListLookupScope& operator=(const TCodeListLookupScope&) = delete;
  static void Forget();
};
