// The column list: column geometry over the visible columns, numbering, visibility, and the stored
// forms in binary archives and attribute sets.
#include "frame/base/fref.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/storage/fattributelists.h"

#include <algorithm>

#include "collect/cmbitset.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fattributevalue.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UColumn, 1)
OX_REGISTER_CLASS(UColumnList, 1)

namespace {

constexpr int32_t kAnnounced = 1;
// List bits that are only set while a change is announced; stored data never brings them in.
constexpr int16_t kTransientBits = UColumnList::kSortChanged | UColumnList::kSortToggled |
                                   UColumnList::kVisibilityChanged;

int32_t clampWidth(int32_t value, int32_t low)
{
    return std::clamp(value, low, UColumnList::kMaxWidth);
}

} // namespace

// ---- UColumn --------------------------------------------------------------------------------

UColumn::UColumn(int32_t width, const char* name, int32_t minWidth, bool translate)
    : width(width), minWidth(minWidth == -1 ? width : minWidth), name(name ? name : "")
{
    if (translate && !this->name.isEmpty())
        title = UTranslator::get().translate(this->name.getText());
    else
        title = this->name;
}

void UColumn::translateTitle()
{
    const char* translated = name.isEmpty() ? "" : UTranslator::get().translate(name.getText());
    title = translated && *translated ? translated : name.getText();
}

bool UColumn::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream && stream->writeLong(width) && stream->writeLong(minWidth) && archive.writeString(name) &&
           stream->writeLong(number) && stream->writeLong(flags) && archive.error == 0;
}

bool UColumn::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream)
        return false;
    const int32_t classVersion = archive.getVersion();
    bool read = stream->readLong(&width) && stream->readLong(&minWidth) && archive.readString(name) &&
                stream->readLong(&number);
    if (read && classVersion == 0) {
        // The oldest form kept only the movable switch.
        int16_t movable = 0;
        read = stream->readInt16(&movable);
        flags = movable ? (flags | kMovable) : (flags & ~kMovable);
    } else if (read) {
        read = stream->readLong(&flags);
    }
    translateTitle();
    return read && archive.error == 0;
}

bool UColumn::store(FAttributes& attributes)
{
    return attributes.setInt64("Width", width) && attributes.setInt64("MinWidth", minWidth) &&
           attributes.setInt64("Number", number) && attributes.setInt64("Flags", flags) &&
           attributes.setString("Name", name);
}

bool UColumn::restore(FAttributes& attributes)
{
    if (!attributes.getInt32("Width", &width))
        width = 100;
    if (!attributes.getInt32("MinWidth", &minWidth))
        minWidth = 50;
    attributes.getInt32("Number", &number);
    attributes.getInt32("Flags", &flags);
    attributes.getString("Name", name);
    translateTitle();
    return true;
}

// ---- UColumnList ----------------------------------------------------------------------------

UColumnList::UColumnList(int16_t flags) : flags(flags), columns_(FRef<CmLinkedList>::adopt(new CmLinkedList))
{
    columns_->ownership = CmOwnership::kOwns;
}

UColumnList::UColumnList(const UColumnList& other)
    : FShared(other), flags(other.flags), sortingColumn(other.sortingColumn),
      columns_(FRef<CmLinkedList>::adopt(new CmLinkedList))
{
    columns_->copyFrom(*other.columns_); // mode 1: each column cloned
}

UColumnList::~UColumnList() { columns_.reset(); }

int32_t UColumnList::getCount() const { return columns_->getCount(); }

UColumn* UColumnList::getColumnAt(int32_t listIndex) const
{
    if (listIndex < 0 || listIndex >= getCount())
        return nullptr;
    return static_cast<UColumn*>(columns_->at(listIndex));
}

int32_t UColumnList::countVisible() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < getCount(); ++i)
        count += getColumnAt(i)->isVisible() ? 1 : 0;
    return count;
}

UColumn* UColumnList::makeColumn(int32_t width, const char* name, int32_t minWidth, int32_t columnFlags) const
{
    auto* column = new UColumn(width, name, minWidth, (flags & kTranslated) != 0);
    column->flags = UColumn::kVisible;
    if ((flags & kMovable) && !(columnFlags & kNotMovable))
        column->flags |= UColumn::kMovable;
    if ((flags & kSortable) && !(columnFlags & kNotSortable))
        column->flags |= UColumn::kSortable;
    if ((flags & kHideable) && !(columnFlags & kNotHideable))
        column->flags |= UColumn::kHideable;
    return column;
}

bool UColumnList::addColumn(int32_t width, const char* name, int32_t minWidth, int32_t columnFlags)
{
    if (width < 1)
        return false;
    UColumn* column = makeColumn(width, name, minWidth, columnFlags);
    column->number = getCount();
    return columns_->append(column);
}

