// Every class that an archive can make by its name from a file: made without the owner it usually
// has, given a record it cannot read whole, and released again.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmobject.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// The file that holds the code or data at the address.
std::string fileOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

// The program's classes (not those of this test) that can be made by name.
std::vector<const FClass*> creatableClasses()
{
    const std::string library = fileOf(&CmObject::classObject());
    std::vector<const FClass*> classes;
    CmAutoPtr<CmIterator> walk(FClassRegistry::get()->createIterator("CmObject"));
    while (!walk->isDone()) {
        const auto* type = static_cast<const FClass*>(walk->next());
        if (fileOf(type) != library)
            continue;
        if (CmObject* probe = type->createObject()) {
            probe->release();
            classes.push_back(type);
        }
    }
    return classes;
}

} // namespace

TEST(MadeByName, EveryCreatableClassGoesSafelyAfterARecordItCannotReadWhole)
{
    // No record, one of zeros and one of ones: each object is left as far as it got.
    const std::vector<std::vector<uint8_t>> records = {{}, std::vector<uint8_t>(64, 0x00), std::vector<uint8_t>(64, 0xFF)};
    const std::vector<const FClass*> classes = creatableClasses();
    ASSERT_NE(std::find(classes.begin(), classes.end(), &CmArray::classObject()), classes.end());
    for (const FClass* type : classes) {
        for (const std::vector<uint8_t>& record : records) {
            CmObject* object = type->createObject();
            ASSERT_NE(object, nullptr) << type->getName();
            FMemoryStream stream(record.data(), static_cast<int64_t>(record.size()));
            {
                FObjectArchive archive(&stream, false);
                (void)object->readFrom(archive);
            }
            object->release();
        }
    }
}

TEST(MadeByName, ClassesThatCannotLiveWithoutTheirOwnerAreNotMadeByName)
{
    for (const char* name : {"GMacroCommandView"}) {
        const FClass* type = FClassRegistry::get()->find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->createObject(), nullptr) << name;
        // Neither archive makes it from a file.
        FMemoryStream objectStream;
        {
            FObjectArchive writer(&objectStream, true);
            ASSERT_TRUE(writer.writeClassReference(type));
        }
        objectStream.rewind();
        FObjectArchive objectReader(&objectStream, false);
        EXPECT_EQ(objectReader.readObject(nullptr, true), nullptr) << name;

        FMemoryStream indexedStream;
        ASSERT_TRUE(indexedStream.writeLong(-1) && indexedStream.writeString(name) && indexedStream.writeInt16(0));
        indexedStream.rewind();
        FIndexedArchive indexedReader(&indexedStream, false);
        EXPECT_EQ(indexedReader.readObject(nullptr, true), nullptr) << name;
    }
}
