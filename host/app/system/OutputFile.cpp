/*
 * Writes each output through a temporary file with a random name in the same folder, and renames
 * that file over the target only at Commit. The required order is Open, then the stream or Write,
 * then Commit. TBuffer gathers stream text in 64 KiB and passes it to Write. Write fails once
 * CancelOutputs has set the shared flag. The destructor removes any temporary file that was never
 * committed. FileIdentity and FileKey build comparable keys by climbing from a path to its deepest
 * folder that can be looked at.
 */
#include "OutputFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <random>
#include <streambuf>

namespace pcb9host::hostsystem {

namespace {

namespace os = outputsystem;

// Open keeps trying only while the name is taken; tries runs from 0, so a clash on try 100 gives
// up after 101 attempts.
constexpr int kTemporaryNameTries = 100;
constexpr const char* kCancelled = "interrupted";

// Lock-free, so a signal handler may set it.
std::atomic<bool> Cancelled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// ".pcb9-<16 hex digits>.tmp" beside the output: short, so that an output
// whose own name is as long as names get still has one.
std::string TemporaryName(const std::string& path) {
  // Seeded once per process; because it is static, each call draws new bits.
  static std::mt19937_64 random{std::random_device{}()};
  constexpr char kHex[] = "0123456789abcdef";
  std::string name = ".pcb9-";
  // Each step takes the low 4 bits of one 64-bit draw, so the 16 digits use all 64 bits, lowest
  // nibble first: bits ending in 0x2f give "f2…".
  for (uint64_t bits = random(), i = 0; i < 16; ++i, bits >>= 4) name += kHex[bits & 15];
  name += ".tmp";
  return (std::filesystem::path(path).parent_path() / name).string();
}

// Bytes pass through unsigned char so that values above 127 never reach tolower as negative
// numbers.
std::string FoldCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// Climbs from the absolute path until os::Identity can look at a place, and moves each part it
// peels off into Rest. For example, if /a/b exists and /a/b/new/x.txt does not, the result is
// /a/b's device and number with Rest "new/x.txt". It returns nullopt on an empty path, on a failed
// absolute(), or at the root.
std::optional<TFileIdentity> FileIdentity(const std::string& path) {
  std::error_code error;
  std::filesystem::path place = std::filesystem::absolute(path, error);
  if (error || path.empty()) return std::nullopt;
  std::filesystem::path rest;
  for (;;) {
    TFileIdentity id;
    if (os::Identity(place.string(), id.Device, id.Number)) {
      id.Rest = rest.lexically_normal().generic_string();
      // A rest that normalises to "." names the looked-at place itself, so it is stored empty, the
      // same as an existing file.
      if (id.Rest == ".") id.Rest.clear();
      if (os::NamesIgnoreCase()) id.Rest = FoldCase(id.Rest);
      return id;
    }
    // At the root there is no parent left to try.
    if (!place.has_relative_path()) return std::nullopt;
    rest = place.filename() / rest;
    place = place.parent_path();
  }
}

// File is the identity of the whole path. Place is the folder's identity with this name added, so
// it stays the same across a file being created or replaced there. Paths whose last part is empty,
// "." or ".." get only File.
TFileKey FileKey(const std::string& path) {
  TFileKey key;
  key.File = FileIdentity(path);
  const std::filesystem::path place(path);
  const std::string name = place.filename().string();
  if (name.empty() || name == "." || name == "..") return key;
  const std::filesystem::path folder = place.parent_path();
  // A bare name such as "out.txt" has an empty parent, so the current folder is looked at.
  key.Place = FileIdentity(folder.empty() ? std::string(".") : folder.string());
  if (key.Place) {
    // The name joins whatever Rest the folder already had: "x.txt" under the missing folder
    // /a/b/new gives "new/x.txt". The case is folded again because the name was added after
    // FileIdentity folded it.
    key.Place->Rest += (key.Place->Rest.empty() ? "" : "/") + name;
    if (os::NamesIgnoreCase()) key.Place->Rest = FoldCase(key.Place->Rest);
  }
  return key;
}

// The put area of the output's stream, written into the temporary file
// whenever it fills and when the stream is flushed.
class TOutputFile::TBuffer : public std::streambuf {
 public:
  explicit TBuffer(TOutputFile& file) : File_(file) { Reset(); }

