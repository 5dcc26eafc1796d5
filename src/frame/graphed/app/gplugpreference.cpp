// Plug-in preference pages: found when modules are scanned, built from their descriptions, stored.
#include "frame/graphed/app/gplugpreference.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/base/cmplugviewinterfaces.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fhostinterfaces.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmodule.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/uplugvalue.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/gui/skins/uplugdescription.h"
#include "frame/gui/skins/uplugskindelegate.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(GPlugPreference, 0)

namespace {
constexpr const char* kDescriptionName = "preference";

template <class Interface>
Interface* ask(IUnknown* object, const CmIID& iid)
{
    void* found = nullptr;
    if (!object || object->queryInterface(iid.data(), &found) != cmresult::kOk)
        return nullptr;
    return static_cast<Interface*>(found);
}

// Enters a page for every module class that describes one.
class PlugPrefListener : public FComponentListener {
public:
    void classFromCache(FModule* module, const CmPlugClassInfo& info, int32_t index, FDefaults* section) override
    {
        const char* page = section ? section->getString(plugPreferenceCacheKey(index).getText()) : nullptr;
        if (!page || !module)
            return;
        addPage(module, info, page);
    }

    void classFromModule(FModule* module, const CmPlugClassInfo& info, int32_t index, FDefaults* section) override
    {
        CmPlugFactoryInterface* factory = module ? module->getFactory() : nullptr;
        if (!factory)
            return;
        void* object = nullptr;
        if (factory->createInstance(info.cid, kCmEditorDescriptionIID.data(), &object) != cmresult::kOk || !object)
            return;
        auto* description = static_cast<CmEditorDescriptionInterface*>(object);
        int32_t size = 0;
        if (description->getDescription(kDescriptionName, nullptr, nullptr, &size) == cmresult::kOk && size > 0) {
            char category[sizeof info.category + 1] = {};
            std::memcpy(category, info.category, sizeof info.category);
            const char* page = UTranslator::get().translate(category);
            addPage(module, info, page);
            if (section)
                section->setString(plugPreferenceCacheKey(index).getText(), page);
        }
        description->release();
    }

private:
    static void addPage(FModule* module, const CmPlugClassInfo& info, const char* page)
    {
        CmCString moduleName;
        module->getName(moduleName);
        char name[sizeof info.name + 1] = {};
        std::memcpy(name, info.name, sizeof info.name);
        GPreferenceManager::getInstance().addPreference(new GPlugPreference(moduleName.getText(), info, name), page, 0);
    }
};

PlugPrefListener gListener;

const FInitializer gPlugPrefInitHook(&registerPlugPreferenceHook, "GPlugPrefInitHook");

// Walks the names of the plug-in's parameters.
template <class Visit>
bool forEachParameter(UPlugSkinDelegate* delegate, Visit visit)
{
    if (!delegate)
        return false;
    auto* parameters = ask<CmParameterListInterface>(delegate->getController(), kCmParameterListIID);
    if (!parameters)
        return false;
    const int32_t count = parameters->countParameters();
    for (int32_t i = 0; i < count; ++i) {
        char name[CmParameterListInterface::kNameSize] = {};
        if (parameters->getParameterName(i, name) != cmresult::kOk)
            continue;
        name[sizeof name - 1] = 0;
        visit(name);
    }
    parameters->release();
    return true;
}
} // namespace

bool registerPlugPreferenceHook()
{
    static bool registered = false;
    if (!registered)
        if (FComponentRegistry* registry = FComponentRegistry::get())
            registered = registry->addListener(&gListener);
    return true;
}

CmCString plugPreferenceCacheKey(int32_t classIndex)
{
    char key[64];
    std::snprintf(key, sizeof key, "Class %02i - %s", static_cast<int>(classIndex), "Preference");
    return CmCString(key);
}

