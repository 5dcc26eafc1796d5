// Auto-saved objects: where each one is kept, how it is restored at start-up and saved with the store.
#include "frame/base/fautosaver.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fregistry.h"

OX_REGISTER_CLASS(FAutoSaver, 0)

namespace {

constexpr int32_t kUser = FRegistry::kCurrentUser;

// The object's archive form, as both places hold it.
bool writeObject(CmObject& object, std::vector<char>& bytes)
{
    FMemoryStream stream;
    bool written = false;
    {
        FObjectArchive archive(&stream, true);
        written = object.writeTo(archive) && archive.error == 0;
    }
    if (!written)
        return false;
    bytes.assign(stream.getBuffer(), stream.getBuffer() + stream.getSize());
    return true;
}

} // namespace

FAutoSaver::FAutoSaver(CmObject* object, int32_t number, bool inFile, const char* name)
    : number_(number), object_(object), inFile_(inFile)
{
    if (name && *name)
        name_.assign(name);
    else if (object)
        name_.assign(object->getClassName());
}

CmCString FAutoSaver::getStorageName() const
{
    if (number_ == 0)
        return name_;
    CmCString text;
    text.format("%s%d", name_.getText(), number_);
    return text;
}

CmCString FAutoSaver::getFilePath() const
{
    const CmCString name = getStorageName() + ".bin";
    // The name comes from code, but a separator in it would still place the file elsewhere.
    if (getStorageName().isEmpty() || name.find('/') >= 0 || name.getText()[0] == '.')
        return CmCString();
    FNPath path(FPath::kFile);
    if (!path.setSpecialFolder(FNPath::kWorkFolder, nullptr, true))
        return CmCString();
    path.setName(name.getText());
    return path.nativePath();
}

// ---- Restoring ----

bool FAutoSaver::readObjectFrom(FStream& stream)
{
    // What the object holds now is kept aside, so that damaged data cannot leave it half read.
    std::vector<char> before;
    const bool saved = writeObject(*object_, before);

    bool read = false;
    {
        FObjectArchive archive(&stream, false);
        read = object_->readFrom(archive) && archive.error == 0;
    }
    if (!read && saved) {
        FMemoryStream previous(before.data(), static_cast<int64_t>(before.size()));
        FObjectArchive archive(&previous, false);
        // The state this object wrote a moment ago: putting it back is all that can be done.
        (void)object_->readFrom(archive);
    }
    return read;
}

bool FAutoSaver::readObject(const void* data, int64_t size)
{
    FMemoryStream stream(data, size);
    return readObjectFrom(stream);
}

// True when the file was there; a file the object cannot read is deleted.
bool FAutoSaver::readFile()
{
    const CmCString path = getFilePath();
    if (path.isEmpty())
        return false;
    FFileStream stream(FFileStream::kRead);
    if (!stream.open(path.getText()))
        return false;
    const bool read = readObjectFrom(stream);
    stream.close();
    if (!read)
        ::unlink(path.getText());
    return true;
}

bool FAutoSaver::restore(const char* storeKey)
{
    if (!object_)
        return false;
    if (inFile_ && readFile())
        return true;
    const int32_t size = storeKey ? FRegistry::getMaxValueSize(kUser, storeKey) : 0;
    if (size > 0) {
        std::vector<char> data(static_cast<size_t>(size));
        const int32_t read = FRegistry::readBinary(kUser, storeKey, getStorageName().getText(), data.data(), size);
        if (read > 0) {
            // A value that does not read still counts: its file is not tried.
            readObject(data.data(), read);
            return true;
        }
    }
    return !inFile_ && readFile();
}

// ---- Saving ----

bool FAutoSaver::writeFile(const void* data, int64_t size) const
{
    const CmCString path = getFilePath();
    if (path.isEmpty())
        return false;
    FFileStream stream(FFileStream::kWrite | FFileStream::kPrivate);
    if (!stream.createReplacing(path.getText()))
        return false;
    const char* bytes = static_cast<const char*>(data);
    bool written = true;
    for (int64_t done = 0; written && done < size;) {
        const int32_t chunk = size - done > (1 << 30) ? (1 << 30) : static_cast<int32_t>(size - done);
        written = stream.write(bytes + done, chunk) == chunk;
        done += chunk;
    }
    if (!written) {
        stream.close(); // the temporary file goes; the old file stays
        return false;
    }
    return stream.commit();
}

void FAutoSaver::saveAll(const CmLinkedList& savers, const char* storeKey)
{
    struct Pending {
        FAutoSaver* saver = nullptr;
        CmCString name;
        bool made = false;
        std::vector<char> bytes;
        std::vector<char> old; // the value the key held before, put back if nothing new lands
        bool inFile = false;   // the new data are in the file
    };
    std::vector<Pending> pending;
    const int32_t oldSize = FRegistry::getMaxValueSize(kUser, storeKey);

    CmAutoPtr<CmIterator> walk(savers.createIterator());
    while (!walk->isDone()) {
        auto* saver = static_cast<FAutoSaver*>(walk->next());
        Pending item;
        item.saver = saver;
        item.name = saver->getStorageName();
        item.made = saver->object_ && writeObject(*saver->object_, item.bytes);
        if (oldSize > 0) {
            item.old.resize(static_cast<size_t>(oldSize));
            const int32_t read = FRegistry::readBinary(kUser, storeKey, item.name.getText(), item.old.data(), oldSize);
            item.old.resize(static_cast<size_t>(read));
        }
        if (saver->inFile_ && item.made)
            item.inFile = saver->writeFile(item.bytes.data(), static_cast<int64_t>(item.bytes.size()));
        pending.push_back(std::move(item));
    }

    // Values of registrations that are gone, or that moved to files, go with the old key.
    FRegistry::deleteKey(kUser, storeKey);
    for (Pending& item : pending) {
        bool landed = item.inFile;
        if (!item.saver->inFile_ && item.made) {
            const size_t size = item.bytes.size();
            const int32_t written =
                size <= INT32_MAX
                    ? FRegistry::writeBinary(kUser, storeKey, item.name.getText(), item.bytes.data(), int32_t(size))
                    : 0;
            landed = static_cast<uint32_t>(written) >= size ||
                     item.saver->writeFile(item.bytes.data(), static_cast<int64_t>(size));
        }
        if (!landed && !item.old.empty())
            FRegistry::writeBinary(kUser, storeKey, item.name.getText(), item.old.data(),
                                   static_cast<int32_t>(item.old.size()));
    }
}
