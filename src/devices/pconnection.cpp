// Resolving and dropping a connection record.
#include "devices/pconnection.h"

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PConnection, 0)

void PConnection::resolve()
{
    if (!port)
        return;
    if (PDevice* device = PStudio::getInstance().findDevice(address.deviceName.getText())) {
        const char* name = address.portName.getText();
        peer = port->isInput() ? device->findOutput(name) : device->findInput(name);
    }
    if (peer && !port->isConnectedTo(peer))
        (void)port->connect(peer);
}

void PConnection::disconnect()
{
    if (port && peer)
        (void)port->disconnect(peer);
}
