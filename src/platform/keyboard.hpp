#pragma once
// The keyboard: a buffer of character codes filled by the host. An extended
// key reads as 0 followed by its scan code.
#include <cstdint>
#include <vector>

#include "platform/host.hpp"

namespace platform {

constexpr std::uint8_t kKeyBackspace = 8;
constexpr std::uint8_t kKeyTab = 9;
constexpr std::uint8_t kKeyEnter = 13;
constexpr std::uint8_t kKeyEscape = 27;

// Scan codes of the extended keys.
constexpr std::uint8_t kScanHome = 71;
constexpr std::uint8_t kScanUp = 72;
constexpr std::uint8_t kScanPageUp = 73;
constexpr std::uint8_t kScanLeft = 75;
constexpr std::uint8_t kScanRight = 77;
constexpr std::uint8_t kScanEnd = 79;
constexpr std::uint8_t kScanDown = 80;
constexpr std::uint8_t kScanPageDown = 81;
constexpr std::uint8_t kScanInsert = 82;
constexpr std::uint8_t kScanDelete = 83;
constexpr std::uint8_t kScanF1 = 59;  // F1 to F10 are 59 to 68

// Is a key waiting? Never blocks.
bool KeyPressed();
// Keys typed ahead that the program has not read yet; asks no host (a
// window skips showing waits that such keys end at once).
bool KeysTypedAhead();
// The next code from the buffer, waiting for a key when it is empty.
std::uint8_t ReadKey();

// Puts keys into the buffer as the keyboard would.
void TypeKeys(const std::vector<KeyPress>& keys);

// Waits for the next code without counting as a key read of the program
// (line input reads its keys this way).
std::uint8_t NextKeyCode();

}  // namespace platform
