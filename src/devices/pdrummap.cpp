// PDrumMap: the instruments by note and by display position, solo, the display order and the
// output devices the instruments are sent to.
#include "devices/pdrummap.h"

#include <algorithm>
#include <string>

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PDrumMap, 1)

PDrumMap::PDrumMap() = default;

PDrumMap::PDrumMap(const char* name, bool fill) : name_(name ? name : "")
{
    outputDevices_.push_back(defaultAddress());
    if (!fill)
        return;
    for (int32_t note = 0; note < kNoteCount; ++note) {
        auto entry = std::make_unique<PDrumMapEntry>(note);
        (void)entry->setName(("Sound " + std::to_string(note + 1)).c_str());
        (void)entry->setLength(kMapLength);
        (void)entry->setDisplayNote(int8_t(note));
        entries_.push_back(std::move(entry));
        order_.push_back(note);
    }
}

PDrumMap::PDrumMap(const PDrumMap& other)
    : FShared(other), name_(other.name_), outputDevices_(other.outputDevices_), order_(other.order_)
{
    copyEntriesFrom(&other);
}

PDrumMap::~PDrumMap() { detachUsers(); }

const PPortAddress& PDrumMap::defaultAddress()
{
    static const PPortAddress address("Default Device", "Default Port");
    return address;
}

void PDrumMap::setName(const char* name)
{
    if (name)
        name_.assign(name);
}

PDrumMapEntry* PDrumMap::getEntry(int32_t note, int32_t mode) const
{
    if (note < 0 || note >= kNoteCount)
        return nullptr;
    if (mode == kByPosition) {
        note = getOrderAt(note);
        if (note < 0)
            return nullptr;
    }
    return note < countEntries() ? entries_[size_t(note)].get() : nullptr;
}

MGridQuantize* PDrumMap::getEntryQuantize(int32_t note, int32_t mode) const
{
    PDrumMapEntry* entry = getEntry(note, mode);
    return entry ? entry->getQuantize() : nullptr;
}

int32_t PDrumMap::findByInputNote(int32_t inputNote) const
{
    for (int32_t i = 0; i < countEntries(); ++i)
        if (entries_[size_t(i)]->getInputNote() == inputNote)
            return i;
    return kNoEntry;
}

namespace {
// The setters of an entry's settings, applied through the map.
template <class Set>
bool changeEntry(PDrumMap& map, PDrumMapEntry* entry, Set set)
{
    if (!entry || !set(*entry))
        return false;
    map.changed(1);
    return true;
}

bool inNoteRange(int32_t value) { return value >= 0 && value < PDrumMap::kNoteCount; }
} // namespace

bool PDrumMap::setEntryName(int32_t note, const char* name, int32_t mode)
{
    return changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setName(name); });
}

bool PDrumMap::setEntryMuted(int32_t note, bool muted, int32_t mode)
{
    return changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setMuted(muted); });
}

bool PDrumMap::setEntryLength(int32_t note, double length, int32_t mode)
{
    return changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setLength(length); });
}

bool PDrumMap::setEntryOutputNote(int32_t note, int32_t value, int32_t mode)
{
    return inNoteRange(value) &&
           changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setOutputNote(uint8_t(value)); });
}

bool PDrumMap::setEntryChannel(int32_t note, int32_t channel, int32_t mode)
{
    return channel >= -1 && channel < 16 &&
           changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setChannel(int16_t(channel)); });
}

bool PDrumMap::setEntryDisplayNote(int32_t note, int32_t value, int32_t mode)
{
    return changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setDisplayNote(int8_t(value)); });
}

bool PDrumMap::setEntryVoice(int32_t note, int32_t voice, int32_t mode)
{
    return changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setVoice(int8_t(voice)); });
}

bool PDrumMap::setEntryHeadSymbol(int32_t note, int32_t symbol, int32_t mode)
{
    return changeEntry(*this, getEntry(note, mode), [&](PDrumMapEntry& e) { return e.setHeadSymbol(int8_t(symbol)); });
}

bool PDrumMap::setEntryInputNote(int32_t note, int32_t value, int32_t mode)
{
    PDrumMapEntry* entry = getEntry(note, mode);
    if (!entry || !inNoteRange(value))
        return false;
    // The instrument that had the note takes this one's, so every input note stays unique.
    const uint8_t previous = entry->getInputNote();
    for (const auto& other : entries_)
        if (other->getInputNote() == value)
            (void)other->setInputNote(previous);
    return changeEntry(*this, entry, [&](PDrumMapEntry& e) { return e.setInputNote(uint8_t(value)); });
}

void PDrumMap::solo(int32_t note, int32_t, int32_t mode)
{
    const int32_t target = mode == kByPosition ? getOrderAt(note) : note;
    for (const auto& entry : entries_)
        entry->saveMuteForSolo();
    for (int32_t i = 0; i < kNoteCount && i < countEntries(); ++i)
        (void)entries_[size_t(i)]->setMuted(i != target);
    announce();
}

void PDrumMap::unsolo()
{
    for (const auto& entry : entries_)
        entry->restoreMuteAfterSolo();
    announce();
}

int32_t PDrumMap::getOrderAt(int32_t position) const
{
    if (position < 0 || position >= kNoteCount)
        return 0;
    // A map read from a file may keep a shorter order.
    return position < countOrder() ? order_[size_t(position)] : -1;
}

int32_t PDrumMap::getOrderPosition(int32_t note) const
{
    if (!inNoteRange(note))
        return 0;
    const auto found = std::find(order_.begin(), order_.end(), note);
    return found == order_.end() ? -1 : int32_t(found - order_.begin());
}

