// PMidiChannel's effect slots: choosing and replacing effects, the switches and bypasses, and the
// wiring of the chain between the two splitters.
#include "devices/pmidichannel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "devices/pport.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "devices/pmidichanneltrack.h"
#include "devices/ptrackparaeffect.h"

namespace {
UTranslatableString sendText("Send");
constexpr int32_t kSendBase = PMidiChannel::kInsertSlots;
// No slot rows are offered beyond slot 0.
constexpr int32_t kAvailableInserts = 0;
constexpr int32_t kAvailableSends = 0;
} // namespace

void PMidiChannel::makeSlots()
{
    for (int32_t i = 1; i < kInsertSlots; ++i)
        effects_[i] =
            FRef<PMidiEffectBase>::adopt(new PMidiEffectBase(PMidiEffectBase::kNoEffect, this, i, true, false));
    for (int32_t j = 0; j < kSendSlots; ++j)
        effects_[kSendBase + j] =
            FRef<PMidiEffectBase>::adopt(new PMidiEffectBase(PMidiEffectBase::kNoEffect, this, j, false, true));
}

void PMidiChannel::makeSplitters()
{
    const int32_t number = track_ ? track_->getTrackNumber() : 0;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " %d", int(number));
    splitter1_ = FRef<PMidiEffectBase>::adopt(
        new PMidiEffectBase((std::string("Splitter1 ") + suffix).c_str(), this, 0, false, false));
    splitter2_ = FRef<PMidiEffectBase>::adopt(
        new PMidiEffectBase((std::string("Splitter2 ") + suffix).c_str(), this, 0, false, false));
}

void PMidiChannel::bindSlotValues()
{
    for (int32_t i = 0; i < kInsertSlots; ++i) {
        insertChoice_[i].setTarget(this, kInsertChoiceTag + i);
        insertOnValue_[i].setTarget(this, kInsertOnTag + i);
        insertOnValue_[i].setValue(insertOn_[i] ? 1 : 0);
        insertEdit_[i].setTarget(this, kInsertEditTag + i);
    }
    for (int32_t j = 0; j < kSendSlots; ++j) {
        sendChoice_[j].setTarget(this, kSendChoiceTag + j);
        sendOnValue_[j].setTarget(this, kSendOnTag + j);
        sendOut_[j].setTarget(this, kSendOutTag + j);
        sendPreValue_[j].setTarget(this, kSendPreTag + j);
        sendEdit_[j].setTarget(this, kSendEditTag + j);
        if (sendChannel_[j].getValue() < 0 && sendOnValue_[j].getValue() == 0)
            sendChannel_[j].setValue(0);
    }
    tparamsBypass_.setTarget(this, kTrackParametersBypassTag);
    insertActive_.setTarget(this, kInsertActiveTag);
    sendActive_.setTarget(this, kSendActiveTag);
}

PMidiEffectBase* PMidiChannel::getInsertEffect(int32_t slot) const
{
    return slot >= 0 && slot < kInsertSlots ? effects_[slot].get() : nullptr;
}

PMidiEffectBase* PMidiChannel::getSendEffect(int32_t send) const
{
    return send >= 0 && send < kSendSlots ? effects_[kSendBase + send].get() : nullptr;
}

bool PMidiChannel::isInsertOn(int32_t slot) const
{
    return slot >= 0 && slot < kInsertSlots && insertOn_[slot].load(std::memory_order_relaxed);
}

bool PMidiChannel::isSendOn(int32_t send) const
{
    return send >= 0 && send < kSendSlots && sendOn_[send].load(std::memory_order_relaxed);
}

bool PMidiChannel::isSendPre(int32_t send) const
{
    return send >= 0 && send < kSendSlots && sendPre_[send].load(std::memory_order_relaxed);
}

int32_t PMidiChannel::getSendChannel(int32_t send) const
{
    return send >= 0 && send < kSendSlots ? sendChannel_[send].getValue() : -1;
}

void PMidiChannel::setInsertOnFlag(int32_t slot, bool on)
{
    if (slot >= 0 && slot < kInsertSlots)
        insertOn_[slot] = on;
}

void PMidiChannel::setSendOnFlag(int32_t send, bool on)
{
    if (send >= 0 && send < kSendSlots)
        sendOn_[send] = on;
}