bool UColumnList::insertFirstColumn(int32_t width, const char* name, int32_t minWidth, int32_t columnFlags)
{
    if (width < 1)
        return false;
    for (int32_t i = 0; i < getCount(); ++i)
        ++getColumnAt(i)->number;
    UColumn* column = makeColumn(width, name, minWidth, columnFlags);
    column->number = 0;
    return columns_->prepend(column);
}

bool UColumnList::removeColumn(int32_t visibleIndex)
{
    if (visibleIndex < 0 || visibleIndex >= getCount())
        return false;
    UColumn* column = getVisibleColumn(visibleIndex);
    return column && removeColumnObject(column);
}

bool UColumnList::removeColumnObject(UColumn* column)
{
    if (!column || !columns_->containsObject(column))
        return false;
    // Numbers stay dense: those above the removed one move down.
    for (int32_t i = 0; i < getCount(); ++i)
        if (UColumn* other = getColumnAt(i); other->number > column->number)
            --other->number;
    return columns_->removeObject(column);
}

void UColumnList::removeAll() { columns_->removeAll(); }

UColumn* UColumnList::takeColumnAt(int32_t listIndex)
{
    UColumn* column = getColumnAt(listIndex);
    if (!column)
        return nullptr;
    columns_->ownership = CmOwnership::kNone; // taken out, not destroyed
    columns_->removeAt(listIndex);
    columns_->ownership = CmOwnership::kOwns;
    return column;
}

bool UColumnList::insertColumnAt(int32_t listIndex, UColumn* column)
{
    if (!column || listIndex < 0 || listIndex > getCount())
        return false;
    return columns_->insertAt(listIndex, column);
}

bool UColumnList::getColumnBoundsAt(int32_t listIndex, int32_t& left, int32_t& right) const
{
    if (listIndex < 0 || listIndex >= getCount())
        return false;
    left = 0;
    for (int32_t i = 0; i < listIndex; ++i)
        if (UColumn* column = getColumnAt(i); column->isVisible())
            left += column->width;
    right = left + getColumnAt(listIndex)->width;
    return true;
}

bool UColumnList::getColumnBounds(int32_t number, int32_t& left, int32_t& right) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (getColumnAt(i)->number == number)
            return getColumnBoundsAt(i, left, right);
    return false;
}

UColumn* UColumnList::getVisibleColumn(int32_t visibleIndex) const
{
    if (visibleIndex < 0)
        return nullptr;
    for (int32_t i = 0; i < getCount(); ++i)
        if (UColumn* column = getColumnAt(i); column->isVisible() && visibleIndex-- == 0)
            return column;
    return nullptr;
}

UColumn* UColumnList::getColumnByNumber(int32_t number) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (UColumn* column = getColumnAt(i); column->number == number)
            return column;
    return nullptr;
}

UColumn* UColumnList::findColumn(const char* name) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (UColumn* column = getColumnAt(i); column->name.compare(name ? name : "") == 0)
            return column;
    return nullptr;
}

int32_t UColumnList::getVisibleIndexAt(int32_t x) const
{
    int32_t right = 0;
    int32_t visibleIndex = 0;
    for (int32_t i = 0; i < getCount(); ++i) {
        UColumn* column = getColumnAt(i);
        if (!column->isVisible())
            continue;
        right += column->width;
        if (right > x)
            return visibleIndex;
        ++visibleIndex;
    }
    return -1;
}

int32_t UColumnList::getColumnNumberAt(int32_t x) const
{
    UColumn* column = getVisibleColumn(getVisibleIndexAt(x));
    return column ? column->number : -1;
}

int32_t UColumnList::getVisibleIndexOf(int32_t number) const
{
    int32_t visibleIndex = 0;
    for (int32_t i = 0; i < getCount(); ++i) {
        UColumn* column = getColumnAt(i);
        if (!column->isVisible())
            continue;
        if (column->number == number)
            return visibleIndex;
        ++visibleIndex;
    }
    return -1;
}

int32_t UColumnList::getVisibleColumnNumber(int32_t visibleIndex) const
{
    UColumn* column = getVisibleColumn(visibleIndex);
    return column ? column->number : -1;
}

int32_t UColumnList::getTotalWidth() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < getCount(); ++i)
        if (UColumn* column = getColumnAt(i); column->isVisible())
            total += column->width;
    return total;
}

bool UColumnList::setMinWidth(int32_t number, int32_t minWidth)
{
    UColumn* column = getColumnByNumber(number);
    if (!column)
        return false;
    column->minWidth = minWidth;
    if (column->width < minWidth) {
        column->width = minWidth;
        changed(kAnnounced);
    }
    return true;
}

bool UColumnList::setWidth(int32_t number, int32_t width)
{
    UColumn* column = getColumnByNumber(number);
    if (!column || width < column->minWidth)
        return false;
    column->width = width;
    changed(kAnnounced);
    return true;
}

void UColumnList::applyVisible(UColumn& column, bool visible)
{
    column.flags = visible ? (column.flags | UColumn::kVisible) : (column.flags & ~UColumn::kVisible);
    if (!visible && column.number == sortingColumn) {
        sortingColumn = 0;
        flags |= kSortChanged;
    }
}

