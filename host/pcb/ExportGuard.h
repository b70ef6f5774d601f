#pragma once
// No exception leaves a function the module or the host application
// exports: its caller may be built with another compiler or runtime, and an
// exception crossing a C boundary takes the whole editor down. Each export's
// body is a function-try-block whose handler hands the failure to
// ExportFault, which notes why and answers the export's failure value (a
// refused status, a null handle, no answer).
#include <string>

namespace morvik {

// What the exception being handled says: "out of memory" for
// std::bad_alloc, its own text for another standard exception. Call only
// from a handler.
std::string CurrentExceptionText();

// Records, in a handler, that the export `call` ended on an exception: a
// refused call (HostErrors) whose reason starts "not finished: ". Never
// throws.
void NoteExportFault(const char* call) noexcept;

template <class Result>
Result ExportFault(const char* call, Result failure) noexcept {
  NoteExportFault(call);
  return failure;
}
inline void ExportFault(const char* call) noexcept { NoteExportFault(call); }

}  // namespace morvik
