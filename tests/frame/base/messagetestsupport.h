// Receivers and probes shared by the message, messenger and controller tests (header only, so
// every test folder can use them).
#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fmessage.h"

// Counts its destructions, to tell when a message that owns one has gone.
class MessageProbe : public CmObject {
public:
    MessageProbe() = default;
    MessageProbe(const MessageProbe&) = default;
    CmObject* clone() const override { return new MessageProbe(*this); }
    ~MessageProbe() override { ++destroyed; }
    static inline int destroyed = 0;
};

// Records the id and the "Seq" attribute of each message it handles, and the thread it ran on;
// an optional hook runs inside the handler.
class RecordingReceiver : public CmObject {
public:
    RecordingReceiver() = default;

    int32_t handleMessage(FMessage& message) override
    {
        ids.push_back(message.getId());
        sequence.push_back(message.getInt("Seq"));
        messages.push_back(&message);
        threads.push_back(std::this_thread::get_id());
        if (hook)
            hook(message);
        return answer;
    }

    std::vector<int32_t> ids;
    std::vector<int32_t> sequence;
    std::vector<const FMessage*> messages; // only for identity checks during the handler's life
    std::vector<std::thread::id> threads;
    std::function<void(FMessage&)> hook;
    int32_t answer = 1;
};

// A message with an id and a "Seq" attribute, holding one reference for the caller.
inline FMessage* makeMessage(int32_t id, int32_t seq = 0)
{
    auto* message = new FMessage(id);
    message->setInt("Seq", seq);
    return message;
}
