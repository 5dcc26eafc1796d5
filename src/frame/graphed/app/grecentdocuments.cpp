// GRecentDocumentPaths: the list of recent documents and the menu commands of its items.
#include "frame/graphed/app/grecentdocuments.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/base/gdocument.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(GRecentDocumentPaths, 0)

GRecentDocumentPaths::GRecentDocumentPaths() { paths_.ownership = CmOwnership::kOwns; }

GRecentDocumentPaths::GRecentDocumentPaths(const GRecentDocumentPaths& other)
    : CmObject(other), limit_(other.limit_), owner_(other.owner_)
{
    paths_.ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < other.paths_.getCount(); ++i)
        if (CmObject* element = other.paths_.at(i))
            paths_.append(element->clone());
}

GRecentDocumentPaths& GRecentDocumentPaths::get()
{
    static GRecentDocumentPaths* list = new GRecentDocumentPaths; // lives to the end of the process
    return *list;
}

FNPath* GRecentDocumentPaths::at(int32_t index) const
{
    CmObject* element = index >= 0 && index < paths_.getCount() ? paths_.at(index) : nullptr;
    return fCast<FNPath>(element);
}

bool GRecentDocumentPaths::add(const FNPath* path)
{
    if (!path)
        return false;
    bool changed = false;
    while (paths_.getCount() > 0 && paths_.getCount() >= limit_ - 1) {
        paths_.removeAt(paths_.getCount() - 1);
        changed = true;
    }
    for (int32_t i = 0; i < paths_.getCount(); ++i) {
        CmObject* element = paths_.at(i);
        if (!element || !element->isEqual(path))
            continue;
        if (i == 0)
            return changed;
        CmObject* moved = element->clone();
        paths_.removeAt(i);
        paths_.prepend(moved);
        return true;
    }
    paths_.prepend(new FNPath(*path));
    return true;
}

void GRecentDocumentPaths::setLimit(int32_t limit)
{
    limit_ = limit;
    while (paths_.getCount() > 0 && paths_.getCount() >= limit_)
        paths_.removeAt(paths_.getCount() - 1);
}

bool GRecentDocumentPaths::readFrom(FArchive& archive)
{
    const bool read = paths_.readFrom(archive);
    // The list owns its paths whatever the stored record says, also after a record cut short.
    paths_.ownership = CmOwnership::kOwns;
    if (!read)
        return false;
    for (int32_t i = paths_.getCount() - 1; i >= 0; --i) {
        CmObject* element = paths_.at(i);
        if (!element || !element->isKindOf<FNPath>() ||
            !fnativefiles::exists(static_cast<FNPath*>(element)->nativePath().getText()))
            paths_.removeAt(i);
    }
    // A stored list from a build with a larger limit is cut to this one.
    setLimit(limit_);
    return true;
}

bool GRecentDocumentPaths::writeTo(FArchive& archive) { return paths_.writeTo(archive); }

int32_t GRecentDocumentPaths::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kMenuItem)) {
        if (FNPath* path = owner_ ? at(message.getInt("Tag")) : nullptr) {
            FNPath copy(*path);
            if (GDocument* document = owner_->openDocument(&copy, false))
                (void)document;
        }
        return 1;
    }
    if (message.isId(FMessageId::kQueryEnabled))
        return 1;
    return 0;
}
