// The studio: devices by name and connections from ports to addresses.
#include "devices/pstudio.h"

#include <algorithm>
#include <cstring>

#include "devices/pdevice.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "devices/pport.h"
#include "devices/psolomutestate.h"

PStudio& PStudio::getInstance()
{
    static PStudio studio;
    return studio;
}

PStudio::~PStudio()
{
    for (PDevice* device : devices_)
        device->release();
}

void PStudio::addDevice(PDevice* device)
{
    if (device)
        devices_.push_back(device);
}

bool PStudio::removeDevice(PDevice* device)
{
    auto it = std::find(devices_.begin(), devices_.end(), device);
    if (it == devices_.end())
        return false;
    devices_.erase(it);
    device->release();
    return true;
}

PDevice* PStudio::findDevice(const char* name) const
{
    const char* wanted = name ? name : "";
    for (PDevice* device : devices_)
        if (std::strcmp(device->getName().getText(), wanted) == 0)
            return device;
    return nullptr;
}

bool PStudio::connect(PPort* port, const PPortAddress& address)
{
    if (!port)
        return false;
    connections_.push_back({port, address});
    PDevice* device = findDevice(address.deviceName.getText());
    const char* name = address.portName.getText();
    PPort* target = !device ? nullptr : port->isInput() ? device->findOutput(name) : device->findInput(name);
    return target && port->connect(target);
}

bool PStudio::disconnect(PPort* port, const PPortAddress& address)
{
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        if (it->port == port && it->address.isSamePort(address)) {
            connections_.erase(it);
            port->disconnectAll();
            return true;
        }
    return false;
}

PPort* PStudio::findFlaggedPeer(PPort* port) const
{
    if (!port)
        return nullptr;
    for (int32_t i = 0; i < port->countConnections(); ++i)
        if (PPort* peer = port->getConnection(i); peer && (peer->getFlags() & PPort::kRegistered))
            return peer;
    return nullptr;
}

PDeviceNode* PStudio::resolveNodeReference(const FNodeID*) const { return nullptr; }

// ---- Solo and mute handling ----

void PStudio::addSoloMuteClient(PSoloMuteState* client)
{
    if (!client || std::find(soloClients_.begin(), soloClients_.end(), client) != soloClients_.end())
        return;
    soloClients_.push_back(client);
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
}

void PStudio::setSolo(PSoloMuteState* client, bool on)
{
    if (!client || client->isSolo() == on)
        return;
    // The mutes the user set come back when the last solo ends.
    if (on && soloCount_ == 0)
        for (PSoloMuteState* each : soloClients_)
            each->saveUserMute();
    client->setSolo(client->applySolo(on));
    if (client->isSolo() == on) {
        if (on)
            ++soloCount_;
        else if (soloCount_ > 0)
            --soloCount_;
    }
    updateMutes();
}

void PStudio::setMute(PSoloMuteState* client, bool on)
{
    if (!client)
        return;
    if (soloCount_ != 0) {
        // Muting during a solo takes the client out of the solo, unmuting puts it in.
        setSolo(client, !on);
        return;
    }
    client->setMute(client->applyMute(on));
    client->saveUserMute();
}

void PStudio::updateMutes()
{
    for (PSoloMuteState* client : soloClients_) {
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
}

void PStudio::registerPanel(const char* name, PDevice* device, PanelCallback callback)
{
    panels_.push_back(Panel{name ? name : "", device, callback});
}

void PStudio::unregisterPanel(const char* name, PDevice* device)
{
    const std::string key = name ? name : "";
    for (auto it = panels_.begin(); it != panels_.end(); ++it)
        if (it->name == key && it->device == device) {
            panels_.erase(it);
            return;
        }
}

const char* PStudio::getPanelName(int32_t index) const
{
    return index >= 0 && index < countPanels() ? panels_[size_t(index)].name.c_str() : nullptr;
}

bool PStudio::openPanel(int32_t index)
{
    if (index < 0 || index >= countPanels() || !panels_[size_t(index)].callback)
        return false;
    panels_[size_t(index)].callback(panels_[size_t(index)].device);
    return true;
}

bool PStudio::getSettingValue(const char* section, const char* key, int32_t& out)
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* defaults = pool ? pool->getSection(section, 0, true) : nullptr;
    return defaults && defaults->findInt(key, &out);
}

bool PStudio::setSettingValue(const char* section, const char* key, int32_t value)
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* defaults = pool ? pool->getSection(section, 0, true) : nullptr;
    return defaults && defaults->setInt(key, value);
}
