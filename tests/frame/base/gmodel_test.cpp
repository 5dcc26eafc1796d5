// Models: made by class name, the name in attribute sets and object archives (and damaged names),
// copies, the default hooks, and dependents dropped when a model goes.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/base/gmodel.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

class ModelTestDevice : public GModel {
    OX_CLASS(ModelTestDevice, GModel)
public:
    ModelTestDevice() = default;
};
OX_REGISTER_CLASS(ModelTestDevice, 0)

class ModelTestListener : public CmObject {
public:
    ModelTestListener() = default;
    ModelTestListener(const ModelTestListener&) = delete;
    ~ModelTestListener() override { FDependencies::removeDependent(nullptr, this); }
    void update(CmObject*, int32_t code) override { lastCode = code; }
    int32_t lastCode = 0;
};

TEST(GModelTest, MadeByNameWithTheDefaultHooks)
{
    FRef<CmObject> object = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("GModel"));
    ASSERT_TRUE(object && object->isKindOf("GModel") && object->isKindOf("FShared"));
    auto* model = static_cast<GModel*>(object.get());
    EXPECT_TRUE(model->getName().isEmpty());
    EXPECT_STREQ(model->getTypeName(), "GModel");
    model->setModified();
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(model->createEditor(0), nullptr);
    EXPECT_EQ(model->getIcon(), nullptr);

    FRef<CmObject> device = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("ModelTestDevice"));
    ASSERT_TRUE(device);
    EXPECT_STREQ(static_cast<GModel*>(device.get())->getTypeName(), "ModelTestDevice");
}

TEST(GModelTest, NameInAttributesAndCopies)
{
    FRef<GModel> model = FRef<GModel>::adopt(new GModel("Piano"));
    FRef<FAttributes> set = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(model->store(*set));
    model->setName("Organ"); // the set holds its own copy

    FRef<GModel> other = FRef<GModel>::adopt(new GModel("Old"));
    EXPECT_TRUE(other->restore(*set));
    EXPECT_STREQ(other->getName().getText(), "Piano");
    FRef<FAttributes> empty = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_FALSE(other->restore(*empty));
    EXPECT_STREQ(other->getName().getText(), "Piano");

    FRef<GModel> copy = FRef<GModel>::adopt(static_cast<GModel*>(model->clone()));
    EXPECT_STREQ(copy->getName().getText(), "Organ");
    EXPECT_EQ(copy->getRetainCount(), 1);
}

TEST(GModelTest, NameInObjectArchives)
{
    FRef<GModel> model = FRef<GModel>::adopt(new GModel("Grand Piano"));
    FMemoryStream stream;
    FObjectArchive writer(&stream, true);
    ASSERT_TRUE(writer.writeObject(model.get(), false));
    const std::string bytes(stream.getBuffer(), size_t(stream.getSize()));

    auto read = [](const std::string& data, int32_t* error) {
        FMemoryStream in(data.data(), int64_t(data.size()));
        FObjectArchive reader(&in, false);
        auto* model = static_cast<GModel*>(reader.readObject("GModel", false));
        *error = reader.error;
        return model;
    };
    int32_t error = 0;
    FRef<GModel> back = FRef<GModel>::adopt(read(bytes, &error));
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->getName().getText(), "Grand Piano");

    // A name cut short, or longer than 10,000 bytes, fails the model's read (even where the
    // archive itself has seen no error) and leaves the name as it was.
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    FRef<GModel> none = FRef<GModel>::adopt(read(cut, &error));
    EXPECT_FALSE(none);
    EXPECT_NE(error, 0);

    FMemoryStream direct;
    EXPECT_TRUE(direct.writeInt32(20000));
    EXPECT_TRUE(direct.writeBytes(std::string(20000, 'x').data(), 20000));
    direct.rewind();
    FObjectArchive reader(&direct, false);
    FRef<GModel> target = FRef<GModel>::adopt(new GModel("Kept"));
    EXPECT_FALSE(target->readFrom(reader));
    EXPECT_STREQ(target->getName().getText(), "Kept");
}

TEST(GModelTest, DependentsHearChangesAndAreDroppedWithTheModel)
{
    ModelTestListener listener;
    auto* model = new GModel("Bass");
    model->addDependent(&listener);
    model->changed(7);
    EXPECT_EQ(listener.lastCode, 7);

    const CmObject* address = model;
    model->release();
    // The registry holds no pair of the destroyed model any more.
    EXPECT_FALSE(FDependencies::notify(const_cast<CmObject*>(address), 8));
    EXPECT_EQ(listener.lastCode, 7);
}

} // namespace
