// The JACK MIDI client: ports, the rings between our threads and the process callback, and the
// input thread.
#include "platform/midi/jackmidi.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Each message in a ring: this header, then its bytes.
struct Header {
    int64_t masterTime; // 100 ns units; 0: at once
    int32_t count;
};

constexpr size_t kRingBytes = 512 * 1024;

} // namespace

struct JackMidiClient::Port {
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* ring = nullptr;
    std::atomic<bool> active{false};
    std::atomic<MidiBytesHandler> handler{nullptr};
    std::atomic<void*> context{nullptr};
    std::string peer;
    std::atomic<int32_t> dropped{0};
};

JackMidiClient::JackMidiClient() = default;

JackMidiClient::~JackMidiClient()
{
    if (client_)
        jack_deactivate(client_);
    if (reader_.joinable()) {
        reading_.store(false, std::memory_order_release);
        const uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        reader_.join();
    }
    if (client_)
        jack_client_close(client_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    for (auto& port : outputs_)
        if (port && port->ring)
            jack_ringbuffer_free(port->ring);
    for (auto& port : inputs_)
        if (port && port->ring)
            jack_ringbuffer_free(port->ring);
}

bool JackMidiClient::open(const char* clientName)
{
    if (client_)
        return true;
    jack_status_t status{};
    client_ = jack_client_open(clientName, JackNoStartServer, &status);
    if (!client_)
        return false;
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0 || jack_set_process_callback(client_, &JackMidiClient::process, this) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
        return false;
    }
    reading_.store(true, std::memory_order_release);
    reader_ = std::thread([this] { readLoop(); });
    if (jack_activate(client_) != 0) {
        reading_.store(false, std::memory_order_release);
        const uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        reader_.join();
        jack_client_close(client_);
        client_ = nullptr;
        return false;
    }
    return true;
}

int64_t JackMidiClient::getMasterClock() const { return int64_t(jack_get_time()) * 10; }

std::vector<MidiPortInfo> JackMidiClient::listPorts() const
{
    std::vector<MidiPortInfo> ports;
    if (!client_)
        return ports;
    const char** names = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, 0);
    std::vector<bool> physical;
    for (int32_t i = 0; names && names[i]; ++i) {
        jack_port_t* port = jack_port_by_name(client_, names[i]);
        if (!port || jack_port_is_mine(client_, port))
            continue;
        const int flags = jack_port_flags(port);
        MidiPortInfo info;
        info.name = names[i];
        info.readable = (flags & JackPortIsOutput) != 0;
        info.writable = (flags & JackPortIsInput) != 0;
        info.client = (flags & JackPortIsPhysical) ? 1 : 0;
        ports.push_back(info);
    }
    if (names)
        jack_free(names);
    std::stable_sort(ports.begin(), ports.end(), [](const MidiPortInfo& a, const MidiPortInfo& b) { return a.client > b.client; });
    return ports;
}

template <size_t Count>
int32_t JackMidiClient::claimPort(std::array<std::unique_ptr<Port>, Count>& ports,
                                  std::array<std::atomic<Port*>, Count>& published, const char* prefix, unsigned long flags)
{
    for (size_t slot = 0; slot < Count; ++slot) {
        std::unique_ptr<Port>& port = ports[slot];
        if (port && port->active.load())
            continue;
        if (!port) {
            // Registered once and kept: the process callback may be walking the ports.
            auto made = std::make_unique<Port>();
            made->port = jack_port_register(client_, (prefix + std::to_string(slot + 1)).c_str(), JACK_DEFAULT_MIDI_TYPE,
                                            flags, 0);
            made->ring = made->port ? jack_ringbuffer_create(kRingBytes) : nullptr;
            if (!made->ring)
                return -1;
            (void)jack_ringbuffer_mlock(made->ring);
            port = std::move(made);
            published[slot].store(port.get(), std::memory_order_release);
        }
        return int32_t(slot);
    }
    return -1;
}

int32_t JackMidiClient::openOutput(const MidiPortInfo& destination)
{
    const int32_t slot = client_ && destination.writable ? claimPort(outputs_, publishedOutputs_, "out_", JackPortIsOutput) : -1;
    if (slot < 0)
        return -1;
    Port& port = *outputs_[size_t(slot)];
    if (jack_connect(client_, jack_port_name(port.port), destination.name.c_str()) != 0)
        return -1;
    port.peer = destination.name;
    port.active.store(true, std::memory_order_release);
    return slot;
}

void JackMidiClient::closeOutput(int32_t ourPort)
{
    if (ourPort < 0 || ourPort >= kMaxOutputs || !outputs_[size_t(ourPort)])
        return;
    Port& port = *outputs_[size_t(ourPort)];
    port.active.store(false, std::memory_order_release);
    (void)jack_disconnect(client_, jack_port_name(port.port), port.peer.c_str());
}

bool JackMidiClient::write(int32_t ourPort, const uint8_t* bytes, int32_t count) { return writeAt(ourPort, 0, bytes, count); }

bool JackMidiClient::writeAt(int32_t ourPort, int64_t masterTime, const uint8_t* bytes, int32_t count)
{
    if (ourPort < 0 || ourPort >= kMaxOutputs || !bytes || count <= 0 || count > kMaxMessage)
        return false;
    Port* port = outputs_[size_t(ourPort)].get();
    if (!port || !port->active.load(std::memory_order_acquire))
        return false;
    if (jack_ringbuffer_write_space(port->ring) < sizeof(Header) + size_t(count))
        return false;
    const Header header{masterTime, count};
    jack_ringbuffer_write(port->ring, reinterpret_cast<const char*>(&header), sizeof header);
    jack_ringbuffer_write(port->ring, reinterpret_cast<const char*>(bytes), size_t(count));
    return true;
}

