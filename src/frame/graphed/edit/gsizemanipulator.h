// The size manipulator (moves an edge of one object or of every selected object and sends "Size")
// and the line manipulator (drags a line and sends "LineManipulation").
#pragma once

#include <cstdint>
#include <vector>

#include "collect/cmarray.h"
#include "frame/graphed/edit/gmanipulator.h"

// Owns its bands; the additional objects are pointed to, never owned.
class GSizeManipulator : public GManipulator {
    OX_CLASS(GSizeManipulator, GManipulator)
public:
    // Edges.
    static constexpr int32_t kLeft = 0x1;
    static constexpr int32_t kTop = 0x2;
    static constexpr int32_t kRight = 0x4;
    static constexpr int32_t kBottom = 0x8;
    static constexpr int32_t kSelection = 0x10;
    static constexpr int32_t kAlternative = 0x20;
    static constexpr int32_t kNoSnapping = 0x40;
    static constexpr int32_t kCancelOutside = 0x80;

    GSizeManipulator() = default;
    GSizeManipulator(GViewer* viewer, const UPoint& press, int32_t edges, const URect& start, const URect& limit,
                     CmObject* object);
    // The copy makes its own bands when it tracks.
    GSizeManipulator(const GSizeManipulator& other);
    ~GSizeManipulator() override;

    bool track() override;
    bool finish() override;
    virtual void getNewSize(URect& out) const { out = current_; }
    virtual void getOldSize(URect& out) const { out = start_rect_; }

    void addAdditionalObject(CmObject* object) { additional_.add(object); }
    int32_t getDeltaX() const;
    int32_t getDeltaY() const;
    bool isSnapping() const;
    void setOffset(const UPoint& offset) { offset_ = offset; }
    // The start-up registration of the "Size Objects" category.
    static bool registerModifiers();

    int32_t getEdges() const { return edges_; }
    const UPoint& getOffset() const { return offset_; }
    const URect& getLimit() const { return limit_; }
    CmObject* getObject() const { return object_; }

private:
    struct Band {
        class GRubberBand* band; // owned
        int32_t offset;
    };
    void dropBands();

    std::vector<Band> bands_;
    int32_t edges_ = 0;
    UPoint offset_;
    UPoint anchor_;
    URect start_rect_;
    URect current_;
    URect limit_;
    CmObject* object_ = nullptr; // not retained
    CmArray additional_;         // not owning
};

class GLineManipulator : public GManipulator {
    OX_CLASS(GLineManipulator, GManipulator)
public:
    GLineManipulator() = default;
    GLineManipulator(GViewer* viewer, const UPoint& press);

    bool track() override;
    bool finish() override;
    const UPoint& getLeftPoint() const;
    const UPoint& getRightPoint() const;
    const UPoint& getEndPoint() const { return end_; }
    void setLimit(const URect& limit) { limit_ = limit; }
    void setOffset(const UPoint& offset) { offset_ = offset; }

protected:
    // The end follows the mouse (with the offset), inside the visible rectangle and the limit when
    // one is set.
    void keepEndInside(const URect& visible);
    // Finishes as every manipulator does; true when that ends the work or the line did not move.
    bool finishBase();

    UPoint end_;
    UPoint offset_;
    URect limit_;
};
