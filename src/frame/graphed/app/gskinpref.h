// GSkinPreference and GSkinPrefView: the preference page on which the user picks one of the skin
// packs and sees what its header says of it (author, contact, preview); applying loads the skin.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/uview.h"

class FSkinPack;
class ULabel;
class ULinkView;
class UScaledImage;
class UStringListValue;

// The page's view: the list of packs in an option menu and the chosen pack's texts. Lives while the
// preference editor shows it (the editor holds it); main thread.
class GSkinPrefView : public UView {
    OX_ABSTRACT_CLASS(GSkinPrefView, UView) // a page is never copied
public:
    GSkinPrefView() = default;
    // Scans the skins folder and builds the page (the global skin manager must exist).
    explicit GSkinPrefView(const URect& rect);
    GSkinPrefView(const GSkinPrefView&) = delete;
    GSkinPrefView& operator=(const GSkinPrefView&) = delete;
    ~GSkinPrefView() override;

    // The skin list (tag 1) changed: shows the newly chosen pack.
    void update(CmObject* sender, int32_t code) override;
    // Shows the pack's header texts and preview; nothing for an index without a pack.
    void showSkin(int32_t index);

    UStringListValue* getSkinList() const { return skinList_.get(); }
    // The list index of the skin in force: the list's value when the page was made, then the last
    // one applied successfully.
    int32_t getShownIndex() const { return shownIndex_; }
    void setShownIndex(int32_t index) { shownIndex_ = index; }
    ULabel* getAuthorLabel() const { return author_; }
    ULabel* getContactLabel() const;
    ULinkView* getContactLink() const { return contact_; }
    // Where the contact link leads: always a "mailto:" address.
    const char* getContactUrl() const { return contactUrl_.getText(); }
    UScaledImage* getPreview() const { return preview_; }

private:
    FRef<UStringListValue> skinList_;
    ULabel* author_ = nullptr;             // children, held by the view tree
    ULinkView* contact_ = nullptr;
    UScaledImage* preview_ = nullptr;
    CmCString contactUrl_;
    int32_t shownIndex_ = -1;
};

// The skin preference of the page tree (a page of its own). Owned by the preference manager; main
// thread. The chosen skin is stored by the application when it loads it ("LastSkinfile"), so the
// preference keeps no setting of its own.
class GSkinPreference : public GPreference {
    OX_CLASS(GSkinPreference, GPreference)
public:
    GSkinPreference();
    GSkinPreference(const GSkinPreference& other);

    void restoreDefault() override {}
    // Loads the chosen pack when it differs from the one in force.
    void apply() override;
    UView* createView(const URect& rect) override;
    void closeView() override { view_ = nullptr; }
    bool isInline() const override { return false; }
    void saveDefaults() override {}
    void loadDefaults() override {}

    GSkinPrefView* getView() const { return view_; }

    // The address of the web page that offers more skins (a setting of the program).
    static void setSkinsUrl(const char* address);
    static const char* getSkinsUrl();

    // Adds the preference "Skins" under the page "User Interface".
    static bool registerPreference();

private:
    GSkinPrefView* view_ = nullptr; // not retained: the editor holds it and calls closeView
};
