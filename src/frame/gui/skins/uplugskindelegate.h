// UPlugSkinDelegate: the skin delegate of a plug-in's description: controls bind to the plug-in's
// parameters by name through UPlugValue objects, and views the plug-in draws itself take the places
// the description names.
#pragma once

#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/cmplugviewinterfaces.h"
#include "frame/base/uskindelegate.h"

class FModuleBase;
class UPlugValue;

// Reference counted; the views built with it hold it (retainDelegate). Holds one reference to the
// controller, to the fallback and to each value it made; lowers the module's instance count when it
// goes. Main thread.
class UPlugSkinDelegate : public FShared, public USkinDelegate {
    OX_ABSTRACT_CLASS(UPlugSkinDelegate, FShared)
public:
    // Both may be null.
    UPlugSkinDelegate(CmPlugControllerInterface* controller, FModuleBase* module);
    UPlugSkinDelegate(const UPlugSkinDelegate&) = delete;
    UPlugSkinDelegate& operator=(const UPlugSkinDelegate&) = delete;
    ~UPlugSkinDelegate() override;

    // Asked for what the plug-in does not answer (retained).
    void setFallback(USkinDelegate* fallback);

    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }
    // The same value for the same name; the plug-in is asked once.
    UValue* getValue(const char* name) override;
    // True when the plug-in offers a view of that name.
    bool hasFlag(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    int32_t handleMessage(FMessage& message) override;

    CmPlugControllerInterface* getController() const { return controller_; }

private:
    CmViewFactoryInterface* viewFactory() const; // with a reference for the caller

    CmPlugControllerInterface* controller_ = nullptr;
    FModuleBase* module_ = nullptr;
    std::vector<UPlugValue*> values_; // one reference each
    USkinDelegate* fallback_ = nullptr;
};