int32_t JackMidiClient::openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context)
{
    // Beyond the inputs that the input thread serves, -1.
    const int32_t slot = client_ && source.readable && handler ? claimPort(inputs_, publishedInputs_, "in_", JackPortIsInput) : -1;
    if (slot < 0)
        return -1;
    Port& port = *inputs_[size_t(slot)];
    port.handler.store(handler, std::memory_order_release);
    port.context.store(context, std::memory_order_release);
    if (jack_connect(client_, source.name.c_str(), jack_port_name(port.port)) != 0)
        return -1;
    port.peer = source.name;
    port.active.store(true, std::memory_order_release);
    return slot;
}

void JackMidiClient::closeInput(int32_t ourPort)
{
    if (ourPort < 0 || ourPort >= kMaxInputs || !inputs_[size_t(ourPort)])
        return;
    Port& port = *inputs_[size_t(ourPort)];
    port.active.store(false, std::memory_order_release);
    port.handler.store(nullptr, std::memory_order_release);
    (void)jack_disconnect(client_, port.peer.c_str(), jack_port_name(port.port));
}

// ---- JACK's real-time thread: never waits, never allocates ----

int JackMidiClient::process(uint32_t frames, void* self)
{
    auto* client = static_cast<JackMidiClient*>(self);
    const uint32_t cycleStart = jack_last_frame_time(client->client_);
    for (auto& slot : client->publishedOutputs_)
        if (Port* port = slot.load(std::memory_order_acquire))
            client->processOutput(*port, frames, cycleStart);
    bool received = false;
    for (auto& slot : client->publishedInputs_)
        if (Port* port = slot.load(std::memory_order_acquire)) {
            const size_t before = jack_ringbuffer_read_space(port->ring);
            client->processInput(*port, frames, cycleStart);
            received = received || jack_ringbuffer_read_space(port->ring) != before;
        }
    if (received) {
        const uint64_t one = 1;
        (void)!::write(client->wakeFd_, &one, sizeof one);
    }
    return 0;
}

void JackMidiClient::processOutput(Port& port, uint32_t frames, uint32_t cycleStart)
{
    void* buffer = jack_port_get_buffer(port.port, frames);
    jack_midi_clear_buffer(buffer);
    const bool active = port.active.load(std::memory_order_acquire);
    uint32_t last = 0;
    Header header{};
    while (jack_ringbuffer_read_space(port.ring) >= sizeof header) {
        jack_ringbuffer_peek(port.ring, reinterpret_cast<char*>(&header), sizeof header);
        if (jack_ringbuffer_read_space(port.ring) < sizeof header + size_t(header.count))
            break; // its bytes are still being written
        uint32_t offset = last;
        if (active && header.masterTime > 0) {
            const int64_t frame = int64_t(jack_time_to_frames(client_, jack_time_t(header.masterTime / 10))) - cycleStart;
            if (frame >= int64_t(frames))
                break; // a later cycle's
            offset = std::max(last, uint32_t(std::max<int64_t>(frame, 0)));
        }
        jack_midi_data_t* data = active ? jack_midi_event_reserve(buffer, offset, size_t(header.count)) : nullptr;
        if (active && !data)
            break; // the cycle's buffer is full: the next cycle takes it
        jack_ringbuffer_read_advance(port.ring, sizeof header);
        if (data)
            jack_ringbuffer_read(port.ring, reinterpret_cast<char*>(data), size_t(header.count));
        else
            jack_ringbuffer_read_advance(port.ring, size_t(header.count)); // a closed port's
        last = offset;
    }
}

void JackMidiClient::processInput(Port& port, uint32_t frames, uint32_t cycleStart)
{
    void* buffer = jack_port_get_buffer(port.port, frames);
    if (!port.active.load(std::memory_order_acquire))
        return;
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0)
            continue;
        const size_t size = event.size;
        if (size == 0 || size > size_t(kMaxMessage) ||
            jack_ringbuffer_write_space(port.ring) < sizeof(Header) + size) {
            port.dropped.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const Header header{int64_t(jack_frames_to_time(client_, cycleStart + event.time)) * 10, int32_t(size)};
        jack_ringbuffer_write(port.ring, reinterpret_cast<const char*>(&header), sizeof header);
        jack_ringbuffer_write(port.ring, reinterpret_cast<const char*>(event.buffer), size);
    }
}

// ---- The input thread ----

void JackMidiClient::readLoop()
{
    std::vector<uint8_t> bytes(static_cast<size_t>(kMaxMessage), 0);
    pollfd wake{wakeFd_, POLLIN, 0};
    while (reading_.load(std::memory_order_acquire)) {
        if (::poll(&wake, 1, -1) <= 0)
            continue;
        uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);
        for (auto& slot : publishedInputs_) {
            Port* port = slot.load(std::memory_order_acquire);
            if (!port)
                continue;
            Header header{};
            while (jack_ringbuffer_read_space(port->ring) >= sizeof header) {
                jack_ringbuffer_peek(port->ring, reinterpret_cast<char*>(&header), sizeof header);
                if (jack_ringbuffer_read_space(port->ring) < sizeof header + size_t(header.count))
                    break;
                jack_ringbuffer_read_advance(port->ring, sizeof header);
                jack_ringbuffer_read(port->ring, reinterpret_cast<char*>(bytes.data()), size_t(header.count));
                if (MidiBytesHandler handler = port->handler.load(std::memory_order_acquire))
                    handler(port->context.load(std::memory_order_acquire), bytes.data(), header.count,
                            masterSeconds(header.masterTime));
            }
        }
    }
}

} // namespace platform
