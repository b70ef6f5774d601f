// Exchange of rules, violations and embedded data blocks, and the rule
// constraint queries, whose values each rule keeps under their own names.
#include "Checks.h"
#include "ExportGuard.h"
#include "Document.h"
#include "Kinds.h"
#include "ObjectStore.h"
#include "PcbApiExports.h"

using namespace morvik;

namespace {

using T = TFieldType;

// The length given with the EmbeddedData Bytes entry. The Text entries carry no such length.
constexpr uint32_t kEmbeddedDataSize = 4096;

// A name and a byte block. The EmbeddedData pointer is a plain uint8_t buffer, with no length
// passed by the caller.
const TFieldInfo kEmbedded[] = {{"EmbeddedName", T::Text},
                                {"EmbeddedData", T::Bytes, kEmbeddedDataSize}};

// Two texts and three values of a violation, in the order of PcbApi_QueryViolation's pointers.
const TFieldInfo kViolation[] = {{"ViolationText1", T::Text},
                                 {"ViolationText2", T::Text},
                                 {"ViolationValue1", T::I32},
                                 {"ViolationValue2", T::I32},
                                 {"ViolationValue3", T::I32}};

// Bytes, texts and values are interleaved: seven bytes, four texts, two bytes, four values, then
// six texts. PcbApi_QueryRule lists its pointers in exactly this order.
const TFieldInfo kRule[] = {
    {"RuleByte1", T::U8},    {"RuleByte2", T::U8},    {"RuleByte3", T::U8},
    {"RuleByte4", T::U8},    {"RuleByte5", T::U8},    {"RuleByte6", T::U8},
    {"RuleByte7", T::U8},    {"RuleText1", T::Text},  {"RuleText2", T::Text},
    {"RuleText3", T::Text},  {"RuleText4", T::Text},  {"RuleByte8", T::U8},
    {"RuleByte9", T::U8},    {"RuleValue1", T::I32},  {"RuleValue2", T::I32},
    {"RuleValue3", T::I32},  {"RuleValue4", T::I32},  {"RuleText5", T::Text},
    {"RuleText6", T::Text},  {"RuleText7", T::Text},  {"RuleText8", T::Text},
    {"RuleText9", T::Text},  {"RuleText10", T::Text}};

// A second set of fields kept on the same rule objects as kRule, exchanged by PcbApi_QueryRuleEx.
const TFieldInfo kRuleEx[] = {{"RuleKind", T::U8},  {"RuleFlag1", T::U8}, {"RuleValue", T::I32},
                              {"RuleFlag2", T::U8}, {"Scope1", T::Text},  {"Scope2", T::Text}};

// A single text entry, exchanged by PcbApi_QueryRuleExtEx on rule objects.
const TFieldInfo kRuleName[] = {{"RuleName", T::Text}};

}  // namespace

