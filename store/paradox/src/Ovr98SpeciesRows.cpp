// Rows of a species' damage (POSKOZ) in the 1998 layout.
#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"

namespace {

// Pairs each colour column with the property whose colour it holds; load and save share the list.
const std::vector<TColourTwin> kDamageTwins = {
    {"Druh_poskozeni_br", "POSKOZ_D"},
    {"Stupen_poskozeni_br", "POSKOZ_R"},
};

}  // namespace

void NactiRadekPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev) {
  TPoskozeni& d = *Element;
  db::TTable& t = Ovr98.Tb_Poskoz;
  try {
    // A damage row has no ID of its own.
    d.RId = 0;
    d.Vazba = t.FieldByName("VAZBA").AsInteger();
    // A failure on any column ends the read with a message, and the element keeps the values set
    // so far.
    d.SetPOSKOZ_D(t.FieldByName("Druh_poskozeni").AsInteger());
    d.POSKOZ_R = t.FieldByName("Stupen_poskozeni").AsInteger();
    if (!BezBarev) {
      d.EnsureVlastnosti();
      ReadColourTwins(d, t, kDamageTwins);
    }
    // Set last, so a read that failed earlier leaves the former designation in place.
    d.Puvodni_oznaceni = std::to_string(d.POSKOZ_D);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    rtl::ShowMessage("Chyba při načítání poškození : " + d.GetPropValue("CeleOznaceni"));
  }
}

// Neither calls Edit nor catches anything: the caller has to bring the row into an editable state
// and gets any failure. VAZBA and ID are not written here.
void UlozRadekPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev) {
  TPoskozeni& d = *Element;
  db::TTable& t = Ovr98.Tb_Poskoz;
  t.FieldByName("Druh_poskozeni").SetAsInteger(d.POSKOZ_D);
  t.FieldByName("Stupen_poskozeni").SetAsInteger(d.POSKOZ_R);
  d.Puvodni_oznaceni = std::to_string(d.POSKOZ_D);
  if (!BezBarev) WriteColourTwins(d, t, kDamageTwins);
  PostFlushEdit(t);
}
