// FReceiver, a numbered stand-in for an object that receives messages.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Made with a target, it draws a process-wide id (from 1001 upward, cycling below 0x7FFFFFFF);
// made with an explicit id it is a search key without target and draws nothing. Owned by whoever
// made it; the target is not owned. Ids may be drawn on any thread.
class FReceiver : public CmObject {
    OX_CLASS(FReceiver, CmObject)
public:
    explicit FReceiver(CmObject* target);
    explicit FReceiver(int32_t id) : id_(id) {}
    // A copy of a receiver with a drawn id draws its own; a copied search key keeps its id.
    FReceiver(const FReceiver& other);
    FReceiver& operator=(const FReceiver&) = delete;
    // Gives a drawn id back.
    ~FReceiver() override;

    int32_t getId() const { return id_; }
    CmObject* getTarget() const { return target_; }

    // By id: 0 for equal ids, 1 when the other's id is smaller, else -1 (also for a non-receiver).
    int32_t compare(const CmObject* other) const override;

private:
    int32_t id_;
    CmObject* target_ = nullptr;
    bool drawn_ = false;
};
