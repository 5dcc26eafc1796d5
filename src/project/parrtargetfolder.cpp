// The folder and option questions before saving into a new folder or exporting tracks.
#include "project/parrtargetfolder.h"

#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "project/parrange.h"
#include "project/psavetofolderoptions.h"

namespace {
UTranslatableString gArrTargetFolderSetProjectFolder("Set Project Folder");
UTranslatableString gFolderNotEmpty("The folder should be empty!");
UTranslatableString gSelectNew("Select New");
UTranslatableString gIKnow("I Know");
UTranslatableString gArrTargetFolderCancel("Cancel");
} // namespace

FRef<FPath> chooseTargetFolder(PArrangement& document, bool nonEmptyAllowed)
{
    FRef<FNPath> start;
    if (FNPath* path = document.getPath()) {
        start = FRef<FNPath>::adopt(new FNPath(*path));
        start->ascend();
    }
    for (;;) {
        auto chosen = FRef<FPath>::adopt(gNativeFileSystem->selectFolder(gArrTargetFolderSetProjectFolder.getText(), start.get()));
        if (!chosen || gNativeFileSystem->isFolderEmpty(chosen.get()))
            return chosen;
        const int32_t answer =
            nonEmptyAllowed
                ? UAlert::show(gFolderNotEmpty.getText(), gSelectNew.getText(), gIKnow.getText(), gArrTargetFolderCancel.getText())
                : UAlert::show(gFolderNotEmpty.getText(), gSelectNew.getText(), gArrTargetFolderCancel.getText());
        if (nonEmptyAllowed && answer == 2)
            return chosen;
        if (answer != 1)
            return {};
    }
}

FRef<PSaveToFolderOptions> askSaveToFolderOptions(PArrangement& document)
{
    auto options = FRef<PSaveToFolderOptions>::adopt(new PSaveToFolderOptions);
    if (FNPath* path = document.getPath()) {
        CmCString name;
        path->getNameWithoutExtension(name);
        options->setName(name.getText());
    }
    options->runDialog(0, UTranslator::get().translate(PSaveToFolderOptions::kTemplate));
    if (options->isCancelled())
        return {};
    return options;
}
