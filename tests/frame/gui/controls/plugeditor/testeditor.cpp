// A small plug-in module with an editor: a controller with two parameters ("Gain", "Mode"), a view
// "Scope" that draws itself into the native child window the host hands it (with Xlib when the host
// runs on X11), and a "preference" description. Calls are written down for the tests to read.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/base/cmplugviewinterfaces.h"

namespace {

// {6B2F1D4C-8E35-4A72-AC4B-3D9F2E1A5B60}
const uint8_t kEditorCID[16] = {0x4C, 0x1D, 0x2F, 0x6B, 0x35, 0x8E, 0x72, 0x4A,
                                0xAC, 0x4B, 0x3D, 0x9F, 0x2E, 0x1A, 0x5B, 0x60};

std::string gLog;
void note(const std::string& text) { gLog += text + ";"; }

// Counted like every plug-in object: deleted by its last release.
template <class Interface>
class Counted : public Interface {
public:
    uint32_t addRef() override { return ++count_; }
    uint32_t release() override
    {
        if (--count_ > 0)
            return count_;
        delete this;
        return 0;
    }

protected:
    virtual ~Counted() = default;
    uint32_t count_ = 1;
};

class Parameter final : public Counted<CmValueInterface> {
public:
    Parameter(const char* name, int32_t max) : name_(name), max_(max) {}
    struct Source final : CmValueSourceInterface {
        Parameter* owner = nullptr;
        int32_t queryInterface(const uint8_t* iid, void** object) override { return owner->queryInterface(iid, object); }
        uint32_t addRef() override { return owner->addRef(); }
        uint32_t release() override { return owner->release(); }
        int32_t addListener(IUnknown* listener) override
        {
            void* found = nullptr;
            if (!listener || listener->queryInterface(kCmValueListenerIID.data(), &found) != cmresult::kOk)
                return cmresult::kInvalidArgument;
            owner->listener_ = static_cast<CmValueListenerInterface*>(found);
            return cmresult::kOk;
        }
        int32_t removeListener(IUnknown*) override
        {
            owner->listener_ = nullptr;
            return cmresult::kOk;
        }
    };

    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (cmSameIID(iid, kCmValueSourceIID)) {
            source_.owner = this;
            addRef();
            *object = static_cast<CmValueSourceInterface*>(&source_);
            return cmresult::kOk;
        }
        if (cmSameIID(iid, kCmUnknownIID) || cmSameIID(iid, kCmValueIID)) {
            addRef();
            *object = static_cast<CmValueInterface*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    int32_t getText(char* buffer) override
    {
        std::snprintf(buffer, CmValueInterface::kTextSize, "%s %d", name_, value_);
        return cmresult::kOk;
    }
    int32_t setText(const char*) override { return cmresult::kFalse; }
    int32_t getValue() override { return value_; }
    int32_t setValue(int32_t value) override
    {
        value_ = value;
        note(std::string("set ") + name_ + " " + std::to_string(value));
        return cmresult::kOk;
    }
    int32_t getMin() override { return 0; }
    int32_t getMax() override { return max_; }
    int32_t setListener(CmValueListenerInterface*, int32_t) override { return cmresult::kFalse; }
    int32_t createValue(int32_t) override { return cmresult::kFalse; }
    int32_t setMin(int32_t) override { return cmresult::kFalse; }
    int32_t setMax(int32_t) override { return cmresult::kFalse; }
    int32_t addString(const char*) override { return cmresult::kFalse; }
    int32_t setStrings(const char* const*) override { return cmresult::kFalse; }
    bool setStringAt(int32_t, const char*) override { return false; }
    int32_t removeAll() override { return cmresult::kFalse; }
    bool removeStringAt(int32_t) override { return false; }
    int32_t countStrings() override { return 0; }
    bool containsString(const char*) override { return false; }

    // The plug-in changes its own parameter (automation, its own editor) and tells the host.
    void changeFromInside(int32_t value)
    {
        value_ = value;
        if (listener_)
            listener_->valueChanged(this, 0);
    }
    bool hasListener() const { return listener_ != nullptr; }

private:
    const char* name_;
    int32_t max_;
    int32_t value_ = 0;
    Source source_;
    CmValueListenerInterface* listener_ = nullptr;
};

Parameter* gGain = nullptr;
Parameter* gMode = nullptr;

// The module's own references go when it is unloaded.
__attribute__((destructor)) void releaseParameters()
{
    if (gGain)
        gGain->release();
    if (gMode)
        gMode->release();
    gGain = gMode = nullptr;
}

// The editor's own view: bars of the gain's height in the child window.
class Scope final : public Counted<CmPlugViewInterface> {
public:
    int32_t queryInterface(const uint8_t*, void** object) override
    {
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    int32_t attached(const CmPlugWindow* window) override
    {
        window_ = window ? *window : CmPlugWindow{nullptr, 0};
        note(std::string("attached ") + (window_.display ? "x11" : "headless"));
        draw();
        return cmresult::kOk;
    }
    int32_t removed() override
    {
        note("removed");
        window_ = {nullptr, 0};
        return cmresult::kOk;
    }
    int32_t onIdle() override
    {
        if (++idles_ == 1)
            note("idle");
        draw();
        return cmresult::kOk;
    }
    int32_t onWheel(float distance) override
    {
        note("wheel " + std::to_string(static_cast<int>(distance)));
        return cmresult::kOk;
    }
    int32_t onKeyDown(uint8_t character, uint8_t, uint8_t) override
    {
        note(std::string("key ") + static_cast<char>(character));
        return character == 'x' ? cmresult::kOk : cmresult::kFalse; // only "x" is taken
    }
    int32_t onSize(const int32_t* rect) override
    {
        width_ = rect[2] - rect[0];
        height_ = rect[3] - rect[1];
        note("size " + std::to_string(width_) + "x" + std::to_string(height_));
        return cmresult::kOk;
    }

private:
    void draw()
    {
        auto* display = static_cast<Display*>(window_.display);
        if (!display || !window_.window)
            return;
        // The window's own size: the host may not have told one yet.
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window_.window, &attributes))
            return;
        width_ = attributes.width;
        height_ = attributes.height;
        GC gc = XCreateGC(display, window_.window, 0, nullptr);
        XSetForeground(display, gc, 0x10233A);
        XFillRectangle(display, window_.window, gc, 0, 0, width_, height_);
        const int bars = 12;
        for (int i = 0; i < bars; ++i) {
            const int h = (height_ - 20) * ((i * 7 + (gGain ? gGain->getValue() : 0)) % 13 + 1) / 13;
            XSetForeground(display, gc, 0x30C060 + i * 0x0A0400);
            XFillRectangle(display, window_.window, gc, 10 + i * (width_ - 20) / bars, height_ - 10 - h,
                           (width_ - 20) / bars - 4, h);
        }
        XSetForeground(display, gc, 0xF0F0F0);
        XDrawString(display, window_.window, gc, 10, 18, "Plug-in scope", 13);
        XFreeGC(display, gc);
        XFlush(display);
    }

