// PDeviceNode: the parameter protocol over the subclasses' tables, the automation switches, the
// skin's values by name, the node's records and the modified mark of a subtree.
#include "devices/pdevicenode.h"

#include <cstring>

#include "devices/pautomation.h"
#include "devices/pparamevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_UNREGISTERED_CLASS(PDeviceNode)

namespace {

constexpr uint8_t kRecordVersion = 2;

std::atomic<PDeviceNode::BrowserRefresh> gBrowserRefresh{nullptr};

UValue* makeSwitch(PDeviceNode* node, int32_t tag)
{
    auto* value = new UValue;
    value->setTarget(node, tag);
    return value;
}

// A key's own text in the active language.
const char* translatedKey(const char* key)
{
    UTranslatableString text(key);
    return key ? text.getText() : nullptr;
}

} // namespace

PDeviceNode::PDeviceNode()
    : writeEnable_(makeSwitch(this, kWriteEnableTag)), readEnable_(makeSwitch(this, kReadEnableTag))
{
}

PDeviceNode::PDeviceNode(const char* name, FNode* parent)
    : FNode(nullptr, parent), typeName_(name), writeEnable_(makeSwitch(this, kWriteEnableTag)),
      readEnable_(makeSwitch(this, kReadEnableTag))
{
    setName(name);
}

PDeviceNode::PDeviceNode(const PDeviceNode& other)
    : FNode(other), USkinDelegate(other), typeName_(other.typeName_),
      writeEnable_(makeSwitch(this, kWriteEnableTag)), readEnable_(makeSwitch(this, kReadEnableTag))
{
    writeEnable_->setValue(other.writeEnable_->getValue());
    readEnable_->setValue(other.readEnable_->getValue());
}

PDeviceNode::~PDeviceNode()
{
    if (automation_) {
        automation_->nodeRemoved(this);
        automation_->release();
        automation_ = nullptr;
    }
    changed(2);
    // The switches may live on in controls: they must not call back into a node that is gone.
    for (UValue* value : {writeEnable_, readEnable_}) {
        value->setTarget(nullptr, 0);
        value->release();
    }
}

int32_t PDeviceNode::handleMessage(FMessage& message) { return FNode::handleMessage(message); }

void PDeviceNode::setName(const char* text) { FNode::setName(text); }

// ---- Parameters ----

bool PDeviceNode::isActive() const
{
    auto* parent = fCast<PDeviceNode>(getParent());
    return parent && parent->isActive();
}

PDevice* PDeviceNode::getDevice()
{
    auto* parent = fCast<PDeviceNode>(getParent());
    return parent ? parent->getDevice() : nullptr;
}

int32_t PDeviceNode::getParameterCount() { return int32_t(queryParameter(kCount, 0, nullptr)); }
int32_t PDeviceNode::getParameterTag(int32_t index) { return int32_t(queryParameter(kTagAt, index, nullptr)); }
int32_t PDeviceNode::getMainParameterTag() { return -1; }

namespace {
bool copyLabel(intptr_t answer, CmCString& out)
{
    const auto* text = reinterpret_cast<const char*>(answer);
    if (!text)
        return false;
    out.assign(text);
    return true;
}
} // namespace

bool PDeviceNode::getParameterLabel(int32_t tag, CmCString& out) { return copyLabel(queryParameter(kLabel, tag, nullptr), out); }

bool PDeviceNode::getParameterShortLabel(int32_t tag, CmCString& out)
{
    return copyLabel(queryParameter(kShortLabel, tag, nullptr), out);
}

bool PDeviceNode::hasParameterFlags(int32_t tag) { return queryParameter(kAutomatable, tag, nullptr) != 0; }
void PDeviceNode::initParameter(int32_t) {}
CmObject* PDeviceNode::getParameter(int32_t tag) { return reinterpret_cast<UValue*>(queryParameter(kValue, tag, nullptr)); }

UValue* PDeviceNode::parameterValue(int32_t tag) { return fCast<UValue>(getParameter(tag)); }

void PDeviceNode::setParameterValue(int32_t tag, int32_t value)
{
    if (UValue* parameter = parameterValue(tag))
        parameter->setUserValue(value);
}

int32_t PDeviceNode::getParameterValue(int32_t tag)
{
    UValue* parameter = parameterValue(tag);
    return parameter ? parameter->getValue() : 0;
}

