// The JACK driver: ports of our own, the engine in the process callback, physical ports connected.
#include "vurovo/jackdriver.h"

#ifdef VUROVO_HAVE_JACK

#include "vurovo/engine.h"
#include "vurovo/launcher.h"
#include "vurovo/systemlog.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <chrono>

namespace vurovo {

bool JackDriver::open(Engine& engine, int, int, std::string& error)
{
    close();
    routeJackMessages();
    jack_status_t status{};
    client_ = jack_client_open("Oxbeam ZQ", JackNoStartServer, &status);
    if (!client_) {
        error = "No JACK server is running.";
        return false;
    }
    engine_ = &engine;
    for (int i = 0; i < kPorts; ++i) {
        const std::string in = "in_" + std::to_string(i + 1);
        const std::string out = "out_" + std::to_string(i + 1);
        inputs_.push_back(jack_port_register(client_, in.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        outputs_.push_back(jack_port_register(client_, out.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
        if (!inputs_.back() || !outputs_.back()) {
            error = "The JACK server refused the engine's ports.";
            close();
            return false;
        }
    }
    if (jack_get_buffer_size(client_) > static_cast<jack_nframes_t>(kMaxBlock)) {
        error = "The JACK buffer is larger than the engine's largest block.";
        close();
        return false;
    }
    jack_set_process_callback(client_, &JackDriver::process, this);
    if (jack_activate(client_) != 0) {
        error = "The JACK server did not start the engine's client.";
        close();
        return false;
    }
    // Our outputs and inputs go to the machine's sound ports in order, as far as there are some.
    for (bool output : {true, false}) {
        const char** physical = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsPhysical | (output ? JackPortIsInput : JackPortIsOutput));
        for (int i = 0; physical && physical[i] && i < kPorts; ++i) {
            if (output)
                jack_connect(client_, jack_port_name(outputs_[i]), physical[i]);
            else if (jack_connect(client_, physical[i], jack_port_name(inputs_[i])) == 0) {
                physicalInputs_.resize(static_cast<size_t>(i) + 1);
                physicalInputs_[i] = physical[i];
            }
        }
        if (physical)
            jack_free(physical);
    }
    return true;
}

void JackDriver::close()
{
    if (client_) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    client_ = nullptr;
    inputs_.clear();
    outputs_.clear();
    physicalInputs_.clear();
}

bool JackDriver::canMonitor() const
{
    for (const std::string& name : physicalInputs_)
        if (jack_port_t* port = client_ && !name.empty() ? jack_port_by_name(client_, name.c_str()) : nullptr)
            if (jack_port_flags(port) & JackPortCanMonitor)
                return true;
    return false;
}

bool JackDriver::monitorInput(int port, bool on)
{
    if (!client_ || port < 0 || port >= static_cast<int>(physicalInputs_.size()) || physicalInputs_[port].empty())
        return false;
    jack_port_t* physical = jack_port_by_name(client_, physicalInputs_[port].c_str());
    if (!physical || !(jack_port_flags(physical) & JackPortCanMonitor))
        return false;
    return jack_port_request_monitor_by_name(client_, physicalInputs_[port].c_str(), on ? 1 : 0) == 0;
}

bool JackDriver::openControlPanel() { return launchProgram({"qjackctl"}); }

bool JackDriver::transport(int64_t& frame, bool& rolling)
{
    if (!client_)
        return false;
    jack_position_t position{};
    const jack_transport_state_t state = jack_transport_query(client_, &position);
    frame = position.frame;
    rolling = state == JackTransportRolling;
    return true;
}

int JackDriver::process(uint32_t frames, void* self)
{
    auto* driver = static_cast<JackDriver*>(self);
    const float* inputs[kPorts];
    float* outputs[kPorts];
    for (int i = 0; i < kPorts; ++i) {
        inputs[i] = static_cast<const float*>(jack_port_get_buffer(driver->inputs_[i], frames));
        outputs[i] = static_cast<float*>(jack_port_get_buffer(driver->outputs_[i], frames));
    }
    const double nanos = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count());
    driver->engine_->processBlock(inputs, kPorts, outputs, kPorts, static_cast<int>(frames), nanos);
    return 0;
}

bool JackDriver::supportsRate(int rate) const { return !client_ || static_cast<int>(jack_get_sample_rate(client_)) == rate; }

int JackDriver::actualSampleRate() const { return client_ ? static_cast<int>(jack_get_sample_rate(client_)) : 0; }

int JackDriver::actualBlockSize() const { return client_ ? static_cast<int>(jack_get_buffer_size(client_)) : 0; }

std::string JackDriver::portName(bool output, int port) const
{
    return std::string(output ? "JACK Out " : "JACK In ") + std::to_string(port + 1);
}

std::string JackDriver::jackPortName(bool output, int port) const
{
    const auto& ports = output ? outputs_ : inputs_;
    return port >= 0 && port < static_cast<int>(ports.size()) ? jack_port_name(ports[port]) : std::string();
}

int JackDriver::inputLatency() const
{
    if (!client_)
        return 0;
    jack_latency_range_t range{};
    jack_port_get_latency_range(inputs_[0], JackCaptureLatency, &range);
    return static_cast<int>(range.max) + actualBlockSize();
}

int JackDriver::outputLatency() const
{
    if (!client_)
        return 0;
    jack_latency_range_t range{};
    jack_port_get_latency_range(outputs_[0], JackPlaybackLatency, &range);
    return static_cast<int>(range.max) + actualBlockSize();
}

} // namespace vurovo

#endif
