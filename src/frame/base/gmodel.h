// GModel: the named model base of devices, tracks, presets and documents, with the hooks that
// editors, browsers and the application shell ask it.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class UBitmap;

// Reference-counted; the creator holds the first reference. Models live on the main thread; their
// dependents hear of changes through the dependency registry (changed / deferChanged).
class GModel : public FShared {
    OX_CLASS(GModel, FShared)
public:
    explicit GModel(const char* name = nullptr) : name_(name) {}
    GModel(const GModel& other) : FShared(other), name_(other.name_) {}
    GModel& operator=(const GModel&) = delete;
    // A destroyed model's dependents are dropped from the registry, which keeps no pointer to it.
    ~GModel() override;

    // The name in the string stream form (at most 10,000 bytes when read).
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The string attribute "Name".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // The modified state: a plain model never counts as modified.
    virtual void setModified();
    virtual bool isModified() const;
    virtual void clearModified();
    // A new editor (window, dialog or controller) of the kind asked for, owned by the caller; null
    // when the model has none.
    virtual CmObject* createEditor(int32_t kind);
    virtual void setName(const char* text);
    virtual const CmCString& getName() const;
    // What the model is called in lists: its class name unless a subclass says better.
    virtual const char* getTypeName() const;
    // Not retained for the caller; null when the model has no icon.
    virtual UBitmap* getIcon();

private:
    CmCString name_;
};
