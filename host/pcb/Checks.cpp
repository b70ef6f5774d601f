/*
 * Keeps every refusal in one process-wide list, passes each to an optional observer, turns a
 * caught exception into text for export faults, and words the kind mismatches that lookups report.
 */
#include "Checks.h"

#include <exception>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "ExportGuard.h"

namespace morvik {

namespace {

std::vector<THostError>& Errors() {
  static std::vector<THostError> errors;
  return errors;
}

// "a Track", "an Arc".
std::string WithArticle(std::string_view name) {
  // Only an upper-case leading vowel counts, so "Arc" gets "an" but "arc" gets "a".
  const bool vowel = !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(name);
}

}  // namespace

const std::vector<THostError>& HostErrors() { return Errors(); }

void ClearHostErrors() { Errors().clear(); }

static std::function<void(const THostError&)>& RefusalObserverSlot() {
  static std::function<void(const THostError&)> observer;
  return observer;
}

void SetRefusalObserver(std::function<void(const THostError&)> observer) {
  RefusalObserverSlot() = std::move(observer);
}

// A null call name is recorded as empty; the observer sees the entry just appended, and the result
// is always kRefused.
int32_t Refuse(const char* call, uint32_t handle, std::string why) {
  Errors().push_back({call ? call : "", handle, std::move(why)});
  if (RefusalObserverSlot()) RefusalObserverSlot()(Errors().back());
  return kRefused;
}

// Rethrows the exception in flight, so it may only be called from inside a catch handler.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown exception";
  }
}

void NoteExportFault(const char* call) noexcept {
  try {
    Refuse(call, 0, "not finished: " + CurrentExceptionText());
  } catch (...) {  // no memory left even for the note: the failure value says enough
  }
}

std::string KindSetName(TKindSet kinds) {
  if (kinds == kAnyObject) return "an object";
  if (kinds == kContainerKinds) return "a container";
  std::string names;
  for (uint8_t kind = 0; kind < 32; ++kind)
    if (kinds & KindBit(kind)) names += (names.empty() ? "" : " or ") + WithArticle(KindName(kind));
  return names;
}

void RefuseFind(const char* call, uint32_t handle, TKindSet kinds, const TObject* object) {
  if (!object) {
    Refuse(call, handle, handle == 0 ? "no handle" : "unknown handle");
    return;
  }
  const uint8_t kind = object->Kind & kKindBits;
  Refuse(call, handle, WithArticle(KindName(kind)) + ", not " + KindSetName(kinds));
}

}  // namespace morvik
