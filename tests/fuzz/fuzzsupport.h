// Shared by the fuzz targets: the private home folder, the seed corpus mode and small helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fobjectarchive.h"

class FClass;
class UIDescription;

namespace fuzz {

// Each target defines this: it writes its seeds with our own writers through addSeed.
void makeSeeds();

// Stores one seed file in the folder given by --make-seeds=<folder>.
void addSeed(const std::string& name, const void* data, size_t size);
void addSeed(const std::string& name, const std::string& bytes);
void addSeed(const std::string& name, const FMemoryStream& stream);

// Stores a seed of one leading byte that picks the input's form, then what `write` puts into an
// object archive.
template <class Write>
void addArchivedSeed(const std::string& name, uint8_t form, Write write)
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        write(writer);
    }
    std::string bytes(1, char(form));
    bytes.append(stream.getBuffer(), size_t(stream.getSize()));
    addSeed(name, bytes);
}

// The two seeds of an object that useArchivedInput reads: "archive" (form 0) and "attributes" (form 1).
inline void addArchivedSeeds(CmObject& object)
{
    addArchivedSeed("archive", 0, [&](FObjectArchive& writer) { (void)writer.writeObject(&object, true); });
    addArchivedSeed("attributes", 1, [&](FObjectArchive& writer) {
        auto* attributes = new FAttributes;
        (void)object.store(*attributes);
        (void)writer.writeObject(attributes, true);
        attributes->release();
    });
}

// Reads an input of addArchivedSeed's shape for objects of class T: form 0 (an even leading byte) an
// archived T, form 1 an archived attribute set that a new T restores; gives `use` each T that loads.
template <class T, class Use>
void useArchivedInput(const uint8_t* data, size_t size, Use use)
{
    if (size < 1)
        return;
    FMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
    FObjectArchive reader(&stream, false);
    if (data[0] % 2 == 0) {
        CmObject* object = reader.readObject(T::kClassName, true);
        if (object && object->isKindOf<T>())
            use(*static_cast<T*>(object));
        if (object)
            object->release();
        return;
    }
    CmObject* attributes = reader.readObject("FAttributes", true);
    if (attributes && attributes->isKindOf<FAttributes>()) {
        T* loaded = new T;
        if (loaded->restore(*static_cast<FAttributes*>(attributes)))
            use(*loaded);
        loaded->release();
    }
    if (attributes)
        attributes->release();
}

// The private OXBEAM_HOME of this run, made at start and removed at exit.
const std::string& home();

// Writes bytes to a file below home(); gives its full path.
std::string writeFile(const std::string& relative, const uint8_t* data, size_t size);

// The program's own skin (resources/skin, with its includes) as one skin text, for seeds: every
// template the program shows. Ends the program when the skin cannot be read.
std::string programSkinText();

// Makes the description (taken over) the skin in force, builds the views of each of its templates
// and groups as a window would and lays them out at a few sizes, then drops the skin again.
void buildSkinViews(UIDescription* description);

// Every registered class that can be made by its name, in registry order.
std::vector<const FClass*> creatableClasses();

// Stands in for an object of another class in an archive writer: it is written as that class
// with an empty record, which a reader makes into an object of the class that reads nothing.
class StandIn : public FShared {
public:
    explicit StandIn(const FClass& type) : type_(type) {}
    const FClass& getClass() const override { return type_; }
    const char* getClassName() const override;
    bool writeTo(FArchive&) override { return true; }

private:
    const FClass& type_;
};

// Seeds "classes-<n>": each class that can be made by name, sixteen to a seed, written by an archive
// of that kind with an empty record.
template <class Archive>
void addClassSeeds()
{
    const std::vector<const FClass*> classes = creatableClasses();
    for (size_t first = 0; first < classes.size(); first += 16) {
        FMemoryStream stream;
        {
            Archive writer(&stream, true);
            for (size_t i = first; i < classes.size() && i < first + 16; ++i) {
                StandIn object(*classes[i]);
                (void)writer.writeObject(&object, true);
            }
        }
        addSeed("classes-" + std::to_string(first / 16), stream);
    }
}

} // namespace fuzz
