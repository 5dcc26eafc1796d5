// PProjectLayout: a project's window layout in the project file.
#include "project/pprojectlayout.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(PProjectLayout, 0)

bool PProjectLayout::writeTo(FArchive& archive) { return layout_ && layout_->writeBinary(archive); }

bool PProjectLayout::readFrom(FArchive& archive)
{
    auto layout = std::make_unique<UWindowLayout>();
    if (!layout->readBinary(archive))
        return false;
    layout_ = std::move(layout);
    return true;
}

PProjectLayout* PProjectLayout::readStoredList(FArchive& archive)
{
    std::unique_ptr<UWindowLayout> layout = UWindowManager::readStoredLayout(archive);
    return layout ? new PProjectLayout(std::move(layout)) : nullptr;
}
