// The default MIDI editor preference.
#include "midi/ui/gmidieditorpreference.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/utranslator.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/storage/fattributes.h"
#include "frame/values/ustringvalue.h"
#include "midi/ui/mmidieditorconstructor.h"

OX_REGISTER_CLASS(GMidiEditorPreference, 0)

namespace {
UTranslatableString defaultEditActionText("Default Edit Action");
UTranslatableString titleText("MIDI Default Editor");
UTranslatableString eventDisplayText("Event Display");
UTranslatableString midiText("MIDI");

constexpr int32_t kMenuStyle = 0x2001;
constexpr int32_t kMenuMargin = 160;

void makeCurrent(int32_t index)
{
    if (MMidiEditorContructor* editors = MMidiEditorContructor::get())
        (void)editors->setCurrentIndex(index);
}

int32_t currentIndex()
{
    MMidiEditorContructor* editors = MMidiEditorContructor::get();
    return editors ? editors->getCurrentIndex() : -1;
}
} // namespace

GMidiEditorPreference::GMidiEditorPreference() : GPreference(&defaultEditActionText)
{
    setStorageKey(kSection, kKey);
}

GPreferenceManager::PagePath GMidiEditorPreference::pagePath()
{
    return {eventDisplayText.getText(), midiText.getText()};
}

const char* GMidiEditorPreference::getDialogTitle() { return titleText.getText(); }

void GMidiEditorPreference::restoreDefault()
{
    MMidiEditorContructor* editors = MMidiEditorContructor::get();
    if (choice_ && editors)
        choice_->setValue(editors->getDefaultIndex());
}

void GMidiEditorPreference::apply()
{
    if (choice_)
        makeCurrent(choice_->getValue());
}

UView* GMidiEditorPreference::createView(const URect& rect)
{
    if (!choice_) {
        choice_ = FRef<UStringListValue>::adopt(new UStringListValue);
        if (MMidiEditorContructor* editors = MMidiEditorContructor::get())
            for (int32_t i = 0; i < editors->countEntries(); ++i)
                choice_->addString(UTranslator::get().translate(editors->getEntryName(i)));
    }
    choice_->setValue(currentIndex());
    return new UOptionMenu(rect, kMenuStyle, choice_.get(), getTitle(), kMenuMargin);
}

void GMidiEditorPreference::load()
{
    int32_t stored = -1;
    if (FDefaultPool::get()->findInt(kSection, kKey, &stored))
        makeCurrent(stored);
}

void GMidiEditorPreference::save()
{
    const int32_t index = currentIndex();
    if (index >= 0)
        (void)FDefaultPool::get()->setInt(kSection, kKey, index);
}

bool GMidiEditorPreference::store(FAttributes& attributes)
{
    (void)attributes.setInt64("EditorIndex", choice_ ? choice_->getValue() : currentIndex());
    return true;
}

bool GMidiEditorPreference::restore(FAttributes& attributes)
{
    int64_t index = 0;
    if (!attributes.getInt64("EditorIndex", &index))
        return true;
    if (choice_)
        choice_->setValue(int32_t(index));
    else
        makeCurrent(int32_t(index));
    return true;
}