GPlugPreference::GPlugPreference(const char* moduleName, const CmPlugClassInfo& info, const char* name)
    : name_(name), moduleName_(moduleName)
{
    std::memcpy(classId_, info.cid, sizeof classId_);
}

GPlugPreference::GPlugPreference(const GPlugPreference& other)
    : GPreference(other), name_(other.name_), moduleName_(other.moduleName_), delegate_(other.delegate_)
{
    std::memcpy(classId_, other.classId_, sizeof classId_);
    if (delegate_)
        delegate_->retain();
}

GPlugPreference::~GPlugPreference() { viewClosed(); }

UView* GPlugPreference::createView()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    FModuleBase* found = registry ? registry->findModule(moduleName_.getText()) : nullptr;
    auto* module = dynamic_cast<FModule*>(found);
    CmPlugFactoryInterface* factory = module ? module->getFactory() : nullptr;
    if (!factory)
        return nullptr;
    module->retainInstance(this);
    UView* view = nullptr;
    void* object = nullptr;
    if (factory->createInstance(classId_, kCmEditorDescriptionIID.data(), &object) == cmresult::kOk && object) {
        auto* description = static_cast<CmEditorDescriptionInterface*>(object);
        auto* init = ask<CmPlugInitInterface>(description, kCmPlugInitIID);
        if (init)
            init->initialize(FHostApplication::get().asServices());

        char templateName[CmEditorDescriptionInterface::kNameSize] = {};
        int32_t size = 0;
        if (description->getDescription(kDescriptionName, templateName, nullptr, &size) == cmresult::kOk &&
            size > 0) {
            templateName[sizeof templateName - 1] = 0;
            std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
            description->getDescription(kDescriptionName, nullptr, text.data(), nullptr);
            CmPlugControllerInterface* controller = nullptr;
            description->getController(kDescriptionName, &controller);
            if (controller) {
                if (UIDescription* skin = UPlugDescription::read(text.data(), size)) {
                    // The delegate keeps the module in use while the page lives; its own
                    // destruction gives the count back.
                    module->retainInstance(this);
                    auto* delegate = new UPlugSkinDelegate(controller, module);
                    view = UPlugDescription::createView(skin, templateName, delegate);
                    skin->release();
                    if (view) {
                        viewClosed();
                        delegate_ = delegate; // our reference: the page's settings reach it
                        const UScheme* scheme = UScheme::getDialogScheme();
                        const int32_t m = scheme ? scheme->getMetric(0) : 8;
                        const URect size = view->getSize();
                        view->setSize(URect(m, m, m + size.getWidth(), m + size.getHeight()), false);
                    } else {
                        delegate->release();
                    }
                }
                controller->release();
            }
        }
        if (init) {
            init->terminate();
            init->release();
        }
        description->release();
    }
    module->releaseInstance(nullptr);
    return view;
}

UView* GPlugPreference::createView(const URect& rect)
{
    UView* view = createView();
    if (view) {
        const URect size = view->getSize();
        view->setSize(URect(rect.left, rect.top, rect.left + size.getWidth(), rect.top + size.getHeight()), false);
    }
    return view;
}

void GPlugPreference::viewClosed()
{
    if (delegate_) {
        delegate_->release();
        delegate_ = nullptr;
    }
}

bool GPlugPreference::getStorageKey(CmCString& key) const
{
    if (!delegate_)
        return false;
    key = (std::string(name_.getText()) + moduleName_.getText()).c_str();
    return true;
}

bool GPlugPreference::store(FAttributes& attributes)
{
    return forEachParameter(delegate_, [&](const char* name) {
        if (UValue* value = delegate_->getValue(name))
            attributes.setInt64(name, value->getValue());
    });
}

bool GPlugPreference::restore(FAttributes& attributes)
{
    return forEachParameter(delegate_, [&](const char* name) {
        int32_t stored = 0;
        if (attributes.getLong(name, &stored))
            if (UValue* value = delegate_->getValue(name))
                value->setValue(stored);
    });
}
