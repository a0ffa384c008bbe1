// Intervention proposals of the named-property view. The bodies come with
// their own change; until then an action does nothing.
#include "PrezCeleParts.h"

namespace prezcele {

void NavrhniPror(TLHCPrezCele& /*v*/) {}
void NavrhniTVJenPlochu(TLHCPrezCele& /*v*/) {}
void NavrhniTVDleVyhlPuv(TLHCPrezCele& /*v*/) {}
void NavrhniTVPuv(TLHCPrezCele& /*v*/) {}
void NavrhniTVDleVyhl(TLHCPrezCele& /*v*/) {}
void NavrhniJenKubikyTVTabul(TLHCPrezCele& /*v*/) {}
void NavrhniKubikyTVTabulVynechModre(TLHCPrezCele& /*v*/) {}
void NavrhniTO(TLHCPrezCele& /*v*/) {}
void NavrhniZalesneni(TLHCPrezCele& /*v*/) {}
void NavrhniZasahDlePHS(TLHCPrezCele& /*v*/) {}
void ZeptejZrusZasahy(TLHCPrezCele& /*v*/) {}

}  // namespace prezcele
