#pragma once
// SHA-256, fed in pieces: the viewer page's script and style are allowed
// by their digests, and the page keys its saved marks by the board file's.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pcb9host::html {

class TSha256 {
 public:
  void Update(std::string_view bytes);
  // The digest of everything fed; the object is spent after it.
  std::array<uint8_t, 32> Final();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> State_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<uint8_t, 64> Pending_{};
  size_t PendingSize_ = 0;
  uint64_t Length_ = 0;  // bytes fed
};

std::array<uint8_t, 32> Sha256(std::string_view bytes);
std::string Base64(const std::array<uint8_t, 32>& digest);
std::string Hex(const std::array<uint8_t, 32>& digest);

}  // namespace pcb9host::html