void PMidiChannel::rebuildRouting()
{
    PPort* input = getInput();
    PPort* output = getOutput();
    if (!input || !output)
        return;
    PPort* feeding = input->countConnections() > 0 ? input->getConnection(0) : nullptr;
    PPort* fed = nullptr;
    for (int32_t i = 0; i < output->countConnections() && !fed; ++i)
        if (PPort* peer = output->getConnection(i); peer && (peer->getFlags() & PPort::kRegistered))
            fed = peer;
    if (track_)
        track_->disconnectDrumMapInput();

    PPort* first = splitter1_->getOutput(0);
    PPort* last = splitter2_->getInput(0);
    (void)input->disconnectAll();
    (void)first->disconnectAll();
    (void)last->disconnectAll();
    (void)output->disconnectAll();
    for (int32_t i = 0; i < kInsertSlots; ++i) {
        (void)effects_[i]->getInput(0)->disconnectAll();
        (void)effects_[i]->getOutput(0)->disconnectAll();
    }
    const bool sendsOn = !areSendsBypassed();
    for (int32_t j = 0; j < kSendSlots; ++j)
        if (sendsOn && isSendPre(j))
            (void)first->connect(getSendEffect(j)->getInput(0));
    (void)first->connect(effects_[0]->getInput(0));
    PMidiEffectBase* previous = effects_[0].get();
    for (int32_t i = 1; i < kInsertSlots && !areInsertsBypassed(); ++i)
        if (!effects_[i]->isEmpty()) {
            (void)previous->getOutput(0)->connect(effects_[i]->getInput(0));
            previous = effects_[i].get();
        }
    (void)previous->getOutput(0)->connect(last);
    for (int32_t j = 0; j < kSendSlots; ++j)
        if (sendsOn && !isSendPre(j))
            (void)output->connect(getSendEffect(j)->getInput(0));
    splitter2_->setFinalOutput(true);

    if (feeding)
        (void)feeding->connect(input);
    if (fed)
        (void)output->connect(fed);
    if (track_)
        track_->connectDrumMapInput();
}

bool PMidiChannel::setInsertEffect(PMidiEffectBase* effect, int32_t slot)
{
    if (!effect || slot < 0 || slot >= kInsertSlots)
        return false;
    effect->attach(this, slot, true, false);
    FRef<PMidiEffectBase> old = std::move(effects_[slot]);
    effects_[slot] = FRef<PMidiEffectBase>::retain(effect);
    rebuildRouting();
    if (old) {
        old->closeEditor();
        old->deactivate();
    }
    if (active_)
        effect->activate();
    changed(1);
    return true;
}

bool PMidiChannel::setSendEffect(PMidiEffectBase* effect, int32_t send)
{
    if (!effect || send < 0 || send >= kSendSlots)
        return false;
    FRef<PMidiEffectBase> old = std::move(effects_[kSendBase + send]);
    if (old)
        old->closeEditor();
    effect->attach(this, send, false, true);
    effects_[kSendBase + send] = FRef<PMidiEffectBase>::retain(effect);
    // The new send goes where the old one went.
    PPort* oldOutput = old ? old->getOutput(0) : nullptr;
    if (oldOutput && oldOutput->countConnections() > 0) {
        PPort* destination = oldOutput->getConnection(0);
        (void)oldOutput->disconnectAll();
        (void)effect->getOutput(0)->connect(destination);
        sendOut_[send].changed(2);
    }
    rebuildRouting();
    if (old) {
        (void)old->getInput(0)->disconnectAll();
        old->deactivate();
    }
    if (active_)
        effect->activate();
    changed(1);
    return true;
}

bool PMidiChannel::chooseEffect(bool insert, int32_t index, int32_t choice)
{
    if (insert ? (index < 0 || index >= kInsertSlots) : (index < 0 || index >= kSendSlots))
        return false;
    PEffectListValue& value = insert ? insertChoice_[index] : sendChoice_[index];
    UIntValue& edit = insert ? insertEdit_[index] : sendEdit_[index];
    value.setValue(choice);
    if (edit.getValue() != 0) {
        if (PMidiEffectBase* effect = insert ? getInsertEffect(index) : getSendEffect(index))
            effect->closeEditor();
        edit.setValue(0);
    }
    notifySlotViews(!insert, insert ? index - 1 : index);
    return true;
}

