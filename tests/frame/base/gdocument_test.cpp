// Documents: the application's list of open documents, the modified flag, the path with its
// change announcement and reference counts, the default folder, and the document hooks.
#include <gtest/gtest.h>

#include "frame/base/fclassregistry.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/base/gdocument.h"
#include "frame/base/udocumentlist.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"

namespace {

class DocumentTestListener : public CmObject {
public:
    DocumentTestListener() = default;
    DocumentTestListener(const DocumentTestListener&) = delete;
    ~DocumentTestListener() override { FDependencies::removeDependent(nullptr, this); }
    void update(CmObject* sender, int32_t code) override
    {
        ++heard;
        lastCode = code;
        pathSeen = static_cast<GDocument*>(sender)->getPath();
    }
    int32_t heard = 0;
    int32_t lastCode = 0;
    FNPath* pathSeen = nullptr;
};

TEST(GDocumentTest, OpenDocumentsAreListedWhileTheyLive)
{
    UDocumentList* list = UDocumentList::getInstance();
    ASSERT_NE(list, nullptr);
    const int32_t before = list->countDocuments();
    auto* first = new GDocument;
    FRef<CmObject> byName = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("GDocument"));
    ASSERT_TRUE(byName);
    auto* second = static_cast<GDocument*>(byName.get());
    FRef<GDocument> copy = FRef<GDocument>::adopt(static_cast<GDocument*>(second->clone()));

    EXPECT_EQ(list->countDocuments(), before + 3);
    EXPECT_EQ(list->getDocument(before), first);
    EXPECT_EQ(list->getDocument(before + 1), second);
    EXPECT_TRUE(list->contains(copy.get()));
    EXPECT_FALSE(list->add(first)); // listed once only
    EXPECT_EQ(list->getDocument(before + 3), nullptr);

    first->release();
    EXPECT_FALSE(list->contains(first));
    EXPECT_EQ(list->getDocument(before), second);
    EXPECT_EQ(list->countDocuments(), before + 2);
}

TEST(GDocumentTest, ModifiedFlagAndHooks)
{
    FRef<GDocument> document = FRef<GDocument>::adopt(new GDocument);
    EXPECT_TRUE(document->getName().isEmpty());
    EXPECT_EQ(document->getPath(), nullptr);
    EXPECT_FALSE(document->isModified());
    document->setModified();
    EXPECT_TRUE(document->isModified());
    FRef<GDocument> copy = FRef<GDocument>::adopt(static_cast<GDocument*>(document->clone()));
    EXPECT_TRUE(copy->isModified());
    document->clearModified();
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(document->activate());
    EXPECT_TRUE(document->deactivate());
    document->closeDocumentWindow(); // no window shows it: nothing happens
}

TEST(GDocumentTest, PathIsRetainedAndAnnounced)
{
    DocumentTestListener listener;
    FRef<GDocument> document = FRef<GDocument>::adopt(new GDocument);
    document->addDependent(&listener);
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath("/music/song.zq", FNPath::kFile));

    document->setPath(path.get());
    EXPECT_EQ(document->getPath(), path.get());
    EXPECT_EQ(path->getRetainCount(), 2);
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(listener.lastCode, 1);
    EXPECT_EQ(listener.pathSeen, path.get()); // announced once the new path is in place

    // The same path again: kept alive, its count unchanged, still announced.
    document->setPath(path.get());
    EXPECT_EQ(path->getRetainCount(), 2);
    EXPECT_EQ(listener.heard, 2);
    {
        FRef<GDocument> copy = FRef<GDocument>::adopt(static_cast<GDocument*>(document->clone()));
        EXPECT_EQ(copy->getPath(), path.get());
        EXPECT_EQ(path->getRetainCount(), 3);
    }
    document->setPath(nullptr);
    EXPECT_EQ(path->getRetainCount(), 1);
    EXPECT_EQ(listener.heard, 3);

    document->setPath(path.get());
    document.reset(); // the document's reference goes with it
    EXPECT_EQ(path->getRetainCount(), 1);
}

TEST(GDocumentTest, FolderIsThePathOrTheDocumentsFolder)
{
    FRef<GDocument> document = FRef<GDocument>::adopt(new GDocument);
    FNPath folder;
    document->getFolder(folder);
    EXPECT_TRUE(folder.isFolder());
    CmCString expected = getDocumentsFolder();
    expected.remove(expected.getLength() - 1); // without the closing '/'
    EXPECT_STREQ(folder.fullPath().getText(), expected.getText());

    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath("/music/song.zq", FNPath::kFile));
    document->setPath(path.get());
    document->getFolder(folder);
    EXPECT_TRUE(folder.isFile());
    EXPECT_STREQ(folder.fullPath().getText(), "/music/song.zq");
}

TEST(GDocumentTest, FolderWithoutAPathIsTheRememberedProjectFolder)
{
    FNPath("/music/Projects", FNPath::kFolder).storeDefault(GDocument::kProjectPathKey);
    FRef<GDocument> document = FRef<GDocument>::adopt(new GDocument);
    FNPath folder;
    document->getFolder(folder);
    EXPECT_STREQ(folder.fullPath().getText(), "/music/Projects");
}

} // namespace
