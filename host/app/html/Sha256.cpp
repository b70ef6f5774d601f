/*
 * Computes SHA-256 incrementally. Update counts bytes and gathers them until a block is full,
 * Block mixes a full block into the eight-word state, and Final pads the message, feeds the
 * padding through Update and reads the state out big-endian. Sha256 wraps one whole pass, while
 * Base64 and Hex render a 32-byte digest as text.
 */
#include "Sha256.h"

#include <bit>

namespace pcb9host::html {

namespace {

// One value is added per round in Block, indexed by the round number.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

}  // namespace

void TSha256::Block(const uint8_t* block) {
  uint32_t w[64];
  // The block's first 16 words are read big-endian, then extended to 64 from earlier words.
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 | uint32_t{block[4 * i + 2]} << 8 |
           uint32_t{block[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::array<uint32_t, 8> v = State_;
  for (int i = 0; i < 64; ++i) {
    const uint32_t s1 = std::rotr(v[4], 6) ^ std::rotr(v[4], 11) ^ std::rotr(v[4], 25);
    const uint32_t choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const uint32_t t1 = v[7] + s1 + choose + kRound[i] + w[i];
    const uint32_t s0 = std::rotr(v[0], 2) ^ std::rotr(v[0], 13) ^ std::rotr(v[0], 22);
    const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // Shifts the working words one place, with the two new values entering at positions 0 and 4.
    v = {t1 + s0 + majority, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
  }
  // The block's result is added into the state word by word, modulo 2^32.
  for (int i = 0; i < 8; ++i) State_[i] += v[i];
}

void TSha256::Update(std::string_view bytes) {
  Length_ += bytes.size();
  for (const char c : bytes) {
    Pending_[PendingSize_++] = static_cast<uint8_t>(c);
    if (PendingSize_ == Pending_.size()) {
      Block(Pending_.data());
      PendingSize_ = 0;
    }
  }
}

std::array<uint8_t, 32> TSha256::Final() {
  // The bit length is taken before padding, since the padding's own Update calls also raise
  // Length_.
  const uint64_t bits = Length_ * 8;
  // A 0x80 byte, then zeros until 56 bytes of the block are used, leave room for the eight length
  // bytes, written most significant first, that complete the block.
  Update(std::string_view("\x80", 1));
  while (PendingSize_ != 56) Update(std::string_view("\0", 1));
  for (int i = 7; i >= 0; --i) {
    const char byte = static_cast<char>(bits >> (8 * i));
    Update(std::string_view(&byte, 1));
  }
  std::array<uint8_t, 32> digest{};
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<uint8_t>(State_[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
  TSha256 sha;
  sha.Update(bytes);
  return sha.Final();
}

std::string Base64(const std::array<uint8_t, 32>& digest) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every three bytes make four characters, and a short last group is padded with '=': 32 bytes
  // form ten full groups and two bytes left over, giving 44 characters that end in one '='.
  for (size_t i = 0; i < digest.size(); i += 3) {
    const size_t left = digest.size() - i;
    const uint32_t n = uint32_t{digest[i]} << 16 | (left > 1 ? uint32_t{digest[i + 1]} << 8 : 0) |
                       (left > 2 ? digest[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += left > 1 ? kDigits[n >> 6 & 63] : '=';
    out += left > 2 ? kDigits[n & 63] : '=';
  }
  return out;
}

std::string Hex(const std::array<uint8_t, 32>& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const uint8_t byte : digest) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

}  // namespace pcb9host::html