    CmPlugWindow window_{nullptr, 0};
    int32_t width_ = 0, height_ = 0;
    int idles_ = 0;
};

class Controller final : public Counted<CmPlugControllerInterface> {
public:
    struct Views final : CmViewFactoryInterface {
        Controller* owner = nullptr;
        int32_t queryInterface(const uint8_t* iid, void** object) override { return owner->queryInterface(iid, object); }
        uint32_t addRef() override { return owner->addRef(); }
        uint32_t release() override { return owner->release(); }
        int32_t createView(const char* name, const int32_t*, CmPlugViewInterface** view) override
        {
            *view = nullptr;
            if (!name || std::strcmp(name, "Scope") != 0)
                return cmresult::kFalse;
            *view = new Scope;
            return cmresult::kOk;
        }
        int32_t hasView(const char* name) override
        {
            return name && std::strcmp(name, "Scope") == 0 ? cmresult::kOk : cmresult::kFalse;
        }
    };
    struct Parameters final : CmParameterListInterface {
        Controller* owner = nullptr;
        int32_t queryInterface(const uint8_t* iid, void** object) override { return owner->queryInterface(iid, object); }
        uint32_t addRef() override { return owner->addRef(); }
        uint32_t release() override { return owner->release(); }
        int32_t reserved1() override { return cmresult::kFalse; }
        int32_t reserved2() override { return cmresult::kFalse; }
        int32_t countParameters() override { return 3; }
        int32_t getParameterName(int32_t index, char* name) override
        {
            static const char* const names[] = {"Gain", "Mode", "Missing"};
            if (index < 0 || index > 2)
                return cmresult::kFalse;
            std::snprintf(name, CmParameterListInterface::kNameSize, "%s", names[index]);
            return cmresult::kOk;
        }
    };

