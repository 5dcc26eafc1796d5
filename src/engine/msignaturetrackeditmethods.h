// MSignatureTrackEditMethods: the range edits of a project's signature track, which keep the bar
// structure: signatures move by whole bars, and deleting time keeps the signature in force at the
// end of the span.
#pragma once

#include "engine/meventeditmethods.h"

// One shared instance, made on the first edit-methods query of a signature track and kept until
// the end of the run; stateless, main thread. Works only on accessors of its own: a given accessor
// is released and the answer is false.
class MSignatureTrackEditMethods : public MEventEditMethods {
public:
    static MSignatureTrackEditMethods& getInstance();

    // Moves the later signatures by the whole bars the span covers.
    bool insertSilence(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                       bool keepLocal, MAccessor* accessor) override;
    // Removes the signatures inside the span, moves the later ones back by the deleted bars and
    // keeps the signature that was in force at the span's end.
    bool deleteTime(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                    bool keepLocal, MAccessor* accessor) override;
    bool deleteOverlaps() override { return false; }
};
