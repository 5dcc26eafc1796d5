// The file finder's name and type filters and the name filter's settings view.
#include "frame/gui/controls/cmfilenamefilter.h"

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uscheme.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(CmFileNameFilter, 0)
OX_REGISTER_CLASS(CmFileTypeFilter, 0)

namespace {
UTranslatableString gFindFileText("Find File");
UTranslatableString gNameText("Name");
UTranslatableString gCaseText("Case Sensitive");
UTranslatableString gSearchFolderText("Search Folder");
UTranslatableString gSetSearchFolderText("Set Search Folder");
UTranslatableString gAllText("All");

int32_t metric(int32_t index) { return UScheme::getDialogScheme()->getMetric(index); }

CmCString folderText(FNPath* folder)
{
    CmCString text;
    if (!folder)
        return CmCString(gAllText.getText());
    if (!folder->getFullPath(text))
        text.assign(folder->getName());
    return text;
}
} // namespace

// ---- CmFileNameFilter ---------------------------------------------------------------------------

CmFileNameFilter::CmFileNameFilter(const char* name)
    : nameValue_(FRef<UStringValue>::adopt(new UStringValue(name))), caseValue_(FRef<UValue>::adopt(new UValue)),
      pattern_("", true)
{
    caseValue_->setValue(0);
}

CmFileNameFilter::CmFileNameFilter(const CmFileNameFilter& other)
    : CmObjectFilter(other), nameValue_(other.nameValue_), caseValue_(other.caseValue_), pattern_(other.pattern_),
      searchFolder_(other.searchFolder_)
{
}

CmFileNameFilter::~CmFileNameFilter() = default;

bool CmFileNameFilter::matches(CmObject* candidate)
{
    if (!candidate || !candidate->isKindOf<FNPath>())
        return false;
    auto* path = static_cast<FNPath*>(candidate);
    if (path->getKind() == FPath::kShortcut)
        return false;
    return pattern_.matches(path->getName().getText());
}

const char* CmFileNameFilter::getName() { return gFindFileText.getText(); }

void CmFileNameFilter::setSearchFolder(FNPath* folder)
{
    if (folder == searchFolder_.get())
        return;
    searchFolder_ = FRef<FNPath>::retain(folder);
}

bool CmFileNameFilter::isCaseSensitive() const { return caseValue_->getValue() != 0; }
void CmFileNameFilter::setCaseSensitive(bool sensitive) { caseValue_->setValue(sensitive ? 1 : 0); }
const char* CmFileNameFilter::getNameText() const { return nameValue_->getString().getText(); }
void CmFileNameFilter::setNameText(const char* text) { nameValue_->assign(text); }

void CmFileNameFilter::showFolder()
{
    if (folderLabel_)
        folderLabel_->setName(folderText(searchFolder_.get()).getText());
}

UView* CmFileNameFilter::createEditor()
{
    const int32_t m0 = metric(0);
    const int32_t m3 = metric(3);
    auto* view = new UView(URect(0, 0, 400, 50), nullptr);
    const URect r(m0, m0, 400 - m0, 50 - m0);
    URect f(r.left, r.top, r.right, r.top + m3);

    auto* name = new UTextEdit(f, 0x31, nameValue_.get(), gNameText.getText(), r.getWidth() - 50);
    name->setAlignment(UTextDisplay::kLeft);
    name->setAttachment(0x500);
    view->addView(name);
    f.offset(0, f.getHeight() + m0);

    // The case setting is a control bound to the case value, which shows "On" or "Off" and
    // toggles with a click or the arrow keys.
    auto* caseBox = new UValueBox(f, 0, caseValue_.get(), gCaseText.getText(), r.getWidth() - 80);
    caseBox->setAttachment(0x500);
    view->addView(caseBox);
    f.offset(0, f.getHeight() + m0);

    folderButton_ = new UTextButton(URect(f.left, f.top, f.left + 10, f.bottom), 0, nullptr, gSearchFolderText.getText());
    folderButton_->setTarget(this, kSearchFolderTag);
    folderButton_->setAttachment(0x100);
    folderButton_->autoSize(0, 0);
    view->addView(folderButton_);

    auto stored = FRef<FNPath>::adopt(new FNPath(FPath::kFolder));
    if (stored->loadDefault(kBasePathKey) && !stored->getName().isEmpty() && gNativeFileSystem &&
        gNativeFileSystem->folderExists(stored.get()))
        setSearchFolder(stored.get());
    folderLabel_ = new ULabel(URect(folderButton_->getSize().right + m0, f.top, f.right, f.bottom),
                              folderText(searchFolder_.get()).getText(), ULabel::kAlignLeft, 0);
    folderLabel_->setAttachment(0x500);
    view->addView(folderLabel_);
    view->setSize(URect(0, 0, 400, f.bottom + m0), false);
    return view;
}

void CmFileNameFilter::applyEditor(UView*, bool finished)
{
    nameValue_->setEnabled(finished);
    caseValue_->setEnabled(finished);
    if (folderButton_)
        folderButton_->setEnabled(finished);
    if (finished)
        return;
    const CmCString& name = nameValue_->getString();
    CmCString pattern("*");
    if (!name.isEmpty())
        pattern.append(name).append("*");
    pattern_.setPattern(pattern.getText());
    pattern_.setCaseSensitive(isCaseSensitive());
}

void CmFileNameFilter::update(CmObject* sender, int32_t code)
{
    auto* value = dynamic_cast<UValue*>(sender);
    if (!value || code != 1 || value->getTag() != kSearchFolderTag)
        return;
    auto chosen = FRef<FNPath>::adopt(UPathChooser::chooseFolder(gSetSearchFolderText.getText(), searchFolder_.get()));
    if (chosen.get() != searchFolder_.get())
        setSearchFolder(chosen.get());
    if (searchFolder_) {
        searchFolder_->storeDefault(kBasePathKey);
    } else {
        FNPath empty(FPath::kFolder);
        empty.storeDefault(kBasePathKey);
    }
    showFolder();
}

// ---- CmFileTypeFilter ---------------------------------------------------------------------------

CmFileTypeFilter::CmFileTypeFilter(const CmContainer* types)
{
    types_.ownership = CmOwnership::kOwns;
    if (!types)
        return;
    for (int32_t i = 0; i < types->getCount(); ++i)
        if (auto* type = dynamic_cast<FFileType*>(types->at(i)))
            types_.append(new FFileType(*type));
}

CmFileTypeFilter::CmFileTypeFilter(const FFileType& type)
{
    types_.ownership = CmOwnership::kOwns;
    types_.append(new FFileType(type));
}

CmFileTypeFilter::CmFileTypeFilter(const CmFileTypeFilter& other) : CmFileTypeFilter(&other.types_) {}

bool CmFileTypeFilter::matches(CmObject* candidate)
{
    if (!candidate || !candidate->isKindOf<FNPath>())
        return false;
    const FFileType& type = static_cast<FNPath*>(candidate)->getFileType();
    for (int32_t i = 0; i < types_.getCount(); ++i)
        if (static_cast<FFileType*>(types_.at(i))->isEqual(type))
            return true;
    return false;
}

const char* CmFileTypeFilter::getName() { return gFindFileText.getText(); }
