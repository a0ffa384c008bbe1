/*
 * Describes TZdroje and its set TZdrojeMN to the class registry and builds the path of
 * ZdrojeAdr.QAV. The set's constructor ties it to TZdroje as element class. RegisterZdrojeClasses
 * hands both descriptions over once, and a repeated call returns at its flag.
 */
#include "unit/Zdroje.h"

#include "framework/FileElements.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"

const TClassInfo& TZdroje::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TZdroje>("TZdroje", &TObecnyLesniPrvek::StaticClass(), "S_VyhlSoub1")
                                     .field("LHC_KOD", &TZdroje::LHC_KOD)
                                     .field("LHC_NAZ", &TZdroje::LHC_NAZ)
                                     .field("ZDROJ_ADR", &TZdroje::ZDROJ_ADR)
                                     .field("MDateTime", &TZdroje::MDateTime)
                                     .read("SDateTime", &TZdroje::GetSDateTime)
                                     .read("DateTimeJakoMinusFloat", &TZdroje::GetDateTimeJakoMinusFloat);
  return info;
}

const TClassInfo& TZdrojeMN::StaticClass() {
  return rtl::PlainClassInfo<TZdrojeMN>("TZdrojeMN", TLesniMnozina::StaticClass(), "S_VyhlSoub1");
}

TZdrojeMN::TZdrojeMN() {
  SetElementClass(TZdroje::StaticClass());
  PredponaName = "Zdroje";
}

std::string TZdroje::GetSDateTime() { return DateTimeToText(MDateTime); }

std::string ZdrojeAdrFile() {
  std::string folder = AppFolder();
  // The home folder replaces a program folder that cannot be written. Only the home folder gets a
  // delimiter here, so AppFolder has to end with one already.
  if (!IsFolderWritable(folder)) folder = rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder());
  return folder + "ZdrojeAdr.QAV";
}

void RegisterZdrojeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterElementClass(TZdroje::StaticClass());
  RegisterElementClass(TZdrojeMN::StaticClass());
}
