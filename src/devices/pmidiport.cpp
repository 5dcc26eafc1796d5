// MIDI input and output ports, the devices that own them and their lookup in the studio.
#include "devices/pmidiport.h"

#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PMidiInput, 0)
OX_REGISTER_CLASS(PMidiOutput, 0)
OX_REGISTER_CLASS(PMidiPortDevice, 0)

bool PMidiOutput::connectInput(PMidiInput* input)
{
    const int32_t count = count_.load(std::memory_order_relaxed);
    if (!input || count >= kMaxTargets || !connect(input))
        return false;
    targets_[size_t(count)] = input->getSink();
    count_.store(count + 1, std::memory_order_release);
    return true;
}

void PMidiOutput::disconnectInputs()
{
    count_.store(0, std::memory_order_release);
    targets_.fill(nullptr);
    disconnectAll();
}

bool PMidiOutput::disconnectInput(PMidiInput* input)
{
    if (!input || !disconnect(input))
        return false;
    // Close the gap so that the senders' table stays dense.
    // (one entry: inputs may share a sink).
    const int32_t count = count_.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < count; ++i)
        if (targets_[size_t(i)] == input->getSink()) {
            for (int32_t j = i + 1; j < count; ++j)
                targets_[size_t(j - 1)] = targets_[size_t(j)];
            targets_[size_t(count - 1)] = nullptr;
            count_.store(count - 1, std::memory_order_release);
            break;
        }
    return true;
}

void PMidiInput::disconnectSources()
{
    while (true) {
        PPort* peer = nullptr;
        for (int32_t i = 0; (peer = getPeer(i)) != nullptr; ++i)
            if (fCast<PMidiOutput>(peer))
                break;
        if (!peer)
            return;
        (void)static_cast<PMidiOutput*>(peer)->disconnectInput(this);
    }
}

bool PMidiOutput::send(const PMidiEvent& event)
{
    bool taken = false;
    const int32_t count = count_.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
        if (PMidiSink* target = targets_[size_t(i)])
            taken = target->send(event) || taken;
    return taken;
}

PMidiPortDevice::~PMidiPortDevice()
{
    for (PMidiOutput* output : outputs_) {
        output->disconnectInputs();
        output->release();
    }
    for (PMidiInput* input : inputs_) {
        input->disconnectAll();
        input->release();
    }
}

PMidiInput* PMidiPortDevice::addInput(const char* name, PMidiSink* sink)
{
    auto* input = new PMidiInput(this, name, sink);
    inputs_.push_back(input);
    return input;
}

PMidiOutput* PMidiPortDevice::addOutput(const char* name)
{
    auto* output = new PMidiOutput(this, name);
    outputs_.push_back(output);
    return output;
}

PPort* PMidiPortDevice::findPort(const char* name)
{
    if (!name)
        return nullptr;
    for (PMidiInput* input : inputs_)
        if (input->getName().compare(name) == 0)
            return input;
    for (PMidiOutput* output : outputs_)
        if (output->getName().compare(name) == 0)
            return output;
    return nullptr;
}

PMidiInput* PMidiPortDevice::getInput(int32_t index) const
{
    return index >= 0 && index < int32_t(inputs_.size()) ? inputs_[size_t(index)] : nullptr;
}

PMidiOutput* PMidiPortDevice::getOutput(int32_t index) const
{
    return index >= 0 && index < int32_t(outputs_.size()) ? outputs_[size_t(index)] : nullptr;
}

std::vector<PMidiInput*> findStudioMidiInputs()
{
    std::vector<PMidiInput*> inputs;
    const PStudio& studio = PStudio::getInstance();
    for (int32_t i = 0; i < studio.countDevices(); ++i)
        if (auto* device = fCast<PMidiPortDevice>(studio.getDevice(i)))
            for (int32_t j = 0; j < device->countInputs(); ++j)
                inputs.push_back(device->getInput(j));
    return inputs;
}

std::vector<PMidiOutput*> findStudioMidiOutputs()
{
    std::vector<PMidiOutput*> outputs;
    const PStudio& studio = PStudio::getInstance();
    for (int32_t i = 0; i < studio.countDevices(); ++i)
        if (auto* device = fCast<PMidiPortDevice>(studio.getDevice(i)))
            for (int32_t j = 0; j < device->countOutputs(); ++j)
                outputs.push_back(device->getOutput(j));
    return outputs;
}

PMidiOutput* findStudioMidiOutput(const char* device, const char* port)
{
    PDevice* found = device ? PStudio::getInstance().findDevice(device) : nullptr;
    PPort* output = found ? found->findPort(port) : nullptr;
    return output ? fCast<PMidiOutput>(output) : nullptr;
}

PMidiInput* findStudioMidiInput(const char* device, const char* port)
{
    PDevice* found = device ? PStudio::getInstance().findDevice(device) : nullptr;
    PPort* input = found ? found->findPort(port) : nullptr;
    return input ? fCast<PMidiInput>(input) : nullptr;
}
