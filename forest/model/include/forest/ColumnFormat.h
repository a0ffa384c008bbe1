#pragma once
// What a grid column accepts and how it stands: alignment, maximum number of
// characters, decimals and the type letter of a column descriptor. A missing
// descriptor reads as a free-text column without limits; setters do nothing on it.
#include <cstdint>

#include "forest/PropertyDescriptors.h"

inline TPoziceTisku GetColumnAlignment(const TVlastnostiSloupcu* c) { return c ? c->Alignment : naLevo; }
inline int32_t GetColumnMaxZnaku(const TVlastnostiSloupcu* c) { return c ? c->MaxZnaku : 0; }
inline int32_t GetColumnPocetDesetin(const TVlastnostiSloupcu* c) { return c ? c->PocetDesetin : 0; }
inline char GetColumnTypPolozky(const TVlastnostiSloupcu* c) { return c ? c->TypPolozky : char(0); }
inline void SetColumnAlignment(TVlastnostiSloupcu* c, TPoziceTisku v) { if (c) c->Alignment = v; }
inline void SetColumnMaxZnaku(TVlastnostiSloupcu* c, int32_t v) { if (c) c->MaxZnaku = v; }
inline void SetColumnPocetDesetin(TVlastnostiSloupcu* c, int32_t v) { if (c) c->PocetDesetin = v; }
inline void SetColumnTypPolozky(TVlastnostiSloupcu* c, char v) { if (c) c->TypPolozky = v; }