    Controller()
    {
        views_.owner = this;
        parameters_.owner = this;
    }
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (cmSameIID(iid, kCmViewFactoryIID)) {
            addRef();
            *object = static_cast<CmViewFactoryInterface*>(&views_);
            return cmresult::kOk;
        }
        if (cmSameIID(iid, kCmParameterListIID)) {
            addRef();
            *object = static_cast<CmParameterListInterface*>(&parameters_);
            return cmresult::kOk;
        }
        if (cmSameIID(iid, kCmUnknownIID)) {
            addRef();
            *object = static_cast<CmPlugControllerInterface*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    int32_t findValue(const char* name, CmValueInterface** value) override
    {
        *value = nullptr;
        if (name && std::strcmp(name, "Gain") == 0)
            *value = gGain;
        else if (name && std::strcmp(name, "Mode") == 0)
            *value = gMode;
        if (*value)
            note(std::string("find ") + name);
        return *value ? cmresult::kOk : cmresult::kFalse;
    }

private:
    Views views_;
    Parameters parameters_;
};

const char kPreference[] = "<views><view name=\"Knob Editor Page\"/></views>";

class Editor final : public Counted<CmEditorDescriptionInterface> {
public:
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (cmSameIID(iid, kCmEditorDescriptionIID) || cmSameIID(iid, kCmUnknownIID)) {
            addRef();
            *object = static_cast<CmEditorDescriptionInterface*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    int32_t getController(const char*, CmPlugControllerInterface** controller) override
    {
        *controller = new Controller;
        return cmresult::kOk;
    }
    int32_t getDescription(const char* viewName, char* name, char* text, int32_t* size) override
    {
        if (!viewName || std::strcmp(viewName, "preference") != 0)
            return cmresult::kFalse;
        if (name)
            std::snprintf(name, CmEditorDescriptionInterface::kNameSize, "Knob Editor Page");
        if (text)
            std::memcpy(text, kPreference, sizeof kPreference);
        if (size)
            *size = sizeof kPreference;
        return cmresult::kOk;
    }
};

class Factory final : public Counted<CmPlugFactoryInterface> {
public:
    int32_t queryInterface(const uint8_t*, void** object) override
    {
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    int32_t getFactoryInfo(CmPlugFactoryInfo* info) override
    {
        std::memset(info, 0, sizeof *info);
        std::strcpy(info->vendor, "Oxbeam tests");
        return cmresult::kOk;
    }
    int32_t countClasses() override { return 1; }
    int32_t getClassInfo(int32_t index, CmPlugClassInfo* info) override
    {
        if (index != 0)
            return cmresult::kInvalidArgument;
        std::memset(info, 0, sizeof *info);
        std::memcpy(info->cid, kEditorCID, 16);
        info->cardinality = 0;
        std::strcpy(info->category, "Test Editors");
        std::strcpy(info->name, "Knob Editor");
        return cmresult::kOk;
    }
    int32_t createInstance(const uint8_t* cid, const uint8_t* iid, void** object) override
    {
        *object = nullptr;
        if (!cid || std::memcmp(cid, kEditorCID, 16) != 0)
            return cmresult::kInvalidArgument;
        auto* editor = new Editor;
        const int32_t result = editor->queryInterface(iid, object);
        editor->release();
        return result;
    }
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) CmPlugFactoryInterface* GetPluginFactory()
{
    if (!gGain) {
        gGain = new Parameter("Gain", 100);
        gMode = new Parameter("Mode", 3);
    }
    return new Factory;
}

// What the plug-in was asked, in order, since the last call; the log is emptied.
__attribute__((visibility("default"))) const char* TestEditorTakeLog()
{
    static std::string taken;
    taken = gLog;
    gLog.clear();
    return taken.c_str();
}

// Changes a parameter as the plug-in's own editor would ("Gain" or "Mode").
__attribute__((visibility("default"))) int TestEditorChange(const char* name, int value)
{
    Parameter* parameter = name && std::strcmp(name, "Gain") == 0 ? gGain : gMode;
    if (!parameter)
        return 0;
    parameter->changeFromInside(value);
    return parameter->hasListener() ? 1 : 0;
}
}