void PDrumMap::moveOrder(int32_t from, int32_t to)
{
    if (from == to || !inNoteRange(from) || !inNoteRange(to) || from >= countOrder())
        return;
    to = std::min(to, countOrder() - 1);
    const int32_t note = order_[size_t(from)];
    order_.erase(order_.begin() + from);
    order_.insert(order_.begin() + to, note);
    announce();
}

void PDrumMap::setOrderAt(int32_t position, int32_t note)
{
    if (inNoteRange(position) && position < countOrder() && inNoteRange(note))
        order_[size_t(position)] = note;
}

const PPortAddress& PDrumMap::getOutputAddress(int32_t index) const
{
    return index >= 1 && index < countOutputs() ? outputDevices_[size_t(index)] : defaultAddress();
}

bool PDrumMap::hasOutput(const PPortAddress& address) const
{
    return std::any_of(outputDevices_.begin(), outputDevices_.end(),
                       [&](const PPortAddress& known) { return known.isSamePort(address); });
}

bool PDrumMap::addOutput(const PPortAddress& address)
{
    for (PDrumMapUser* user : users_)
        if (!user->addMapOutput(address))
            return false;
    outputDevices_.push_back(address);
    return true;
}

bool PDrumMap::isPortIndexUsed(int32_t index) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry->getPortIndex() == index; });
}

void PDrumMap::removeOutputAt(int32_t index)
{
    outputDevices_.erase(outputDevices_.begin() + index);
    for (const auto& entry : entries_)
        if (entry->getPortIndex() > index)
            (void)entry->setPortIndex(entry->getPortIndex() - 1);
}

bool PDrumMap::setEntryPortIndex(int32_t note, int32_t index, int32_t mode)
{
    PDrumMapEntry* entry = getEntry(note, mode);
    if (!entry || index < 0 || index >= std::max(countOutputs(), 1))
        return false;
    const int32_t old = entry->getPortIndex();
    const bool changedIndex = entry->setPortIndex(index);
    if (old != 0 && old < countOutputs() && !isPortIndexUsed(old))
        outputDevices_.erase(outputDevices_.begin() + old);
    return changedIndex;
}

bool PDrumMap::setEntryOutput(int32_t note, PPort* port, int32_t mode)
{
    PDrumMapEntry* entry = getEntry(note, mode);
    if (!entry)
        return false;
    const int32_t old = entry->getPortIndex();
    const PPortAddress oldAddress = getOutputAddress(old);
    if (port) {
        auto* device = fCast<PDevice>(port->getOwner());
        const PPortAddress address(device ? device->getName().getText() : "", port->getPortName().getText());
        if (hasOutput(address) || addOutput(address)) {
            for (int32_t i = 0; i < countOutputs(); ++i)
                if (outputDevices_[size_t(i)].isSamePort(address)) {
                    (void)setEntryPortIndex(note, i, mode);
                    break;
                }
        }
    } else {
        (void)setEntryPortIndex(note, 0, mode);
    }
    if (old != 0 && !hasOutput(oldAddress)) {
        for (PDrumMapUser* user : users_)
            user->removeMapOutput(old - 1, oldAddress);
        for (const auto& other : entries_) {
            if (other->getPortIndex() > old)
                (void)other->setPortIndex(other->getPortIndex() - 1);
            if (other->getRememberedOutput().isSamePort(oldAddress))
                other->setRememberedOutput(PPortAddress("", ""));
        }
    }
    announce();
    return true;
}

void PDrumMap::setOutputAvailable(bool gone, const PPortAddress& address, int32_t index)
{
    for (const auto& entry : entries_) {
        if (gone && entry->getPortIndex() == index) {
            (void)entry->setPortIndex(0);
            entry->setRememberedOutput(address);
        } else if (!gone && entry->getPortIndex() == 0 && entry->getRememberedOutput().isSamePort(address)) {
            (void)entry->setPortIndex(index);
            entry->setRememberedOutput(PPortAddress("", ""));
        }
    }
    announce();
}

void PDrumMap::compactOutputs()
{
    for (int32_t index = countOutputs() - 1; index >= 1; --index)
        if (!isPortIndexUsed(index))
            removeOutputAt(index);
}

bool PDrumMap::addUser(PDrumMapUser* user)
{
    if (!user)
        return false;
    users_.push_back(user);
    return true;
}

bool PDrumMap::removeUser(PDrumMapUser* user)
{
    const auto found = std::find(users_.begin(), users_.end(), user);
    if (!user || found == users_.end())
        return false;
    users_.erase(found);
    return true;
}

int32_t PDrumMap::countUsers(bool tracksOnly) const
{
    if (!tracksOnly)
        return int32_t(users_.size());
    return int32_t(std::count_if(users_.begin(), users_.end(), [](PDrumMapUser* user) { return user->isTrackUser(); }));
}

void PDrumMap::detachUsers()
{
    // A user may remove itself while it hears of it.
    const std::vector<PDrumMapUser*> users = users_;
    users_.clear();
    for (PDrumMapUser* user : users)
        user->drumMapDeleted(this);
}

void PDrumMap::copyEntriesFrom(const PDrumMap* other)
{
    if (!other || other == this)
        return;
    Entries copies;
    for (const auto& entry : other->entries_)
        copies.push_back(std::make_unique<PDrumMapEntry>(*entry));
    entries_ = std::move(copies);
}

void PDrumMap::copyOrderFrom(const PDrumMap* other)
{
    if (other && other != this)
        order_ = other->order_;
}
