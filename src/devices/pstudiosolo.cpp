// The studio's solo and mute handling over its registered clients: solo with the others muted and
// their own mutes given back, exclusive solo, solo safe, link groups, followers and parents.
#include "devices/pstudio.h"

#include <algorithm>

#include "devices/pinputmodifiers.h"
#include "devices/psolomutestate.h"
#include "frame/values/uvalue.h"

namespace {

// Keeps an exclusive solo from starting another while it ends the others.
int32_t gExclusiveDepth = 0;

bool isExclusive(int32_t soloMode)
{
    const int32_t keys = pinput::getEventModifiers();
    return soloMode == 1 ? !(keys & pinput::kShift) : (keys & pinput::kCtrl) != 0;
}

} // namespace

void PStudio::addSoloMuteClient(PSoloMuteState* client)
{
    if (!client || std::find(soloClients_.begin(), soloClients_.end(), client) != soloClients_.end())
        return;
    soloClients_.push_back(client);
    // While a project's devices are read, the load ends by applying every client's flags again.
    if (loadingProjectDevices_)
        return;
    if (client->isSolo()) {
        client->setSolo(false);
        setSolo(client, true);
    } else if (client->isMute()) {
        client->setMute(false);
        setMute(client, true);
    } else if (soloCount_ != 0) {
        client->setMute(client->applyMute(true));
    }
}

void PStudio::removeSoloMuteClient(PSoloMuteState* client)
{
    auto it = std::find(soloClients_.begin(), soloClients_.end(), client);
    if (it == soloClients_.end())
        return;
    if (client->isSolo()) {
        setSolo(client, false);
        client->setSolo(true);
    }
    soloClients_.erase(std::find(soloClients_.begin(), soloClients_.end(), client));
    if (currentSoloClient_ == client)
        currentSoloClient_ = nullptr;
}

PSoloMuteState* PStudio::getSoloMuteClient(int32_t index) const
{
    return index >= 0 && index < countSoloMuteClients() ? soloClients_[size_t(index)] : nullptr;
}

void PStudio::setSolo(PSoloMuteState* client, bool on)
{
    if (!client || client->isSolo() == on)
        return;
    if (on) {
        currentSoloClient_ = client;
        // The mutes the user set come back when the last solo ends.
        if (soloCount_ == 0)
            for (PSoloMuteState* each : soloClients_)
                each->saveUserMute();
    }
    if (on && gExclusiveDepth == 0 && isExclusive(soloMode_)) {
        ++gExclusiveDepth;
        for (PSoloMuteState* other : std::vector<PSoloMuteState*>(soloClients_))
            if (other != client)
                setSoloState(other, false);
        soloCount_ = 0;
        --gExclusiveDepth;
    }
    setSoloState(client, on);
    updateMutes();
    currentSoloClient_ = nullptr;
}

void PStudio::setSoloState(PSoloMuteState* client, bool on)
{
    if (!client || client->isSolo() == on)
        return;
    applySolo(client, on);
    client->soloFollowers(on);
}

void PStudio::applySolo(PSoloMuteState* client, bool on)
{
    if (!client || client->isSolo() == on)
        return;
    // A client muted before the solo is not drawn into someone else's solo by a relation.
    if (currentSoloClient_ && currentSoloClient_ != client && !currentSoloClient_->isLinkedWith(client) &&
        client->getUserMute())
        return;
    client->setSolo(client->applySolo(on));
    // Counted only when the owner took the change.
    if (client->isSolo() == on) {
        if (on)
            ++soloCount_;
        else if (soloCount_ > 0)
            --soloCount_;
    }
    client->soloLinked(on);
    client->updateParentSolo(on);
}

void PStudio::setMute(PSoloMuteState* client, bool on)
{
    if (!client)
        return;
    if (soloCount_ != 0) {
        // Muting during a solo takes the client out of the solo, unmuting puts it in.
        setSolo(client, !on);
    } else {
        client->setMute(client->applyMute(on));
        client->saveUserMute();
        client->muteLinked(on);
        client->muteFollowers(on);
    }
    (void)updateSoloValue();
    (void)updateMuteValue();
}

