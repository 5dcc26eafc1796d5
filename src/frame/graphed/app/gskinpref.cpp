// The skin preference page: the option menu of skin packs, the chosen pack's author, contact and
// preview, and loading the chosen pack when the preferences are applied.
#include "frame/graphed/app/gskinpref.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/uapplication.h"
#include "frame/graphed/app/ulinkview.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skins/fskinmanager.h"
#include "frame/values/ustringvalue.h"

OX_REGISTER_CLASS(GSkinPreference, 0)
OX_REGISTER_CLASS(GSkinPrefView, 0)

namespace {
UTranslatableString gUserInterface("User Interface");
UTranslatableString gSkins("Skins");
UTranslatableString gAboutSkin("About Skin");
UTranslatableString gAuthor("Author");
UTranslatableString gContact("Contact");
UTranslatableString gPreview("Preview");
UTranslatableString gMoreSkins("Get more skins!");

constexpr int32_t kSkinListTag = 1;
constexpr int32_t kCaptionWidth = 60;
constexpr int32_t kValueWidth = 200;
constexpr const char* kMailto = "mailto:";

CmCString& skinsUrl()
{
    static CmCString address;
    return address;
}

// A caption on one row; answers the place of the value beside it.
URect addCaption(UView& page, const char* caption, int32_t top, int32_t m, int32_t h)
{
    const int32_t left = 2 * m;
    page.addView(new ULabel(URect(left, top, left + kCaptionWidth, top + h), caption, ULabel::kAlignLeft, 0));
    const int32_t valueLeft = left + kCaptionWidth + m;
    return URect(valueLeft, top, valueLeft + kValueWidth, top + h);
}
} // namespace

// ---- GSkinPrefView

GSkinPrefView::GSkinPrefView(const URect& rect) : UView(rect, nullptr)
{
    FSkinManager* manager = FSkinManager::get();
    if (manager) {
        manager->scan();
        skinList_ = FRef<UStringListValue>::adopt(manager->createSkinList());
    } else {
        skinList_ = FRef<UStringListValue>::adopt(new UStringListValue);
    }
    shownIndex_ = skinList_->getValue();
    skinList_->setTarget(this, kSkinListTag);

    const UScheme* scheme = UScheme::getDialogScheme();
    const int32_t m = scheme ? scheme->getMetric(0) : 8;
    const int32_t h = scheme ? scheme->getMetric(3) : 20;
    addView(new UOptionMenu(URect(m, m, m + 300, m + h), 0x2001, skinList_.get(), "", 0));
    const URect frame(m, 2 * m + h, m + 300, 2 * m + h + 150);
    addView(new UFrame(frame, 3, gAboutSkin.getText()));

    int32_t top = frame.top + m + h;
    author_ = new ULabel(addCaption(*this, gAuthor.getText(), top, m, h), "", ULabel::kAlignLeft, 0);
    addView(author_);
    top += h + m;
    contact_ = ULinkView::create(addCaption(*this, gContact.getText(), top, m, h), "", "");
    addView(contact_);
    // The preview fits the frame below the rows.
    top += h + m;
    const int32_t left = 2 * m;
    addView(new ULabel(URect(left, top, left + kCaptionWidth, top + h), gPreview.getText(), ULabel::kAlignLeft, 0));
    const int32_t imageLeft = left + kCaptionWidth + m;
    preview_ = new UScaledImage(URect(imageLeft, top, imageLeft + 120, top + 60), nullptr);
    addView(preview_);

    addView(ULinkView::create(URect(frame.left, frame.bottom + m, frame.left + 200, frame.bottom + m + h),
                              gMoreSkins.getText(), skinsUrl().getText()));
    autoSize(m, m);
    showSkin(skinList_->getValue());
}

GSkinPrefView::~GSkinPrefView()
{
    if (skinList_) {
        skinList_->setTarget(nullptr, 0);
        skinList_.reset();
    }
}

void GSkinPrefView::update(CmObject* sender, int32_t code)
{
    if (auto* value = fCast<UValue>(sender); value && value->getTag() == kSkinListTag && value == skinList_.get()) {
        showSkin(value->getValue());
        return;
    }
    UView::update(sender, code);
}

void GSkinPrefView::showSkin(int32_t index)
{
    FSkinManager* manager = FSkinManager::get();
    FSkinPack* pack = manager ? manager->getPack(index) : nullptr;
    if (!pack)
        return;
    author_->setName(pack->getAuthor().getText());
    // The link always leads to a mail address; the text shows it without the prefix.
    const char* contact = pack->getContact().getText();
    if (std::strncmp(contact, kMailto, std::strlen(kMailto)) != 0) {
        contact_->setName(contact);
        contactUrl_ = kMailto;
        contactUrl_.append(contact);
    } else {
        contactUrl_ = contact;
        contact_->setName(contact + std::strlen(kMailto));
    }
    contact_->setUrl(contactUrl_.getText());
    contact_->autoSize(0, 0); // the link grows to its new text
    if (UBitmap* bitmap = pack->getPreview()) {
        preview_->setBitmap(bitmap);
        preview_->show();
    } else {
        preview_->hide();
    }
}

ULabel* GSkinPrefView::getContactLabel() const { return contact_ ? contact_->getLabel() : nullptr; }

// ---- GSkinPreference

GSkinPreference::GSkinPreference() : GPreference(&gSkins) {}

GSkinPreference::GSkinPreference(const GSkinPreference& other) : GPreference(other) {}

void GSkinPreference::setSkinsUrl(const char* address) { skinsUrl().assign(address); }

const char* GSkinPreference::getSkinsUrl() { return skinsUrl().getText(); }

UView* GSkinPreference::createView(const URect& rect)
{
    view_ = new GSkinPrefView(rect);
    return view_;
}

void GSkinPreference::apply()
{
    if (!view_)
        return;
    const int32_t index = view_->getSkinList()->getValue();
    FSkinManager* manager = FSkinManager::get();
    FSkinPack* pack = manager ? manager->getPack(index) : nullptr;
    UApplication* application = UApplication::get();
    if (index == view_->getShownIndex() || !pack || !application)
        return;
    // The skin's views are rebuilt by the load: the window showing this page goes first. The page
    // itself is kept until the load is done.
    const CmCString path = pack->getPath().fullPath();
    auto view = FRef<GSkinPrefView>::retain(view_);
    if (auto* window = fCast<UWindow>(view->getWindow()))
        window->onCloseRequest();
    if (application->loadSkin(path.getText()))
        view->setShownIndex(index);
}

bool GSkinPreference::registerPreference()
{
    GPreferenceManager::getInstance().addPreference(new GSkinPreference, gUserInterface.getText(), 0);
    return true;
}
