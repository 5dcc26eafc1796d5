// The messenger's wire formats: announcement datagrams and framework messages over TCP, each
// signed with an HMAC-SHA256 over a key that the instances of one user share.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/cmcstring.h"

class FMessage;

namespace nwire {

constexpr size_t kMacSize = 32;
// The largest datagram and message accepted, and the most attributes one message may carry.
constexpr int32_t kMaxDatagram = 1024;
constexpr int32_t kMaxMessageBytes = 65536;
constexpr int32_t kMaxAttributes = 256;

// The bytes followed by their signature (empty without a key).
std::string signBytes(const std::string& bytes, const std::string& key);
// The text, its NUL and the signature over both.
std::string sealDatagram(const std::string& text, const std::string& key);
// The text of a datagram of `length` received bytes (up to its first NUL) when its signature
// holds; false for an unsigned, forged or cut datagram.
bool openDatagram(const char* data, int32_t length, const std::string& key, std::string& text);

// The receiver name, id and sendable attributes of the message, then the signature. Integers,
// floats and strings travel; other values are left out. Transient attributes stay local.
std::string sealMessage(const char* receiverName, FMessage& message, const std::string& key);
// A new message (owned by the caller) and its receiver name from a whole signed record; null when
// the signature does not hold. Reading stops at the first record it cannot read; what was read
// before is kept.
FMessage* openMessage(const char* data, int32_t length, const std::string& key, CmCString& receiverName);

// The text of an attribute that holds a string (as text or CmString object); empty otherwise.
CmCString textOf(const FMessage& message, const char* name);

} // namespace nwire
