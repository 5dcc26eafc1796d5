// The ALSA sequencer client: port listing, our ports joined to others', direct output and the
// reader thread.
#include "platform/midi/alsasequencer.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

#include "platform/midi/alsaencoding.h"

namespace platform {

double midiClockNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

constexpr size_t kDecodeBytes = 256;

} // namespace

AlsaSequencer::~AlsaSequencer()
{
    if (reader_.joinable()) {
        reading_.store(false, std::memory_order_release);
        const uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        reader_.join();
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    if (decoder_)
        snd_midi_event_free(decoder_);
    if (input_)
        snd_seq_close(input_);
    if (output_)
        snd_seq_close(output_);
}

bool AlsaSequencer::open(const char* clientName)
{
    if (output_)
        return true;
    if (::access("/dev/snd/seq", F_OK) != 0)
        return false;
    if (snd_seq_open(&output_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
        output_ = nullptr;
        return false;
    }
    snd_seq_set_client_name(output_, clientName);
    if (snd_seq_open(&input_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        input_ = nullptr;
    else
        snd_seq_set_client_name(input_, clientName);
    return true;
}

std::vector<MidiPortInfo> AlsaSequencer::listPorts() const
{
    std::vector<MidiPortInfo> ports;
    if (!output_)
        return ports;
    const int own = snd_seq_client_id(output_);
    const int ownInput = input_ ? snd_seq_client_id(input_) : -1;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    std::map<std::string, int> seen;
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(output_, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == own || id == ownInput)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(output_, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if (caps & SND_SEQ_PORT_CAP_NO_EXPORT)
                continue;
            MidiPortInfo info;
            info.client = id;
            info.port = snd_seq_port_info_get_port(port);
            info.readable = (caps & SND_SEQ_PORT_CAP_SUBS_READ) && (caps & SND_SEQ_PORT_CAP_READ);
            info.writable = (caps & SND_SEQ_PORT_CAP_SUBS_WRITE) && (caps & SND_SEQ_PORT_CAP_WRITE);
            if (!info.readable && !info.writable)
                continue;
            info.name = std::string(snd_seq_client_info_get_name(client)) + ": " + snd_seq_port_info_get_name(port);
            const int count = ++seen[info.name];
            if (count > 1)
                info.name += " " + std::to_string(count);
            ports.push_back(info);
        }
    }
    return ports;
}

int32_t AlsaSequencer::openOutput(const MidiPortInfo& destination)
{
    if (!output_)
        return -1;
    const int ours = snd_seq_create_simple_port(output_, "Out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (ours < 0)
        return -1;
    if (snd_seq_connect_to(output_, ours, destination.client, destination.port) < 0) {
        snd_seq_delete_simple_port(output_, ours);
        return -1;
    }
    return ours;
}

void AlsaSequencer::closeOutput(int32_t ourPort)
{
    if (output_ && ourPort >= 0)
        snd_seq_delete_simple_port(output_, ourPort);
}

bool AlsaSequencer::write(int32_t ourPort, const uint8_t* bytes, int32_t count)
{
    if (!output_ || ourPort < 0)
        return false;
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    if (!encodeAlsaEvent(bytes, count, event))
        return false;
    snd_seq_ev_set_source(&event, ourPort);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(output_, &event) >= 0;
}

int32_t AlsaSequencer::openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context)
{
    if (!input_ || !handler)
        return -1;
    Input* slot = nullptr;
    for (Input& input : inputs_)
        if (input.port.load(std::memory_order_acquire) < 0) {
            slot = &input;
            break;
        }
    if (!slot || !startReader())
        return -1;
    const int ours = snd_seq_create_simple_port(input_, "In", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (ours < 0)
        return -1;
    slot->handler.store(handler, std::memory_order_release);
    slot->context.store(context, std::memory_order_release);
    slot->port.store(ours, std::memory_order_release);
    if (snd_seq_connect_from(input_, ours, source.client, source.port) < 0) {
        closeInput(ours);
        return -1;
    }
    return ours;
}

void AlsaSequencer::closeInput(int32_t ourPort)
{
    if (!input_ || ourPort < 0)
        return;
    snd_seq_delete_simple_port(input_, ourPort);
    for (Input& input : inputs_)
        if (input.port.load(std::memory_order_acquire) == ourPort) {
            input.handler.store(nullptr, std::memory_order_release);
            input.port.store(-1, std::memory_order_release);
        }
}

bool AlsaSequencer::startReader()
{
    if (reader_.joinable())
        return true;
    if (snd_midi_event_new(kDecodeBytes, &decoder_) < 0) {
        decoder_ = nullptr;
        return false;
    }
    snd_midi_event_no_status(decoder_, 1);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0)
        return false;
    reading_.store(true, std::memory_order_release);
    reader_ = std::thread([this] { readLoop(); });
    return true;
}

void AlsaSequencer::dispatch(int32_t port, const uint8_t* bytes, int32_t count, double now)
{
    for (Input& input : inputs_)
        if (input.port.load(std::memory_order_acquire) == port)
            if (MidiBytesHandler handler = input.handler.load(std::memory_order_acquire))
                handler(input.context.load(std::memory_order_acquire), bytes, count, now);
}

void AlsaSequencer::readLoop()
{
    const int count = snd_seq_poll_descriptors_count(input_, POLLIN);
    std::vector<pollfd> fds(size_t(count) + 1);
    snd_seq_poll_descriptors(input_, fds.data(), unsigned(count), POLLIN);
    fds[size_t(count)] = pollfd{wakeFd_, POLLIN, 0};
    uint8_t bytes[kDecodeBytes];
    while (reading_.load(std::memory_order_acquire)) {
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        snd_seq_event_t* event = nullptr;
        while (reading_.load(std::memory_order_acquire) && snd_seq_event_input(input_, &event) >= 0 && event) {
            const double now = midiClockNow(); // stamped on receipt
            const int32_t port = event->dest.port;
            if (event->type == SND_SEQ_EVENT_SYSEX) {
                dispatch(port, static_cast<const uint8_t*>(event->data.ext.ptr), int32_t(event->data.ext.len), now);
                continue;
            }
            const long decoded = snd_midi_event_decode(decoder_, bytes, sizeof bytes, event);
            if (decoded > 0)
                dispatch(port, bytes, int32_t(decoded), now); // events of other kinds decode to nothing
        }
    }
}

} // namespace platform
