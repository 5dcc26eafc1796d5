// Media descriptors: the file and its status, the name that follows it, joining and leaving the
// pool with the first and last use, and the binary and attribute forms.
#include "media/pmediadescriptor.h"

#include <cstdio>
#include <cstring>

#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"
#include "media/ppool.h"

OX_REGISTER_CLASS(PMediaDescriptor, 1)

PMediaDescriptor::PMediaDescriptor() : MListNode(nullptr, true) {}

PMediaDescriptor::PMediaDescriptor(FNPath* file) : MListNode(nullptr, true), file_(FRef<FNPath>::retain(file))
{
    updateName(false);
}

PMediaDescriptor::PMediaDescriptor(const PMediaDescriptor& other)
    : MListNode(other), file_(other.file_), originTime_(other.originTime_), status_(other.status_),
      knownStatus_(other.knownStatus_), override_(other.override_)
{
    updateName(false);
}

bool PMediaDescriptor::isEqual(const CmObject* other) const
{
    auto* descriptor = fCast<PMediaDescriptor>(const_cast<CmObject*>(other));
    if (!descriptor)
        return false;
    auto* self = const_cast<PMediaDescriptor*>(this);
    if (self->getFrameCount() != descriptor->getFrameCount() || getFileCount() != descriptor->getFileCount())
        return false;
    for (int32_t i = 0; i < getFileCount(); ++i) {
        FNPath* mine = getFile(i);
        FNPath* theirs = descriptor->getFile(i);
        if (mine && theirs && !mine->isEqual(theirs))
            return false;
    }
    return true;
}

void PMediaDescriptor::didChange()
{
    // A root still being built or already closing locks out others' edits: its pool hears nothing.
    const MRoot* root = getRoot();
    if (pool_ && !(root && (root->getFlags() & MEvent::kOthersLocked)))
        pool_->update(this, 1);
    MListNode::didChange();
}

// ---- Files and status ----

FNPath* PMediaDescriptor::getFile(int32_t index) const { return index == 0 ? file_.get() : nullptr; }

bool PMediaDescriptor::setFile(FNPath* file, int32_t index)
{
    if (index != 0)
        return false;
    if (file != file_.get())
        file_ = FRef<FNPath>::retain(file);
    if (file_) {
        (void)updateStatus();
        updateName(true);
    } else {
        status_ = kNoFile;
        updateName(false);
    }
    return true;
}

bool PMediaDescriptor::isFileAvailable(int32_t index)
{
    FNPath* file = getFile(index);
    return file && file->isAbsolute() && file_ && gNativeFileSystem->exists(file_.get()) && !file_->isFolder();
}

bool PMediaDescriptor::updateStatus()
{
    if (override_ == 1) {
        status_ = knownStatus_ = kMissing;
        return false;
    }
    if (override_ != 0)
        return false;
    for (int32_t i = 0; i < getFileCount(); ++i)
        if (!isFileAvailable(i)) {
            status_ = kMissing;
            if (knownStatus_ == kUnknown)
                knownStatus_ = kMissing;
            return false;
        }
    const int32_t before = status_;
    status_ = knownStatus_ = kAvailable;
    if (before == kNoFile || before == kMissing) {
        setFlags(kStatusChanged | kContentChanged);
        changed(1);
    }
    return true;
}

int32_t PMediaDescriptor::getStatus()
{
    if (status_ == kUnknown)
        (void)updateStatus();
    return status_;
}

int32_t PMediaDescriptor::getKnownStatus()
{
    if (knownStatus_ == kUnknown)
        (void)updateStatus();
    return knownStatus_;
}

bool PMediaDescriptor::deleteMediaFiles()
{
    if (!file_)
        return false;
    if (!gNativeFileSystem->exists(file_.get()))
        return true;
    return gNativeFileSystem->deleteFile(file_.get());
}

bool PMediaDescriptor::renameFile(const char* name)
{
    // A rename keeps the file in its folder: a name that names another folder is no name.
    if (!file_ || !name || !*name || std::strchr(name, FPath::kSeparator))
        return false;
    if (!gNativeFileSystem->rename(file_.get(), name))
        return false;
    updateName(true);
    return true;
}

void PMediaDescriptor::setPool(PPool* pool)
{
    if (pool_ && pool != pool_)
        status_ = knownStatus_ = kUnknown;
    pool_ = pool;
}

void PMediaDescriptor::setOriginTime(double seconds)
{
    originTime_ = seconds;
    setFlags(kOriginTimeChanged);
    changed(1);
}

void PMediaDescriptor::setHistoryNumber(int32_t number)
{
    if (number == historyNumber_)
        return;
    historyNumber_ = number;
    updateName(true);
}

void PMediaDescriptor::updateName(bool announce)
{
    CmCString name;
    if (file_) {
        (void)file_->getNameWithoutExtension(name);
        if (historyNumber_ > 0) {
            char suffix[24];
            std::snprintf(suffix, sizeof suffix, " (%d)", historyNumber_ + 1);
            name.append(suffix);
        }
    }
    if (announce)
        setName(name.getText());
    else
        GModel::setName(name.getText());
}

// ---- Texts ----

double PMediaDescriptor::getDuration()
{
    const double rate = getSampleRate();
    return rate > 0.0 ? double(getFrameCount()) / rate : 0.0;
}

void PMediaDescriptor::getDurationText(CmCString& text)
{
    const double seconds = getDuration();
    char buffer[64];
    if (seconds < 60.0) {
        std::snprintf(buffer, sizeof buffer, "%.3lf s", seconds);
    } else {
        // The clock form without its milliseconds and without empty leading fields.
        const auto whole = int64_t(seconds);
        const int64_t hours = whole / 3600;
        const int64_t minutes = whole / 60 % 60;
        const int64_t rest = whole % 60;
        if (hours > 0)
            std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld h", (long long)hours, (long long)minutes,
                          (long long)rest);
        else
            std::snprintf(buffer, sizeof buffer, "%lld:%02lld m", (long long)minutes, (long long)rest);
    }
    text = buffer;
}

