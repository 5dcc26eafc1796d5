// MMarkerTrackEditMethods: how markers react to the generic edits of editors and range functions:
// new markers numbered by the project's marker device, and time inserted or deleted around them.
#pragma once

#include "engine/meventeditmethods.h"

// One shared instance, made on first use and kept until the end of the run; stateless, main
// thread. The locators are never moved or resized by these edits.
class MMarkerTrackEditMethods : public MEventEditMethods {
public:
    static MMarkerTrackEditMethods& getInstance();

    // Marker events only.
    bool acceptsObject(CmObject* object) override;
    // Places a marker; one without a number receives the device's next free one.
    MEvent* moveTo(MContext* context, CmObject* object, double seconds) override;
    // A new range marker (kind non-zero) or position marker, numbered, not inserted.
    MEvent* createEvent(MContext* context, int32_t range) override;
    // Moves the later markers and lengthens the ranges that span the position.
    bool insertSilence(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                       bool keepMusical, MAccessor* accessor) override;
    // Removes the markers inside the span, moves the later ones earlier and shortens the ranges
    // that cross it.
    bool deleteTime(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                    bool keepMusical, MAccessor* accessor) override;
    bool deleteOverlaps() override { return false; }
};
