#pragma once
// While one lives, the code list and the code-list container (CiselNerion)
// each element finds (among its own items or through its owners), and the
// unit (TLHC) found above it, are kept, so that a walk over many elements
// asks each element and owner once; an element freed meanwhile takes its
// answers along, and an element without a unit asks again. For runs that
// read a tree whose code lists neither come nor go meanwhile and whose
// elements stay in their unit (the exchange writers, the checks of a
// division); Forget() after removing elements.
class TCodeListLookupScope {
 public:
  TCodeListLookupScope();
  ~TCodeListLookupScope();
  TCodeListLookupScope(const TCodeListLookupScope&) = delete;
  TCodeListLookupScope& operator=(const TCodeListLookupScope&) = delete;
  static void Forget();
};

struct TClassInfo;
class TElement;
class TObecnyLesniPrvek;
// The nearest owner of `unitClass` above the element, kept while a scope lives.
TElement* KeptUnitOwner(TObecnyLesniPrvek* element, const TClassInfo& unitClass);
