// The studio's solo and mute handling over its registered clients.
#include "devices/pstudio.h"

#include <algorithm>

#include "devices/psolomutestate.h"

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
