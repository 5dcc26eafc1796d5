// The host value object: a plug-in's value, its listeners and its change notification.
#include "frame/storage/fhostvalues.h"

#include <cstring>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/uhostvaluemodel.h"
#include "platform/modules/pluginguard.h"

OX_UNREGISTERED_CLASS(FHostValue)

namespace {

// A listener kept alive for the length of a call into it.
void tell(CmValueListenerInterface* listener, CmValueInterface* value, int32_t tag)
{
    platform::callPlugin(cmresult::kFail, [&] { return listener->valueChanged(value, tag); });
}

// The listener interface of any object, with one reference; null when it has none.
CmValueListenerInterface* listenerOf(IUnknown* object)
{
    if (!object)
        return nullptr;
    void* listener = nullptr;
    const int32_t result =
        platform::callPlugin(cmresult::kFail, [&] { return object->queryInterface(kCmValueListenerIID.data(), &listener); });
    return result == cmresult::kOk ? static_cast<CmValueListenerInterface*>(listener) : nullptr;
}

void releaseListener(CmValueListenerInterface* listener)
{
    platform::callPlugin(0u, [&] { return listener->release(); });
}

} // namespace

FHostValue::~FHostValue()
{
    if (value_) {
        value_->removeDependent(this);
        value_->release();
    }
    for (int32_t i = 0; i < listeners_.getCount(); ++i)
        releaseListener(*listeners_.at(i));
    listeners_.removeAll();
}

int32_t FHostValue::queryInterface(const uint8_t* iid, void** object)
{
    if (object && (cmSameIID(iid, kCmValueIID) || cmSameIID(iid, kCmStringListValueIID))) {
        addRef();
        *object = asValue();
        return cmresult::kOk;
    }
    if (object && cmSameIID(iid, kCmValueSourceIID)) {
        addRef();
        *object = asSource();
        return cmresult::kOk;
    }
    return CmUnknown::queryInterface(iid, object);
}

UHostValueModel* FHostValue::makeValue(int32_t type)
{
    if (type < UHostValueModel::kSwitch || type > UHostValueModel::kStringList)
        return nullptr;
    return new UHostValueModel(static_cast<UHostValueModel::Kind>(type));
}

int32_t FHostValue::createValue(int32_t type)
{
    if (value_)
        return cmresult::kFalse;
    value_ = makeValue(type);
    if (!value_)
        return cmresult::kFalse;
    value_->setTarget(this);
    value_->setTag(0);
    value_->addDependent(this);
    return cmresult::kOk;
}

int32_t FHostValue::getText(char* buffer)
{
    if (!value_ || !buffer)
        return cmresult::kOk;
    CmCString text;
    value_->getText(text);
    size_t length = static_cast<size_t>(text.getLength());
    if (length > static_cast<size_t>(kTextSize - 1)) {
        length = kTextSize - 1;
        // Never cut inside a UTF-8 sequence.
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.getText());
        while (length > 0 && (bytes[length] & 0xC0) == 0x80)
            --length;
    }
    if (length)
        std::memcpy(buffer, text.getText(), length);
    buffer[length] = 0;
    return cmresult::kOk;
}

int32_t FHostValue::setText(const char* text)
{
    if (value_)
        value_->setText(text);
    return cmresult::kOk;
}

int32_t FHostValue::getValue()
{
    return value_ ? value_->getValue() : 0;
}

int32_t FHostValue::setValue(int32_t value)
{
    if (value_)
        value_->setUserValue(value);
    return cmresult::kOk;
}

int32_t FHostValue::getMin()
{
    return value_ ? value_->getMin() : 0;
}

int32_t FHostValue::getMax()
{
    return value_ ? value_->getMax() : 0;
}

int32_t FHostValue::setMin(int32_t value)
{
    if (value_)
        value_->setMin(value);
    return cmresult::kOk;
}

int32_t FHostValue::setMax(int32_t value)
{
    if (value_)
        value_->setMax(value);
    return cmresult::kOk;
}

int32_t FHostValue::setListener(CmValueListenerInterface* listener, int32_t tag)
{
    ownerListener_ = listener;
    if (value_)
        value_->setTag(tag);
    return cmresult::kOk;
}

int32_t FHostValue::addString(const char* text)
{
    if (value_ && value_->isStringList())
        value_->addString(text);
    tellListeners(false);
    return cmresult::kOk;
}

int32_t FHostValue::setStrings(const char* const* texts)
{
    if (value_ && value_->isStringList())
        value_->setStrings(texts);
    tellListeners(false);
    return cmresult::kOk;
}

bool FHostValue::setStringAt(int32_t index, const char* text)
{
    if (!value_ || !value_->isStringList())
        return false;
    const bool done = value_->setStringAt(index, text);
    tellListeners(false);
    return done;
}

int32_t FHostValue::removeAll()
{
    if (value_ && value_->isStringList())
        value_->removeAll();
    tellListeners(false);
    return cmresult::kOk;
}

bool FHostValue::removeStringAt(int32_t index)
{
    if (!value_ || !value_->isStringList())
        return false;
    const bool done = value_->removeStringAt(index);
    tellListeners(false);
    return done;
}

int32_t FHostValue::countStrings()
{
    return value_ && value_->isStringList() ? value_->countStrings() : 0;
}

bool FHostValue::containsString(const char* text)
{
    return value_ && value_->isStringList() && value_->containsString(text);
}

int32_t FHostValue::addListener(IUnknown* listener)
{
    CmValueListenerInterface* found = listenerOf(listener);
    if (!found)
        return cmresult::kInvalidArgument;
    if (!listeners_.add(&found)) {
        releaseListener(found);
        return cmresult::kFail;
    }
    return cmresult::kOk; // the list keeps the query's reference
}

int32_t FHostValue::removeListener(IUnknown* listener)
{
    CmValueListenerInterface* found = listenerOf(listener);
    if (!found)
        return cmresult::kInvalidArgument;
    const bool listed = listeners_.remove(&found);
    if (listed)
        releaseListener(found); // the list's reference
    releaseListener(found);     // the query's reference
    return listed ? cmresult::kOk : cmresult::kFalse;
}

void FHostValue::update(CmObject* sender, int32_t code)
{
    if (!value_ || sender != value_ || code != UHostValueModel::kChanged)
        return;
    tellListeners(true);
}

void FHostValue::tellListeners(bool withOwner)
{
    const int32_t tag = value_ ? value_->getTag() : 0;
    // The object stays alive, and so does each listener, even when a listener lets go of it during
    // the call; a listener removed or added meanwhile is told (or not) as the list stood before.
    addRef();
    if (withOwner && ownerListener_)
        tell(ownerListener_, asValue(), tag);
    std::vector<CmValueListenerInterface*> current;
    for (int32_t i = 0; i < listeners_.getCount(); ++i)
        current.push_back(*listeners_.at(i));
    for (CmValueListenerInterface* listener : current)
        platform::callPlugin(0u, [&] { return listener->addRef(); });
    for (CmValueListenerInterface* listener : current) {
        tell(listener, asValue(), tag);
        releaseListener(listener);
    }
    releaseInterface();
}