void PDeviceNode::portsChanged() {}

intptr_t PDeviceNode::queryParameter(int32_t, intptr_t, const char*) { return 0; }

UValue* PDeviceNode::bindRow(PDeviceNode& node, const PParameterRow& row)
{
    UValue* value = row.value ? row.value(node) : nullptr;
    if (!value)
        return nullptr;
    value->setFlag2000(row.automatable);
    value->setFlag4000(row.secondFlag);
    value->setTarget(&node, row.tag);
    return value;
}

intptr_t PDeviceNode::queryParameterTable(PDeviceNode& node, int32_t kind, intptr_t tagOrIndex, const char* key,
                                          const PParameterRow* table, int32_t count)
{
    if (kind == kTagAt)
        return tagOrIndex >= 0 && tagOrIndex < count ? table[tagOrIndex].tag : -1;
    const PParameterRow* row = nullptr;
    if (kind == kValueByKey) {
        for (int32_t i = 0; key && i < count && !row; ++i)
            if (table[i].key && std::strcmp(table[i].key, key) == 0)
                row = &table[i];
    } else {
        for (int32_t i = 0; i < count && !row; ++i)
            if (table[i].tag == tagOrIndex)
                row = &table[i];
    }
    if (!row)
        return 0;
    switch (kind) {
    case kKey:
        return reinterpret_cast<intptr_t>(row->key);
    case kLabel:
        return reinterpret_cast<intptr_t>(row->label ? row->label->getText() : translatedKey(row->key));
    case kShortLabel:
        if (row->shortLabel)
            return reinterpret_cast<intptr_t>(row->shortLabel->getText());
        return reinterpret_cast<intptr_t>(row->label ? row->label->getText() : translatedKey(row->key));
    case kValue:
    case kValueByKey:
        return reinterpret_cast<intptr_t>(bindRow(node, *row));
    case kAutomatable:
        return row->automatable ? 1 : 0;
    case kSecondFlag:
        return row->secondFlag ? 1 : 0;
    default:
        return 0;
    }
}

void PDeviceNode::bindParameters()
{
    const int32_t count = getParameterCount();
    for (int32_t i = 0; i < count; ++i)
        (void)getParameter(getParameterTag(i));
}

UValue* PDeviceNode::getValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "readEnable") == 0)
        return getReadEnableValue();
    if (std::strcmp(name, "writeEnable") == 0)
        return getWriteEnableValue();
    return reinterpret_cast<UValue*>(queryParameter(kValueByKey, 0, name));
}

// ---- Automation ----

UValue* PDeviceNode::getAutomationSwitch(int32_t tag)
{
    UValue* value = tag == kWriteEnableTag ? getWriteEnableValue() : tag == kReadEnableTag ? getReadEnableValue() : nullptr;
    if (value)
        value->setTarget(this, tag);
    return value;
}

bool PDeviceNode::setWriteEnable(bool on)
{
    writeEnable_->setValue(on ? 1 : 0);
    return false;
}

UValue* PDeviceNode::getWriteEnableValue()
{
    writeEnable_->setTarget(this, kWriteEnableTag);
    return writeEnable_;
}

bool PDeviceNode::setReadEnable(bool on)
{
    readEnable_->setValue(on ? 1 : 0);
    return false;
}

UValue* PDeviceNode::getReadEnableValue()
{
    readEnable_->setTarget(this, kReadEnableTag);
    return readEnable_;
}

void PDeviceNode::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1)
        return;
    const bool on = value->getValue() != value->getMin();
    if (value->getTag() == kWriteEnableTag) {
        if (!automation_ && on) {
            // The active project makes an automation track, which attaches its automation here.
            FMessage request("CreateAutomation");
            (void)request.setObject("DeviceNode", this, false);
            FMainLoop* loop = FMainLoop::get();
            if (CmObject* application = loop ? loop->getApplication() : nullptr)
                (void)application->handleMessage(request);
        }
        (void)setWriteEnable(on);
        if (automation_)
            automation_->setWriteEnabled(on);
    } else if (value->getTag() == kReadEnableTag) {
        (void)setReadEnable(on);
        if (automation_)
            automation_->setReadEnabled(on);
    }
}