bool PMediaDescriptor::getInfoText(CmCString& text)
{
    CmCString duration;
    getDurationText(duration);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.3f kHz   %lld Frames   %s", getSampleRate() / 1000.0,
                  (long long)getFrameCount(), duration.getText());
    text = buffer;
    return true;
}

bool PMediaDescriptor::getTypeText(CmCString&) { return false; }

bool PMediaDescriptor::getDescriptionText(CmCString&) { return false; }

// ---- Use by events ----

int32_t PMediaDescriptor::activate(MDataNode* source)
{
    if (getActivationCount() <= 0) {
        if (!getRoot() && source && source->getRoot())
            setRoot(source->getRoot());
        if (!pool_ && !(flags_ & kRecordedFile)) {
            flags_ |= kAutoAdded;
            if (PPool* pool = PPool::of(getRoot())) {
                pool->assignHistoryNumber(this);
                pool->addMediaDescriptor(this);
            }
        }
        if ((flags_ & kRecordedFile) && pool_ && pool_->isInTrash(this))
            pool_->moveOutOfTrash(this);
    }
    return MListNode::activate(source);
}

int32_t PMediaDescriptor::deactivate(MDataNode* source)
{
    const int32_t result = MListNode::deactivate(source);
    if (getActivationCount() > 0 || !pool_)
        return result;
    if (flags_ & kRecordedFile) {
        if (!pool_->isInTrash(this))
            pool_->moveToTrash(this);
    } else if (flags_ & kAutoAdded) {
        (void)pool_->removeMediaDescriptor(this);
    }
    return result;
}

// ---- Storage ----

namespace {
// Media read or written as part of a project count as saved with it; an automatic save does not.
bool marksSaved() { return !MRoot::isAutoSaving(); }
} // namespace

bool PMediaDescriptor::writeTo(FArchive& archive)
{
    if (!MListNode::writeTo(archive) || !archive.writeObject(file_.get(), true) || !archive.writeString(storedText_))
        return false;
    FStream& out = *archive.stream;
    if (!out.writeInt16(int16_t(override_)) || !out.writeInt32(historyNumber_) || !out.writeDouble(originTime_))
        return false;
    if (marksSaved())
        flags_ |= kSaved;
    int32_t count = 0;
    CmArray* items = attributes_.items;
    for (int32_t i = 0; items && i < items->getCount(); ++i)
        count += static_cast<FStringIDAttribute*>(items->at(i))->isTransient() ? 0 : 1;
    if (!out.writeInt32(count))
        return false;
    for (int32_t i = 0; items && i < items->getCount(); ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(items->at(i));
        if (!entry->isTransient() && !entry->writeTo(archive))
            return false;
    }
    return archive.error == 0;
}

bool PMediaDescriptor::readFrom(FArchive& archive)
{
    if (!MListNode::readFrom(archive))
        return false;
    pool_ = nullptr;
    flags_ = 0;
    CmObject* file = archive.refuseEnclosing(archive.readObject("FPath", true));
    file_ = FRef<FNPath>::adopt(fCast<FNPath>(file));
    if (file && !file_) {
        file->release();
        return false;
    }
    FStream& in = *archive.stream;
    int16_t availability = 0;
    if (!archive.readString(storedText_) || !in.readInt16(&availability) || !in.readInt32(&historyNumber_) ||
        !in.readDouble(&originTime_))
        return false;
    override_ = availability;
    knownStatus_ = kAvailable;
    status_ = kUnknown;
    if (marksSaved())
        flags_ |= kSaved;
    if (archive.getClassVersion("PMediaDescriptor") >= 1) {
        int32_t count = 0;
        if (!in.readInt32(&count))
            return false;
        if (count > 0) {
            attributes_.getItems()->removeAll();
            for (int32_t i = 0; i < count && !archive.ranOutOfData(); ++i) {
                auto* entry = new FStringIDAttribute;
                if (entry->readFrom(archive) && attributes_.getItems()->add(entry))
                    continue;
                delete entry;
                if (archive.error != FArchive::kBadData && archive.error != FArchive::kReadFromFailed)
                    return false;
                // An attribute of an unknown kind is left out; the rest is read.
                archive.error = 0;
            }
        }
    }
    updateName(false);
    return archive.error == 0;
}

bool PMediaDescriptor::store(FAttributes& attributes)
{
    if (!MListNode::store(attributes))
        return false;
    if (file_)
        attributes.setObject("Path", file_.get());
    attributes.setInt64("History Number", historyNumber_);
    attributes.setFloat("Origin Time", originTime_);
    if (marksSaved())
        flags_ |= kSaved;
    return true;
}

bool PMediaDescriptor::restore(FAttributes& attributes)
{
    if (!MListNode::restore(attributes))
        return false;
    pool_ = nullptr;
    flags_ = 0;
    knownStatus_ = kAvailable;
    status_ = kUnknown;
    file_ = FRef<FNPath>::adopt(static_cast<FNPath*>(fTakeObject(attributes, "Path", "FNPath")));
    int32_t number = 0;
    if (attributes.getInt32("History Number", &number))
        historyNumber_ = number;
    double origin = 0.0;
    if (attributes.getDouble("Origin Time", &origin))
        originTime_ = origin;
    if (marksSaved())
        flags_ |= kSaved;
    updateName(false);
    return true;
}
