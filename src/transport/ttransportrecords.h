// The global transport's records: a periodic client's entry (TransportClientRecord), a scheduled
// callback (TransportCallbackRecord), a queued request (TransportCommand), and the intrusive list
// that holds the first two without allocating anything but the record itself.
#pragma once

#include <atomic>
#include <cstdint>

class TransportTimeListener;

// A doubly linked list of records that carry their own links. Holds no ownership: the transport
// deletes the records. Guarded by the lock of the list's owner.
template <class T>
class TIntrusiveList {
public:
    T* first() const { return first_; }
    T* last() const { return last_; }
    bool empty() const { return !first_; }

    void append(T* record) { insertBefore(record, nullptr); }
    // Links the record before another (null: at the end).
    void insertBefore(T* record, T* before)
    {
        record->nextLink = before;
        record->previousLink = before ? before->previousLink : last_;
        (record->previousLink ? record->previousLink->nextLink : first_) = record;
        (before ? before->previousLink : last_) = record;
    }
    void unlink(T* record)
    {
        (record->previousLink ? record->previousLink->nextLink : first_) = record->nextLink;
        (record->nextLink ? record->nextLink->previousLink : last_) = record->previousLink;
        record->previousLink = nullptr;
        record->nextLink = nullptr;
    }

private:
    T* first_ = nullptr;
    T* last_ = nullptr;
};

// Made by TGTransport::addClient and owned by the transport until removeClient (or the transport's
// end). next and period are atomic: resetClient writes them without waiting for a running tick.
struct TransportClientRecord {
    TransportTimeListener* listener = nullptr; // not owned
    int32_t tag = 0;
    int32_t inSeconds = 0; // 0: musical time base
    bool clockDriven = false;
    std::atomic<double> next{0.0};   // when the listener is next due, in the list's time base
    std::atomic<double> period{0.0}; // in the list's time base, above 0
    TransportClientRecord* previousLink = nullptr;
    TransportClientRecord* nextLink = nullptr;
};

// Made by TGTransport::scheduleCallback; owned by the transport's callback list until cancelled or,
// when one-shot, until it fires or the transport stops.
struct TransportCallbackRecord {
    TransportTimeListener* listener = nullptr; // not owned
    int32_t id = 0;
    double time = 0.0; // song position in seconds
    bool oneShot = false;
    TransportCallbackRecord* previousLink = nullptr;
    TransportCallbackRecord* nextLink = nullptr;
};

// One request in the transport's command queue.
struct TransportCommand {
    int32_t code = 0;
    double value = 0.0; // seconds, for a locate
};
