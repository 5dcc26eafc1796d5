// UKeySelector: type-ahead selection for list-like views: the letters typed within a second of each
// other select the next item whose text begins with them.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/ukeycode.h"

// What a view offers its key selector. Implemented by the view itself; main thread.
class UKeySelectorTarget {
public:
    virtual ~UKeySelectorTarget() = default;
    // The selected item, negative when none is.
    virtual int32_t getCurrentIndex() = 0;
    virtual void selectIndex(int32_t index) = 0;
    // Null past the last item and for a negative index.
    virtual const char* getItemText(int32_t index) = 0;
};

// Reference counted; made and released by the view it serves, whose target it borrows. While a
// prefix is being typed it is one of the controller's idle listeners, which ends the prefix a
// second after the last match. Main thread.
class UKeySelector : public FShared {
    OX_CLASS(UKeySelector, FShared)
public:
    static constexpr int32_t kPrefixTimeout = 1000; // milliseconds

    UKeySelector() = default;
    explicit UKeySelector(UKeySelectorTarget* target) : target_(target) {}
    UKeySelector(const UKeySelector& other);
    UKeySelector& operator=(const UKeySelector&) = delete;
    ~UKeySelector() override;

    // True when the key lengthened the prefix (and the match is selected); false for keys the view
    // handles itself. A key with a modifier or without a character ends the prefix.
    bool handleKey(const UKeyCode& key);
    // The idle tick ends a prefix that has had no match for more than a second.
    int32_t handleMessage(FMessage& message) override;

    const CmCString& getPrefix() const { return prefix_; }
    bool isActive() const { return lastMatch_ >= 0; }
    // The milliseconds clock (the controller's tick count unless a test sets its own; null restores it).
    using Clock = int32_t (*)();
    static void setClock(Clock clock);

private:
    void stop();
    bool matches(const char* text, char c) const;

    UKeySelectorTarget* target_ = nullptr;
    CmCString prefix_;
    int32_t lastMatch_ = -1;
};