void PMidiChannel::releaseEffects()
{
    for (int32_t i = 0; i < kInsertSlots + kSendSlots; ++i)
        if (effects_[i]) {
            effects_[i]->closeEditor();
            effects_[i]->deactivate();
            effects_[i].reset();
        }
    for (UValueProxy& out : sendOut_)
        out.setValueObject(nullptr);
    splitter1_.reset();
    splitter2_.reset();
    if (PMidiEffectBase* transformer = effects_[kInsertSlots + kSendSlots].get())
        transformer->closeEditor();
}

void PMidiChannel::closeEffectEditors()
{
    for (const FRef<PMidiEffectBase>& effect : effects_)
        if (effect)
            effect->closeEditor();
}

void PMidiChannel::activate()
{
    active_ = true;
    for (int32_t i = 0; i < kInsertSlots + kSendSlots; ++i)
        if (effects_[i])
            effects_[i]->activate();
}

void PMidiChannel::deactivate()
{
    closeEffectEditors();
    for (int32_t i = 0; i < kInsertSlots + kSendSlots; ++i)
        if (effects_[i])
            effects_[i]->deactivate();
    active_ = false;
}

void PMidiChannel::restartEffect(PMidiEffectBase* effect)
{
    if (!effect)
        return;
    effect->deactivate();
    effect->activate();
}

void PMidiChannel::updateInsertActive()
{
    bool any = false;
    for (int32_t i = 1; i < kInsertSlots; ++i)
        any = any || insertOnValue_[i].getValue() > 0;
    insertActive_.setValue(any ? 1 : 0);
}

void PMidiChannel::updateSendActive()
{
    bool any = false;
    for (const UIntValue& on : sendOnValue_)
        any = any || on.getValue() > 0;
    sendActive_.setValue(any ? 1 : 0);
}

int32_t PMidiChannel::countSlots(bool send) const { return send ? kAvailableSends : kAvailableInserts; }

bool PMidiChannel::isSlotEmpty(int32_t row, bool send) const
{
    if (row < 0 || row >= countSlots(send))
        return true;
    PMidiEffectBase* effect = send ? getSendEffect(row) : getInsertEffect(row + 1);
    return !effect || effect->isEmpty();
}

// No slot views register with the channel yet, so there is nobody to tell.
void PMidiChannel::notifySlotViews(bool, int32_t) {}

PMidiEffectBase* PMidiChannel::createEffect(const char* name)
{
    if (!name || std::strcmp(name, PMidiEffectBase::kNoEffect) == 0)
        return new PMidiEffectBase(PMidiEffectBase::kNoEffect, this, 0, true, false);
    FComponentRegistry* registry = FComponentRegistry::get();
    CmObject* made = registry ? registry->createInstance(this, PMidiEffectBase::kModuleCategory, name) : nullptr;
    auto* effect = fCast<PMidiEffectBase>(made);
    if (!effect) {
        if (made)
            made->release();
        return nullptr;
    }
    effect->setName(name);
    return effect;
}

void PMidiChannel::installChosenEffect(bool insert, int32_t index)
{
    PEffectListValue& choice = insert ? insertChoice_[index] : sendChoice_[index];
    UIntValue& on = insert ? insertOnValue_[index] : sendOnValue_[index];
    UIntValue& edit = insert ? insertEdit_[index] : sendEdit_[index];
    PMidiEffectBase* current = insert ? getInsertEffect(index) : getSendEffect(index);
    if (edit.getValue() != 0) {
        if (current)
            current->closeEditor();
        edit.setValue(0);
    }
    if (PMidiEffectBase* effect = createEffect(choice.getChosenName())) {
        (void)(insert ? setInsertEffect(effect, index) : setSendEffect(effect, index));
        effect->release();
    }
    current = insert ? getInsertEffect(index) : getSendEffect(index);
    const bool empty = !current || current->isEmpty();
    on.setUserValue(empty ? 0 : 1);
    edit.setUserValue(empty ? 0 : 1);
    notifySlotViews(!insert, insert ? index - 1 : index);
}