extern "C" {

int32_t PCB9_CALL PcbApi_QueryEmbedded(uint8_t Dir, uint32_t Object, TShortString* EmbeddedName,
                                       uint8_t* EmbeddedData) try {
  // Only handles of embedded kind are accepted.
  return Exchange(__func__, KindBit(kKindEmbedded), Dir, Object, kEmbedded, {EmbeddedName, EmbeddedData});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryViolation(uint8_t Dir, uint32_t Object, TShortString* ViolationText1,
                                        TShortString* ViolationText2, int32_t* ViolationValue1,
                                        int32_t* ViolationValue2, int32_t* ViolationValue3) try {
  // The pointer list follows kViolation.
  return Exchange(__func__, KindBit(kKindViolation), Dir, Object, kViolation,
                      {ViolationText1, ViolationText2, ViolationValue1, ViolationValue2,
                       ViolationValue3});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRule(
    uint8_t Dir, uint32_t Object, uint8_t* RuleByte1, uint8_t* RuleByte2, uint8_t* RuleByte3,
    uint8_t* RuleByte4, uint8_t* RuleByte5, uint8_t* RuleByte6, uint8_t* RuleByte7,
    TShortString* RuleText1, TShortString* RuleText2, TShortString* RuleText3,
    TShortString* RuleText4, uint8_t* RuleByte8, uint8_t* RuleByte9, int32_t* RuleValue1,
    int32_t* RuleValue2, int32_t* RuleValue3, int32_t* RuleValue4, TShortString* RuleText5,
    TShortString* RuleText6, TShortString* RuleText7, TShortString* RuleText8,
    TShortString* RuleText9, TShortString* RuleText10) try {
  // Three queries use kKindRule with different tables, so one rule handle answers kRule, kRuleEx
  // and kRuleName alike.
  return Exchange(__func__, KindBit(kKindRule), Dir, Object, kRule,
                      {RuleByte1, RuleByte2, RuleByte3, RuleByte4, RuleByte5, RuleByte6,
                       RuleByte7, RuleText1, RuleText2, RuleText3, RuleText4, RuleByte8,
                       RuleByte9, RuleValue1, RuleValue2, RuleValue3, RuleValue4, RuleText5,
                       RuleText6, RuleText7, RuleText8, RuleText9, RuleText10});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleEx(uint8_t Dir, uint32_t Object, uint8_t* RuleKind,
                                     uint8_t* RuleFlag1, int32_t* RuleValue, uint8_t* RuleFlag2,
                                     TShortString* Scope1, TShortString* Scope2) try {
  // Exchanges only the six kRuleEx entries of the rule.
  return Exchange(__func__, KindBit(kKindRule), Dir, Object, kRuleEx,
                      {RuleKind, RuleFlag1, RuleValue, RuleFlag2, Scope1, Scope2});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleExtEx(uint8_t Dir, uint32_t Object, TShortString* RuleName) try {
  // A one-entry list, paired with kRuleName's only entry.
  return Exchange(__func__, KindBit(kKindRule), Dir, Object, kRuleName, {RuleName});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleClearanceConstraint(uint8_t Dir, uint32_t Rule, int32_t* Gap) try {
  // ExchangeConstraint gets no field table, only the direction, rule handle, call name and
  // pointers. The call name passed here is therefore what sets this constraint apart from the
  // others.
  return ExchangeConstraint(Dir, Rule, __func__, {Gap});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleMaxMinWidthConstraint(uint8_t Dir, uint32_t Rule,
                                                        int32_t* MinWidth, int32_t* MaxWidth) try {
  // Two pointers, MinWidth before MaxWidth, in parameter order.
  return ExchangeConstraint(Dir, Rule, __func__, {MinWidth, MaxWidth});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleRoutingViaStyleRule(uint8_t Dir, uint32_t Rule,
                                                      int32_t* ViaHoleSize, int32_t* ViaSize,
                                                      uint8_t* ViaFlag) try {
  // Two int32_t pointers and one uint8_t pointer in one list.
  return ExchangeConstraint(Dir, Rule, __func__, {ViaHoleSize, ViaSize, ViaFlag});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleRoutingLayersRule(uint8_t Dir, uint32_t Rule,
                                                    uint8_t* RoutingDirections) try {
  // A single uint8_t pointer.
  return ExchangeConstraint(Dir, Rule, __func__, {RoutingDirections});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleRoutingTopologyRule(uint8_t Dir, uint32_t Rule,
                                                      uint8_t* Topology) try {
  // Takes the same shape of arguments as the routing layers call and differs only by call name.
  return ExchangeConstraint(Dir, Rule, __func__, {Topology});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleRoutingPriorityRule(uint8_t Dir, uint32_t Rule,
                                                      int32_t* Priority) try {
  // A single int32_t pointer.
  return ExchangeConstraint(Dir, Rule, __func__, {Priority});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRulePowerPlaneConnectStyleRule(uint8_t Dir, uint32_t Rule,
                                                             uint8_t* ConnectStyle,
                                                             int32_t* Expansion,
                                                             int32_t* ConnectParam1,
                                                             int32_t* ConnectParam3,
                                                             int32_t* ConnectParam2) try {
  // The list follows the parameter order, so ConnectParam3 comes before ConnectParam2.
  return ExchangeConstraint(Dir, Rule, __func__,
                            {ConnectStyle, Expansion, ConnectParam1, ConnectParam3, ConnectParam2});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRulePasteMaskExpansionRule(uint8_t Dir, uint32_t Rule,
                                                         int32_t* Expansion) try {
  // The paste mask, solder mask and power plane expansion calls all pass one Expansion pointer and
  // differ only in the call name given to ExchangeConstraint.
  return ExchangeConstraint(Dir, Rule, __func__, {Expansion});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleSolderMaskExpansionRule(uint8_t Dir, uint32_t Rule,
                                                          int32_t* Expansion) try {
  return ExchangeConstraint(Dir, Rule, __func__, {Expansion});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRulePowerPlaneExpansionRule(uint8_t Dir, uint32_t Rule,
                                                          int32_t* Expansion) try {
  // Same argument list as the two mask expansion calls above.
  return ExchangeConstraint(Dir, Rule, __func__, {Expansion});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryRuleShortCircuitConstraint(uint8_t Dir, uint32_t Rule,
                                                         uint8_t* Allowed) try {
  // A single uint8_t pointer.
  return ExchangeConstraint(Dir, Rule, __func__, {Allowed});
} catch (...) {
  // As in every call here, an exception becomes a kRefused return reported through ExportFault.
  return ExportFault(__func__, kRefused);
}

}  // extern "C"
