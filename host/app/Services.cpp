// The services the reference host application exports from its main
// program for the plug-in to bind by name: file names, file streams, and the
// platform services (message boxes, the message queue, the registry, date
// and time texts). They forward to the host session, which scripts the user
// and records what the plug-in showed and wrote.
#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <type_traits>

#include "ExportGuard.h"
#include "HostSession.h"
#include "HostSystem.h"
#include "Services.h"

using pcb9host::THostSession;

namespace {

// Copies a result into a caller's buffer of `size` bytes, zero-terminated.
void CopyOut(std::string_view text, char* buffer, size_t size) {
  // A null buffer or a zero size gets nothing written; otherwise the text is cut to size - 1 bytes
  // so the terminator always fits, e.g. "board.pcb" into a 5-byte buffer becomes "boar".
  if (!buffer || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// The index just past the last path separator, or 0 when the path has none; with '/' as a
// separator, "dir/a.pcb" gives 4.
size_t NameStart(std::string_view path) {
  const size_t slash = path.find_last_of(pcb9host::hostsystem::kPathSeparators);
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Empty when the local time cannot be had; strftime returns 0 when the text does not fit the 64
// bytes, so an overflow also yields an empty string rather than partial text.
std::string LocalTimeText(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!pcb9host::hostsystem::LocalTime(now, local)) return {};
  char buffer[64];
  return std::string(buffer, std::strftime(buffer, sizeof buffer, format, &local));
}

}  // namespace

namespace pcb9host {

// Everything after the last separator, or the whole path when there is none; a path ending in a
// separator gives an empty name.
std::string ExtractWholeFileName(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

// The extension is what follows the last dot of the name part, unless that
// dot starts the name; a missing extension is added.
std::string ForceExtension(std::string_view path, std::string_view extension) {
  // Only a dot inside the name part counts: "dir.v1/board" with ".pcb" keeps its whole stem and
  // gives "dir.v1/board.pcb", ".hidden" gives ".hidden.pcb", "a.txt" with "pcb" gives "a.pcb", and
  // an empty extension strips "a.txt" to "a".
  const size_t start = NameStart(path);
  const size_t dot = path.find_last_of('.');
  std::string result(path.substr(0, dot != std::string_view::npos && dot > start ? dot : path.size()));
  if (!extension.empty() && extension.front() != '.') result += '.';
  result += extension;
  return result;
}

}  // namespace pcb9host

extern "C" {

// A null path is read as empty, and the caller's buffer is taken to be kClientPathBufferSize
// bytes; on any exception the fault is reported and the buffer is left holding an empty string.
PCB9_EXPORT void PCB9_CALL ClientAPI_ExtractWholeFileNameFromPath(const char* Path, char* Buffer) try {
  CopyOut(pcb9host::ExtractWholeFileName(Path ? Path : ""), Buffer, kClientPathBufferSize);
} catch (...) {
  morvik::ExportFault(__func__);
  CopyOut({}, Buffer, kClientPathBufferSize);
}

PCB9_EXPORT void PCB9_CALL ClientAPI_ForceFileNameExtension(const char* Path, const char* Extension,
                                                           char* Buffer) try {
  CopyOut(pcb9host::ForceExtension(Path ? Path : "", Extension ? Extension : ""), Buffer,
          kClientPathBufferSize);
} catch (...) {
  morvik::ExportFault(__func__);
  CopyOut({}, Buffer, kClientPathBufferSize);
}

// No exception may cross the C boundary, so each export catches everything and returns through
// ExportFault, here with 0 passed as the failed handle.
PCB9_EXPORT uintptr_t PCB9_CALL VFSAPI_VFS_StreamCreate(const char* FileName, uint16_t Mode) try {
  return THostSession::Instance().CreateStream(FileName, Mode);
} catch (...) {
  return morvik::ExportFault(__func__, uintptr_t{0});
}

// A fault passes -1 as the failed count.
PCB9_EXPORT int32_t PCB9_CALL VFSAPI_VFS_StreamWrite(uintptr_t Stream, const void* Data,
                                                     int32_t Count) try {
  return THostSession::Instance().WriteStream(Stream, Data, Count);
} catch (...) {
  return morvik::ExportFault(__func__, int32_t{-1});
}

PCB9_EXPORT void PCB9_CALL VFSAPI_VFS_StreamDestroy(uintptr_t Stream) try {
  THostSession::Instance().DestroyStream(Stream);
} catch (...) {
  morvik::ExportFault(__func__);
}

// The return is the reason's full length, capped at INT32_MAX, not the bytes copied: a 300-byte
// reason into a Size of 100 copies 99 bytes and returns 300. A Size of zero or less copies nothing
// but still returns the length.
PCB9_EXPORT int32_t PCB9_CALL VFSAPI_VFS_StreamLastError(char* Buffer, int32_t Size) try {
  const std::string& reason = THostSession::Instance().StreamError();
  if (Size > 0) CopyOut(reason, Buffer, static_cast<size_t>(Size));
  return static_cast<int32_t>(std::min<size_t>(reason.size(), INT32_MAX));
} catch (...) {
  return morvik::ExportFault(__func__, int32_t{0});
}

PCB9_EXPORT int32_t PCB9_CALL PlatformAPI_MessageBox(void* owner, const char* text,
                                                     const char* caption, int32_t icon,
                                                     int32_t buttons) try {
  return THostSession::Instance().AnswerMessageBox(owner, text, caption, icon, buttons);
} catch (...) {
  return morvik::ExportFault(__func__, int32_t{0});
}

PCB9_EXPORT void* PCB9_CALL PlatformAPI_DesktopWindow() try {
  return THostSession::DesktopWindow();
} catch (...) {
  return morvik::ExportFault(__func__, static_cast<void*>(nullptr));
}

PCB9_EXPORT void* PCB9_CALL PlatformAPI_FindWindow(const char* className) try {
  // Only the editor's window class is found; any other name, or a null one, gives null.
  return className && className == pcb9host::kEditorWindowClass ? morvik::EditorWindow() : nullptr;
} catch (...) {
  return morvik::ExportFault(__func__, static_cast<void*>(nullptr));
}

// A form without controls, or a negative count, is not a form: nothing is
// recorded or shown.
PCB9_EXPORT int32_t PCB9_CALL PlatformAPI_RunModalForm(void* owner, TPlatformFormControl* controls,
                                                       int32_t count, int32_t show,
                                                       TPlatformFormCommand command,
                                                       void* context) try {
  if (!controls || count <= 0) return 0;
  // The count was checked positive above, so the size_t cast cannot wrap; any nonzero show means
  // shown.
  return THostSession::Instance().RunModalForm(
      owner, {controls, static_cast<size_t>(count)}, show != 0, command, context);
} catch (...) {
  return morvik::ExportFault(__func__, int32_t{0});
}

PCB9_EXPORT int32_t PCB9_CALL PlatformAPI_TakeMessage(void** window, uint32_t* message,
                                                      uintptr_t* wparam, intptr_t* lparam) try {
  pcb9host::TQueuedMessage next;
  // An empty queue returns 0 with every out pointer untouched; a null out pointer just skips its
  // field.
  if (!THostSession::Instance().TakeMessage(next)) return 0;
  if (window) *window = next.Window;
  if (message) *message = next.Message;
  if (wparam) *wparam = next.WParam;
  if (lparam) *lparam = next.LParam;
  return 1;
} catch (...) {
  return morvik::ExportFault(__func__, int32_t{0});
}

PCB9_EXPORT void PCB9_CALL PlatformAPI_DeliverMessage(void* window, uint32_t message,
                                                      uintptr_t wparam, intptr_t lparam) try {
  THostSession::Instance().DeliverMessage({window, message, wparam, lparam});
} catch (...) {
  morvik::ExportFault(__func__);
}

PCB9_EXPORT int32_t PCB9_CALL PlatformAPI_MachineKeyExists(const char* path) try {
  // The session's bool is turned into 1 or 0 for the C caller.
  return THostSession::Instance().MachineKeyExists(path) ? 1 : 0;
} catch (...) {
  return morvik::ExportFault(__func__, int32_t{0});
}

PCB9_EXPORT void PCB9_CALL PlatformAPI_ShortDateText(char* buffer, int32_t size) try {
  // A size of zero or less writes nothing, since casting it to size_t would make it huge;
  // "%Y-%m-%d" gives 10 characters, so an 8-byte buffer gets 7.
  if (size > 0) CopyOut(LocalTimeText("%Y-%m-%d"), buffer, static_cast<size_t>(size));
} catch (...) {
  morvik::ExportFault(__func__);
  if (size > 0) CopyOut({}, buffer, static_cast<size_t>(size));
}

PCB9_EXPORT void PCB9_CALL PlatformAPI_LongTimeText(char* buffer, int32_t size) try {
  if (size > 0) CopyOut(LocalTimeText("%H:%M:%S"), buffer, static_cast<size_t>(size));
} catch (...) {
  morvik::ExportFault(__func__);
  if (size > 0) CopyOut({}, buffer, static_cast<size_t>(size));
}

}  // extern "C"

// Each export has exactly the signature the plug-in binds it with.
#define PCB9_CHECK_SIGNATURE(Type, Name) \
  static_assert(std::is_same_v<decltype(&Name), Type>, #Name " has the wrong signature");
// Each listed service is checked at compile time, so a mismatched export fails the build instead
// of being bound wrongly.
PCB9_CLIENT_SERVICES(PCB9_CHECK_SIGNATURE)
PCB9_PLATFORM_SERVICES(PCB9_CHECK_SIGNATURE)
#undef PCB9_CHECK_SIGNATURE
