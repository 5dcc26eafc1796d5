// Named start-up initialisers (FInitializer), run once in their run-after order when the
// application has loaded its resources, and shut-down terminators (FTerminator).
#pragma once

#include "frame/base/cmobject.h"

// Static objects of the source file that declares them; each enters its kind's pending list when
// constructed, during static initialisation. The lists never own their entries. Main thread.
class FInitializer : public CmObject {
    OX_CLASS(FInitializer, CmObject)
public:
    using Callback = bool (*)();

    // Enters the pending list: right after the entry named `afterName` when it is there, else right
    // before the first entry that names this one as its predecessor, else at the end.
    FInitializer(Callback callback, const char* name, const char* afterName = nullptr);
    FInitializer(const FInitializer& other); // a copy enters no list
    FInitializer& operator=(const FInitializer&) = delete;

    // Runs the pending initialisers in order until one answers false; then forgets the list, so a
    // second call answers true at once.
    static bool runAll();
    // Forgets the pending list without running it (a run that ends before start-up).
    static void discardAll();
    // True until the list is run or forgotten: once per process.
    static bool hasPending();

    const char* getName() const { return name_; }
    const char* getAfterName() const { return afterName_; }
    int32_t compare(const CmObject* other) const override;

private:
    const char* name_;
    const char* afterName_;
    Callback callback_;
};

// A named shut-down callback; terminators run in registration order.
class FTerminator : public CmObject {
    OX_CLASS(FTerminator, CmObject)
public:
    using Callback = bool (*)();

    FTerminator(Callback callback, const char* name);
    FTerminator(const FTerminator& other); // a copy enters no list
    FTerminator& operator=(const FTerminator&) = delete;

    // Runs every pending terminator; the answer is the last one's. Then forgets the list.
    static bool runAll();

    const char* getName() const { return name_; }

private:
    const char* name_;
    Callback callback_;
};
