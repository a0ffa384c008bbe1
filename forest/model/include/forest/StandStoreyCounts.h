#pragma once
// The storeys of one stand (all its stand groups) counted once by what the
// questions about storey designations ask (TPorost::PocetEtaziBezIndexu and
// its kin, StoreyRules.cpp): a check that asks them for every storey of a
// stand of many thousand storeys reads the stand once, not once per storey.
// The counts hold for the stand as it was when they were made: codes, ages
// and storeys changed afterwards are not seen.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class TEtaz;
class TPorost;

class TStandStoreyCounts {
 public:
  explicit TStandStoreyCounts(TPorost& stand);

  TPorost& Stand() const { return *stand_; }
  // Storeys of the number of the code (CisloEtaze) with a blank third
  // character; those of that number whose code is shorter than three
  // characters are not counted (ShortCoded).
  int32_t WithoutIndex(const std::string& code) const;
  // Storeys of the number of the code with a code longer than two characters
  // and a third character that is no blank.
  int32_t WithIndex(const std::string& code) const;
  // Storeys whose code without blanks is the code without blanks.
  int32_t SameWithoutBlanks(const std::string& code) const;
  // Storeys of exactly the code, when it is longer than two characters (0
  // otherwise).
  int32_t OfCode(const std::string& code) const;
  // Whether the code is not one storey's alone: true for more than one
  // storey of exactly the code, and for none (which is told, by
  // StrangeUniquenessText).
  bool NotUnique(const std::string& code) const;
  // The first storey, in the stand's order, of the number of the code with a
  // code longer than two characters, a higher third character than the
  // code's and an age below `age`; nullptr when none or when the code has no
  // index.
  TEtaz* YoungerWithHigherIndex(const std::string& code, int32_t age) const;
  // The storeys of the number of the code whose code is shorter than three
  // characters, in the stand's order.
  const std::vector<TEtaz*>& ShortCoded(const std::string& code) const;

  bool operator==(const TStandStoreyCounts& other) const = default;

 private:
  // The storeys of one third character of one number: their places in the
  // stand's order and, at each, the smallest age up to there.
  struct TIndexRun {
    std::vector<uint32_t> places;
    std::vector<int32_t> youngestSoFar;
    std::vector<TEtaz*> storeys;
    bool operator==(const TIndexRun&) const = default;
  };
  struct TNumber {
    int32_t withoutIndex = 0;
    int32_t withIndex = 0;
    std::vector<TEtaz*> shortCoded;
    // Codes longer than two characters, by their third character.
    std::map<unsigned char, TIndexRun> byIndex;
    bool operator==(const TNumber&) const = default;
  };
  const TNumber* Number(const std::string& code) const;

  TPorost* stand_;
  std::unordered_map<int32_t, TNumber> numbers_;
  std::unordered_map<std::string, int32_t> codes_;
  std::unordered_map<std::string, int32_t> withoutBlanks_;
};

// The texts the questions tell: a storey whose code is shorter than three
// characters, and a stand in which a code was asked about that no storey
// of it has.
std::string ShortStoreyCodeText(TEtaz& storey);
std::string StrangeUniquenessText(TPorost& stand);
