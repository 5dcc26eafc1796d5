// Path filters: matching a pattern against the steps of a relative path, the filter list and the
// default entry with its start-up and shut-down.
#include "frame/storage/ppathfiltertable.h"

#include <cstring>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fpathpieces.h"
#include "frame/storage/frelativepath.h"

OX_REGISTER_CLASS(PPathFilterTable, 0)

int32_t PPathFilterTable::sortMode = 1;

namespace {

PPathFilterTable* gDefaultEntry = nullptr;

bool startUp() { return PPathFilterTable::createDefaultEntry(); }
bool shutDown() { return PPathFilterTable::destroyDefaultEntry(); }

FInitializer gInitializer(startUp, "FRelativePath");
FTerminator gPathFilterTableTerminator(shutDown, "FRelativePath");

// Pattern pieces between runs of '/'; a pattern that ends with '/' adds one empty piece, which
// matches only where the steps end.
std::vector<std::string> patternPieces(const char* pattern)
{
    std::vector<std::string> pieces = fSplitAtSlashes(pattern);
    const size_t length = std::strlen(pattern);
    if (length > 0 && pattern[length - 1] == '/')
        pieces.emplace_back();
    return pieces;
}

// Takes an entry off the list; the list destroys it unless it is the default entry or is kept.
void takeOff(CmArray& list, PPathFilterTable* entry, bool keep = false)
{
    if (keep || entry == gDefaultEntry) {
        const CmOwnership mode = list.ownership;
        list.ownership = CmOwnership::kNone;
        list.remove(entry);
        list.ownership = mode;
    } else {
        list.remove(entry);
    }
}

// Takes every listed entry whose pattern equals the text off the list, except `keep`.
void takeOffPattern(CmArray& list, const char* pattern, const PPathFilterTable* keep)
{
    for (int32_t i = list.getCount() - 1; i >= 0; --i) {
        auto* listed = static_cast<PPathFilterTable*>(list.at(i));
        if (listed != keep && CmCString(listed->getPattern()).compare(pattern) == 0)
            takeOff(list, listed);
    }
}

} // namespace

PPathFilterTable::PPathFilterTable(const char* pattern, FPath* target)
    : pattern_(FRef<CmString>::adopt(new CmString(pattern)))
{
    setTarget(target);
}

PPathFilterTable::PPathFilterTable(const PPathFilterTable& other)
    : CmObject(other), active_(other.active_), pattern_(other.pattern_)
{
    setTarget(other.target_.get());
}

PPathFilterTable::~PPathFilterTable() = default;

const char* PPathFilterTable::getPattern() const { return pattern_ ? pattern_->getText() : ""; }

void PPathFilterTable::setTarget(FPath* target)
{
    target_ = FRef<FPath>::retain(target);
}

int32_t PPathFilterTable::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<PPathFilterTable>())
        return -1;
    const auto* entry = static_cast<const PPathFilterTable*>(other);
    switch (sortMode) {
    case 1:
        return active_ ? 1 : -1;
    case 2:
        return CmCString(getPattern()).compare(entry->getPattern());
    case 3: {
        CmCString own;
        CmCString theirs;
        if (target_)
            target_->getFullPath(own);
        if (entry->target_)
            entry->target_->getFullPath(theirs);
        return own.compare(theirs);
    }
    default:
        return 0;
    }
}

bool PPathFilterTable::matches(const FRelativePath& path) const
{
    const char* pattern = getPattern();
    if (pattern[0] == '*')
        return true;
    const bool common = path.hasCommonBase();
    const bool inside = path.startsInsideBase();
    int32_t step = 0;
    if (pattern[0] == '/' && !common) {
        step = 1; // past the no-common-base marker
        ++pattern;
    } else if (pattern[0] == '~' && common && inside) {
        ++pattern;
    } else if (common && inside) {
        // the whole pattern
    } else if (std::strncmp(pattern, "..", 2) == 0 && common && !inside) {
        // the whole pattern
    } else {
        return false;
    }

    const int32_t count = path.countComponents();
    for (const std::string& piece : patternPieces(pattern)) {
        if (piece.empty())
            return step == count;
        if (step >= count)
            return false; // a piece with no step left, "*" included
        const bool parentStep = std::strcmp(path.getComponent(step), FRelativePath::kParentMarker) == 0;
        if (piece == "..") {
            if (!parentStep)
                return false;
        } else if (piece == "*") {
            return !parentStep;
        } else if (parentStep || CmCString(path.getComponent(step)).compare(piece.c_str()) != 0) {
            return false;
        }
        ++step;
    }
    return step == count;
}

CmArray& PPathFilterTable::getFilters()
{
    // Made on first use and destroyed at exit, after the terminators, with the entries still in it.
    static CmArray filters(0, 10);
    filters.ownership = CmOwnership::kOwns;
    return filters;
}

PPathFilterTable* PPathFilterTable::getDefaultEntry() { return gDefaultEntry; }

void PPathFilterTable::addFilter(PPathFilterTable* entry)
{
    if (!entry)
        return;
    CmArray& list = getFilters();
    takeOffPattern(list, entry->getPattern(), entry);
    if (list.findObject(entry) >= 0)
        takeOff(list, entry, true); // listed already: it moves to the end
    list.add(entry);
}

void PPathFilterTable::removeFilter(PPathFilterTable* entry)
{
    if (!entry)
        return;
    const CmCString pattern(entry->getPattern());
    takeOffPattern(getFilters(), pattern.getText(), nullptr);
}

void PPathFilterTable::removeAllFilters()
{
    CmArray& list = getFilters();
    if (gDefaultEntry && list.findObject(gDefaultEntry) >= 0)
        takeOff(list, gDefaultEntry);
    list.removeAll();
}

void PPathFilterTable::setDefaultTarget(FPath* folder)
{
    if (!gDefaultEntry)
        return;
    CmArray& list = getFilters();
    if (!folder) {
        takeOff(list, gDefaultEntry);
        return;
    }
    gDefaultEntry->setTarget(folder);
    if (list.findObject(gDefaultEntry) < 0)
        list.add(gDefaultEntry);
}

bool PPathFilterTable::createDefaultEntry()
{
    getFilters();
    if (!gDefaultEntry)
        gDefaultEntry = new PPathFilterTable(kDefaultPattern, nullptr);
    return true;
}

bool PPathFilterTable::destroyDefaultEntry()
{
    if (!gDefaultEntry)
        return true;
    takeOff(getFilters(), gDefaultEntry);
    delete gDefaultEntry;
    gDefaultEntry = nullptr;
    return true;
}