bool UColumnList::setColumnVisible(int32_t number, bool visible)
{
    UColumn* column = getColumnByNumber(number);
    if (!column)
        return false;
    if (!(column->flags & UColumn::kHideable))
        visible = true;
    if (column->isVisible() == visible)
        return false;
    applyVisible(*column, visible);
    flags |= kVisibilityChanged;
    changed(kAnnounced);
    flags &= ~(kVisibilityChanged | kSortChanged);
    return true;
}

bool UColumnList::getVisibility(CmBitSet& visible) const
{
    if (getCount() == 0)
        return false;
    visible.setSize(getCount());
    visible.clearAll();
    for (int32_t i = 0; i < getCount(); ++i)
        if (UColumn* column = getColumnAt(i); column->isVisible())
            visible.set(column->number);
    return true;
}

bool UColumnList::applyVisibility(const CmBitSet& visible)
{
    bool anyChanged = false;
    for (int32_t i = 0; i < getCount(); ++i) {
        UColumn& column = *getColumnAt(i);
        const bool wanted = (column.flags & UColumn::kHideable) ? visible.test(column.number) : true;
        if (wanted != column.isVisible()) {
            applyVisible(column, wanted);
            anyChanged = true;
        }
    }
    if (anyChanged) {
        flags |= kVisibilityChanged;
        changed(kAnnounced);
        flags &= ~kVisibilityChanged;
    }
    flags &= ~kSortChanged;
    return true;
}

bool UColumnList::acceptStored(UColumn& column, const CmLinkedList& taken) const
{
    if (column.number < 0 || column.number >= kMaxColumns)
        return false;
    for (int32_t i = 0; i < taken.getCount(); ++i)
        if (static_cast<UColumn*>(taken.at(i))->number == column.number)
            return false;
    column.minWidth = clampWidth(column.minWidth, 0);
    column.width = clampWidth(column.width, column.minWidth);
    return true;
}

bool UColumnList::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream && columns_->writeTo(archive) && stream->writeInt16(flags) && stream->writeInt16(sortingColumn) &&
           archive.error == 0;
}

bool UColumnList::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream)
        return false;
    const int32_t classVersion = archive.getVersion();
    int16_t mode = 0;
    int32_t count = 0;
    if (!stream->readInt16(&mode) || !stream->readLong(&count) || count < 0 || count > kMaxColumns)
        return false;
    // The columns are gathered aside, so that damaged data leaves the list as it was.
    FRef<CmLinkedList> read = FRef<CmLinkedList>::adopt(new CmLinkedList);
    read->ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("UColumn", true);
        if (!object)
            return false;
        auto* column = static_cast<UColumn*>(object);
        if (!acceptStored(*column, *read))
            column->release();
        else
            read->append(column);
    }
    int16_t newFlags = flags;
    int16_t newSorting = sortingColumn;
    if (classVersion == 0) {
        int32_t wide = 0;
        if (!stream->readLong(&wide))
            return false;
        newFlags = static_cast<int16_t>(wide & 0xFFFF);
    } else if (!stream->readInt16(&newFlags) || !stream->readInt16(&newSorting)) {
        return false;
    }
    if (archive.error != 0)
        return false;
    columns_->removeAll();
    while (CmObject* column = read->removeFirst())
        columns_->append(column);
    flags = static_cast<int16_t>((newFlags & ~kTransientBits) | kTranslated);
    sortingColumn = newSorting;
    return true;
}

bool UColumnList::store(FAttributes& attributes)
{
    bool stored = true;
    for (int32_t i = 0; stored && i < getCount(); ++i)
        stored = attributes.appendObject("Columns", getColumnAt(i));
    return stored && attributes.setInt64("Flags", flags) && attributes.setInt64("SortingCol", sortingColumn);
}

bool UColumnList::restore(FAttributes& attributes)
{
    // Columns read from a file come with a reference each; columns stored in memory still belong to
    // the list that stored them, so this list takes copies.
    const FAttributeValue* entry = attributes.getTable().find("Columns");
    const CmObject* list = entry ? entry->getObject() : nullptr;
    const bool borrowed = list && list->isKindOf<FObjectList>();
    while (CmObject* object = attributes.getNextObject("Columns")) {
        if (!object->isKindOf<UColumn>()) {
            if (!borrowed)
                object->release(); // another kind of object: passed over
            continue;
        }
        auto* column = static_cast<UColumn*>(borrowed ? object->clone() : object);
        if (getCount() < kMaxColumns && acceptStored(*column, *columns_))
            columns_->append(column);
        else
            column->release();
    }
    int32_t value = 0;
    if (attributes.getInt32("Flags", &value))
        flags = static_cast<int16_t>(value & ~kTransientBits);
    sortingColumn = attributes.getInt32("SortingCol", &value) ? static_cast<int16_t>(value) : 0;
    return true;
}
