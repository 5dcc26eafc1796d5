// GPlugPreference: a page of the preference tree that a plug-in module describes; it is built on
// demand from the module's "preference" description and keeps the plug-in's parameters as settings.
// GPlugPrefInitHook enters such pages when modules are scanned.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmpluginterface.h"
#include "frame/graphed/app/gpreference.h"

class FAttributes;
class UPlugSkinDelegate;
class UView;

// Owned by the preference tree from the module scan to the end of the run. While its page exists it
// holds one reference to the page's delegate (which keeps the plug-in's controller and module in
// use). Main thread.
class GPlugPreference : public GPreference {
    OX_CLASS(GPlugPreference, GPreference)
public:
    GPlugPreference() = default;
    GPlugPreference(const char* moduleName, const CmPlugClassInfo& info, const char* name);
    GPlugPreference(const GPlugPreference& other);
    ~GPlugPreference() override;

    const char* getName() const { return name_.getText(); }
    const CmCString& getModuleName() const { return moduleName_; }

    // Builds the page from the plug-in's description; null when the module, the class or the
    // description cannot give one.
    virtual UView* createView();
    // The preferences dialog's form: the same page placed at the rectangle's corner.
    UView* createView(const URect& rect) override;
    // The preference editor discards its pages.
    virtual void viewClosed();
    void closeView() override { viewClosed(); }
    // The name followed by the module's name; false without a page.
    virtual bool getStorageKey(CmCString& key) const;
    // The plug-in's parameters as integers named after them; false without a page or parameter list.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    UPlugSkinDelegate* getDelegate() const { return delegate_; }

private:
    CmCString name_;
    CmCString moduleName_;
    uint8_t classId_[16] = {};
    UPlugSkinDelegate* delegate_ = nullptr;
};

// The key of a class's cached page path in a module's scan-cache section.
CmCString plugPreferenceCacheKey(int32_t classIndex);

// Lets the component registry tell of every module class, so that pages are entered as modules are
// scanned (run at start-up; again it changes nothing).
bool registerPlugPreferenceHook();