bool PMidiChannel::applySlotChange(UValue* value)
{
    const int32_t tag = value->getTag();
    const bool on = value->getValue() > 0;
    switch (tag) {
    case kInsertsBypassTag: {
        // Toggled whatever the value says: the button and the Ctrl shortcut both mean "the other way".
        const bool bypassed = !areInsertsBypassed();
        insertsBypassed_ = bypassed;
        if (bypassed) {
            FMessage deactivate("Deactivate");
            (void)splitter1_->handleMessage(deactivate);
        }
        rebuildRouting();
        if (!bypassed && splitter1_) {
            FMessage relocate("Relocate");
            (void)splitter1_->handleMessage(relocate);
        }
        return true;
    }
    case kSendsBypassTag:
        sendsBypassed_ = value->getValue() != 0;
        rebuildRouting();
        return PMixerChannel::applyParameterChange(value, -1.0);
    case kTrackParametersBypassTag: {
        const int32_t next = value->getValue() == 0 ? 1 : 0;
        insertOnValue_[0].setUserValue(next);
        insertOn_[0] = next != 0;
        return true;
    }
    case kInsertActiveTag:
    case kSendActiveTag:
        updateInsertActive();
        updateSendActive();
        return true;
    default:
        break;
    }
    for (int32_t i = 0; i < kInsertSlots; ++i) {
        if (tag == kInsertChoiceTag + i) {
            installChosenEffect(true, i);
            return true;
        }
        if (tag == kInsertOnTag + i) {
            if (on)
                restartEffect(getInsertEffect(i));
            insertOn_[i] = on;
            updateInsertActive();
            return true;
        }
        if (tag == kInsertEditTag + i) {
            PMidiEffectBase* effect = getInsertEffect(i);
            if (!effect || !effect->hasEditor())
                value->setValue(0);
            else if (on)
                (void)effect->openEditor(insertEditorTitle(i).c_str());
            else
                effect->closeEditor();
            return true;
        }
    }
    for (int32_t j = 0; j < kSendSlots; ++j) {
        PMidiEffectBase* send = getSendEffect(j);
        if (tag == kSendChoiceTag + j) {
            installChosenEffect(false, j);
        } else if (tag == kSendOnTag + j) {
            if (on)
                restartEffect(send);
            sendOn_[j] = on;
            rebuildRouting();
            updateSendActive();
        } else if (tag == kSendOutTag + j) {
            // Without port choices yet, a send is led to its port by connecting its output directly.
            value->changed(2);
        } else if (tag == kSendPreTag + j) {
            sendPre_[j] = on;
            restartEffect(send);
            rebuildRouting();
        } else if (tag == kSendEditTag + j) {
            if (!send || !send->hasEditor())
                value->setValue(0);
            else if (on)
                (void)send->openEditor(sendEditorTitle(j).c_str());
            else
                send->closeEditor();
        } else {
            continue;
        }
        return true;
    }
    return true;
}

std::string PMidiChannel::insertEditorTitle(int32_t slot)
{
    return std::string(getName().getText()) + " Insert " + char('0' + slot);
}

std::string PMidiChannel::sendEditorTitle(int32_t send)
{
    return std::string(getName().getText()) + " " + sendText.getText() + " " + char('0' + send);
}

UValue* PMidiChannel::getSlotValue(const char* name)
{
    const int32_t c = currentSlot_;
    const bool sendSlot = c >= 0 && c < kSendSlots;
    const bool insertSlot = c >= 0 && c < kInsertSlots;
    struct Named {
        const char* name;
        bool send;
        UValue* value;
    };
    const Named named[] = {
        {"sendOut", true, sendSlot ? &sendOut_[c] : nullptr},
        {"sendChannel", true, sendSlot ? &sendChannel_[c] : nullptr},
        {"sendEdit", true, sendSlot ? &sendEdit_[c] : nullptr},
        {"sendOn", true, sendSlot ? &sendOnValue_[c] : nullptr},
        {"send", true, sendSlot ? &sendChoice_[c] : nullptr},
        {"sendPre", true, sendSlot ? &sendPreValue_[c] : nullptr},
        {"insert", false, insertSlot ? &insertChoice_[c] : nullptr},
        {"insertOn", false, insertSlot ? &insertOnValue_[c] : nullptr},
        {"insertEdit", false, insertSlot ? &insertEdit_[c] : nullptr},
    };
    for (const Named& entry : named)
        if (std::strcmp(name, entry.name) == 0)
            return entry.value;
    // "insertEdit1".."insertEdit5" name their slot whatever the current one.
    if (std::strncmp(name, "insertEdit", 10) == 0 && std::strlen(name) == 11) {
        const char digit = name[10];
        return digit >= '1' && digit <= '5' ? &insertEdit_[digit - '0'] : nullptr;
    }
    return nullptr;
}
