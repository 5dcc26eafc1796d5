// PProjectLayout: the window layout a project carries for its windows, as the object the project
// file's "WindowLayouts" section and the root's "WLay" attribute hold.
#pragma once

#include <memory>

#include "engine/mevent.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/uwindowlayout.h"

class FArchive;

// Counted; owned by the root's attribute list once read. Main thread.
class PProjectLayout : public FShared {
    OX_CLASS(PProjectLayout, FShared)
public:
    // The root attribute that holds it.
    static constexpr uint32_t kAttributeId = mFourCC("WLay");

    PProjectLayout() = default;
    explicit PProjectLayout(std::unique_ptr<UWindowLayout> layout) : layout_(std::move(layout)) {}
    // Layouts are not copied: a copy holds none.
    PProjectLayout(const PProjectLayout& other) : FShared(other) {}

    UWindowLayout* getLayout() const { return layout_.get(); }

    // The layout's binary form; an empty object writes nothing and is refused on reading.
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool readFrom(FArchive& archive) override;

    // The older projects' form inside the document: a list of layouts and the position of the
    // project's one. Null when the list is damaged or the position names none.
    static PProjectLayout* readStoredList(FArchive& archive);

private:
    std::unique_ptr<UWindowLayout> layout_;
};
