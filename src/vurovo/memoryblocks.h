// Memory blocks of the program's memory streams that segments play from: the engine marks in a
// block's first word whether it may still read the block, so the program frees it only when done.
#pragma once

#include <cstdint>
#include <memory>

namespace vurovo {

// Held by every segment that plays from a block; the last holder to go marks the block done.
class MemoryUse {
public:
    explicit MemoryUse(uint8_t* block) : block_(block) {}
    ~MemoryUse();
    MemoryUse(const MemoryUse&) = delete;
    MemoryUse& operator=(const MemoryUse&) = delete;
    const uint8_t* block() const { return block_; }

private:
    uint8_t* block_;
};

// The one use of `block` that segments share: marks the block in use (its first word 0).
std::shared_ptr<MemoryUse> useMemoryBlock(uint8_t* block);

} // namespace vurovo