void PDeviceNode::onParameterChanged(UValue* value, double time)
{
    if (value && value->isFlag2000() && automation_)
        (void)automation_->parameterChanged(time, this, value);
    else
        (void)applyParameterChange(value, time);
}

bool PDeviceNode::applyParameterChange(UValue*, double) { return true; }
void PDeviceNode::parameterChangedHook(double, int32_t, float) {}

int32_t PDeviceNode::setParameterNormalized(int32_t tag, float normalized)
{
    UValue* value = parameterValue(tag);
    if (!value)
        return 0;
    if (!value->isEditing())
        value->setNormalized(normalized);
    return 1;
}

void PDeviceNode::playParameterEvent(PParamEvent* event)
{
    if (automation_ && event)
        automation_->playEvent(event);
}

void PDeviceNode::extraHook() {}

bool PDeviceNode::setAutomation(PAutomation* automation)
{
    if (automation)
        automation->retain();
    if (automation_)
        automation_->release();
    automation_ = automation;
    return true;
}

PAutomation* PDeviceNode::getAutomation() { return automation_; }

// ---- Presets and editors ----

int32_t PDeviceNode::getPresetBankCount() { return 0; }
PPresetBank* PDeviceNode::getPresetBank(int32_t) { return nullptr; }
// A choice is made from the node's first preset bank, and no node has a bank yet.
PPresetChoiceValue* PDeviceNode::getPresetChoice() { return nullptr; }

CmObject* PDeviceNode::createEditor(int32_t kind)
{
    auto* parent = fCast<PDeviceNode>(getParent());
    return parent ? parent->createEditor(kind) : nullptr;
}

// ---- Modified mark and the browser ----

bool PDeviceNode::isModified() const
{
    if (modified_)
        return true;
    for (int32_t i = 0; i < countChildren(); ++i)
        if (auto* child = fCast<PDeviceNode>(getChild(i)); child && child->isModified())
            return true;
    return false;
}

void PDeviceNode::clearModified()
{
    modified_ = false;
    for (int32_t i = 0; i < countChildren(); ++i)
        if (auto* child = fCast<PDeviceNode>(getChild(i)))
            child->clearModified();
}

void PDeviceNode::setSuppressBrowserUpdate(bool on)
{
    for (FNode* node = this; node; node = node->getParent())
        if (auto* deviceNode = fCast<PDeviceNode>(node))
            deviceNode->suppressBrowserUpdates_ = on;
}

void PDeviceNode::setBrowserRefresh(BrowserRefresh refresh) { gBrowserRefresh.store(refresh); }

void PDeviceNode::didChange()
{
    FNode::didChange();
    const BrowserRefresh refresh = gBrowserRefresh.load();
    if (!suppressBrowserUpdates_ && refresh && getRetainCount() > 0)
        refresh(this);
}

// ---- Records ----

bool PDeviceNode::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream || !archive.writeString(getName()) || !stream->writeUInt8(kRecordVersion))
        return false;
    // No node has a preset choice yet (it needs a preset bank): the record says none.
    if (!stream->writeInt8(0))
        return false;
    return archive.error == 0;
}

bool PDeviceNode::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    CmCString name;
    uint8_t version = 0;
    if (!stream || !archive.readString(name) || !stream->readUInt8(&version))
        return false;
    if (version == 1) {
        // Older files keep the node's presets as an object of their own: read past it.
        if (CmObject* presets = archive.readObject("PAvailableNodePresets", false))
            presets->release();
        if (archive.error != 0)
            return false;
        setName(name.getText());
        return true;
    }
    // Version 0 is read as version 2 when a choice byte follows; so are versions 2 and above.
    uint8_t hasChoice = 0;
    if (!stream->readUInt8(&hasChoice) || hasChoice > 1)
        return false;
    if (hasChoice == 1) {
        int32_t program = 0;
        // A choice needs the node's first preset bank to choose in.
        if (!stream->readInt32(&program) || !getPresetBank(0))
            return false;
    }
    setName(name.getText());
    return archive.error == 0;
}

// "Selected Preset" joins these once a node can have a preset choice.
bool PDeviceNode::store(FAttributes& attributes) { return FNode::store(attributes); }

bool PDeviceNode::restore(FAttributes& attributes) { return FNode::restore(attributes); }