 protected:
  // The put area is full; it is drained first, then the pending character goes into the emptied
  // area. Returning eof makes the ostream set badbit.
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  void Reset() { setp(Data_.data(), Data_.data() + Data_.size()); }
  // The area is reset before writing, so a failed Write still leaves it empty; the failure's text
  // stays in the TOutputFile.
  bool Drain() {
    const size_t size = static_cast<size_t>(pptr() - pbase());
    Reset();
    return size == 0 || File_.Write(Data_.data(), size);
  }

  TOutputFile& File_;
  // 1 << 16 = 65536 bytes.
  std::array<char, size_t{1} << 16> Data_{};
};

TOutputFile::TOutputFile(std::string path) : Path_(std::move(path)) {}

TOutputFile::~TOutputFile() { Discard(); }

// Always returns false, so callers can write return Fail(...).
bool TOutputFile::Fail(const std::string& reason) {
  Reason_ = reason;
  Error_ = "cannot write " + Path_ + ": " + reason;
  return false;
}

// Both fields are reset, so a second call, such as the destructor's after a failed Commit, does
// nothing.
void TOutputFile::Discard() {
  std::string ignored;
  if (Handle_ != -1) os::Close(Handle_, ignored);
  Handle_ = -1;
  if (!TempPath_.empty()) os::Remove(TempPath_);
  TempPath_.clear();
}

bool TOutputFile::Open() {
  if (Path_.empty()) return Fail("no file name");
  // The place is checked before anything is created, so a refused place leaves no temporary file
  // behind.
  if (const std::string problem = os::PlaceProblem(Path_); !problem.empty()) return Fail(problem);
  for (int tries = 0; Handle_ == -1; ++tries) {
    bool exists = false;
    std::string reason;
    TempPath_ = TemporaryName(Path_);
    Handle_ = os::CreateNew(TempPath_, exists, reason);
    if (Handle_ == -1 && (!exists || tries == kTemporaryNameTries)) {
      TempPath_.clear();
      return Fail(reason);
    }
  }
  // The buffer keeps a reference to *this and the stream points into the buffer; both exist only
  // once a handle is open.
  Buffer_ = std::make_unique<TBuffer>(*this);
  Stream_ = std::make_unique<std::ostream>(Buffer_.get());
  return true;
}

std::ostream& TOutputFile::Stream() { return *Stream_; }

void CancelOutputs() noexcept { Cancelled.store(true); }

bool OutputsCancelled() noexcept { return Cancelled.load(); }

bool TOutputFile::Write(const void* data, size_t size) {
  if (Handle_ == -1) return Fail("the file is not open");
  // Checked on every drain, so a cancel stops the output at its next 64 KiB chunk or at the flush.
  if (OutputsCancelled()) return Fail(kCancelled);
  std::string reason;
  if (os::WriteAll(Handle_, static_cast<const char*>(data), size, reason)) return true;
  return Fail(reason);
}

bool TOutputFile::Commit() {
  if (Handle_ == -1) return Fail("the file is not open");
  // flush sends the last partial buffer through sync and Drain to Write, which has already set the
  // error text on failure.
  if (Stream_ && !Stream_->flush()) {
    Discard();
    return false;  // Write said why
  }
  // The place is checked again because something may have appeared there since Open; the cancel
  // flag is also read one last time before the rename.
  std::string reason = OutputsCancelled() ? kCancelled : os::PlaceProblem(Path_);
  if (reason.empty()) {
    os::KeepPermissions(Handle_, Path_);
    const bool closed = os::Close(Handle_, reason);
    // Cleared even when Close fails, so Discard only removes the file and never closes the handle
    // twice.
    Handle_ = -1;
    if (closed && os::Replace(TempPath_, Path_, reason)) {
      // The temporary name now names nothing, so the destructor's Discard must not remove
      // anything.
      TempPath_.clear();
      return true;
    }
  }
  Discard();
  return Fail(reason);
}

bool WriteOutputFile(const std::string& path, std::string_view text, std::string& error) {
  TOutputFile file(path);
  // The && chain stops at the first failure, and the destructor then removes the temporary file.
  const bool written = file.Open() && file.Write(text.data(), text.size()) && file.Commit();
  if (!written) error = file.Error();
  return written;
}

}  // namespace pcb9host::hostsystem