void PStudio::setSoloSafe(PSoloMuteState* client, bool on)
{
    if (!client)
        return;
    auto markGroup = [client, on] {
        client->setSoloSafe(on);
        if (const PSoloMuteState::List* group = client->getLinkGroup())
            for (PSoloMuteState* member : *group)
                member->setSoloSafe(on);
    };
    if (on) {
        if (client->isSolo())
            setSolo(client, false);
        markGroup();
        client->setMute(client->applyMute(false));
    } else {
        markGroup();
        // The solo in force takes the client in again: it is muted like every other client that
        // is not soloed. (Ending a solo of its own here would count down a solo it never had.)
        if (soloCount_ != 0 && !client->isSolo())
            client->setMute(client->applyMute(true));
    }
    (void)updateMuteValue();
}

void PStudio::updateMutes()
{
    for (PSoloMuteState* client : std::vector<PSoloMuteState*>(soloClients_)) {
        if (client->isSoloSafe())
            continue;
        if (soloCount_ != 0) {
            if (client->isSolo() == client->isMute())
                client->setMute(client->applyMute(!client->isSolo()));
        } else {
            client->restoreUserMute();
            client->setSolo(client->applySolo(false));
        }
    }
    (void)updateSoloValue();
    (void)updateMuteValue();
}

void PStudio::clearSolo()
{
    for (PSoloMuteState* client : std::vector<PSoloMuteState*>(soloClients_))
        setSoloState(client, false);
    updateMutes();
    soloCount_ = 0;
    (void)updateSoloValue();
    (void)updateMuteValue();
}

void PStudio::clearMute()
{
    if (soloCount_ == 0)
        for (PSoloMuteState* client : std::vector<PSoloMuteState*>(soloClients_))
            setMute(client, false);
    (void)updateSoloValue();
    (void)updateMuteValue();
}

void PStudio::reapplySoloMute()
{
    std::vector<PSoloMuteState*> soloed;
    std::vector<PSoloMuteState*> muted;
    for (PSoloMuteState* client : soloClients_) {
        if (client->isSolo())
            soloed.push_back(client);
        else if (client->isMute())
            muted.push_back(client);
    }
    if (!soloed.empty()) {
        // The loaded flags are the whole truth: the solo is counted anew from them.
        soloCount_ = 0;
        for (PSoloMuteState* client : soloed) {
            client->setSolo(false);
            setSolo(client, true);
        }
        return;
    }
    for (PSoloMuteState* client : muted) {
        client->setMute(false);
        setMute(client, true);
    }
}

bool PStudio::isAnyMuted() const
{
    return std::any_of(soloClients_.begin(), soloClients_.end(), [](auto* client) { return client->isMute(); });
}

UValue* PStudio::updateSoloValue()
{
    if (!soloValue_)
        soloValue_ = new UValue;
    soloValue_->setValue(soloCount_ != 0 ? 1 : 0);
    soloValue_->setTarget(this, kSoloValueTag);
    return soloValue_;
}

UValue* PStudio::updateMuteValue()
{
    if (!muteValue_)
        muteValue_ = new UValue;
    muteValue_->setValue(isAnyMuted() ? 1 : 0);
    muteValue_->setTarget(this, kMuteValueTag);
    return muteValue_;
}

void PStudio::releaseSoloMuteValues()
{
    for (UValue** value : {&soloValue_, &muteValue_})
        if (*value) {
            (*value)->setTarget(nullptr, 0);
            (*value)->release();
            *value = nullptr;
        }
}

bool PStudio::handleSoloMuteValue(CmObject* sender, int32_t code)
{
    if (!sender || code != 1 || (sender != soloValue_ && sender != muteValue_))
        return false;
    // The displays only switch off: a user change of either ends every solo or every mute.
    if (sender == soloValue_)
        clearSolo();
    else
        clearMute();
    return true;
}
