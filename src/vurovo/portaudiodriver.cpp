// The PortAudio driver: ALSA devices, non-interleaved float streams, the engine in the callback.
#include "vurovo/portaudiodriver.h"

#ifdef VUROVO_HAVE_PORTAUDIO

#include "vurovo/engine.h"
#include "vurovo/launcher.h"
#include "vurovo/systemlog.h"

#include <portaudio.h>

#include <chrono>
#include <mutex>

#include <alsa/asoundlib.h>


namespace vurovo {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// PortAudio runs while someone needs it: a listing of the devices, or an open driver. The last to
// let go terminates it, which also closes the JACK client its own JACK host API opened.
std::mutex sessionLock;
int sessionUsers = 0;

bool acquireSession()
{
    std::lock_guard lock(sessionLock);
    if (sessionUsers == 0) {
        static const bool alsaQuiet = [] {
            // ALSA would print every device of its configuration that this machine lacks.
            snd_lib_error_set_handler(&quietAlsa);
            return true;
        }();
        (void)alsaQuiet;
        // PortAudio's probe for a JACK server is no concern of the program's: quiet while it runs.
        routeJackMessages();
        QuietJack quiet;
        const bool ready = Pa_Initialize() == paNoError;
        routeJackMessages(); // PortAudio took libjack's handlers for itself
        if (!ready)
            return false;
    }
    ++sessionUsers;
    return true;
}

void releaseSession()
{
    std::lock_guard lock(sessionLock);
    if (sessionUsers > 0 && --sessionUsers == 0) {
        QuietJack quiet;
        Pa_Terminate();
        routeJackMessages();
    }
}

// A PortAudio session for one scope.
struct Session {
    bool ok = acquireSession();
    ~Session()
    {
        if (ok)
            releaseSession();
    }
};

int streamCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* driver)
{
    static_cast<PortAudioDriver*>(driver)->process(input, output, frames);
    return paContinue;
}

// The ALSA devices of the session, as driver names with their numbers.
std::vector<std::pair<std::string, int>> listDevices()
{
    std::vector<std::pair<std::string, int>> list;
    const PaHostApiIndex alsa = Pa_HostApiTypeIdToHostApiIndex(paALSA);
    if (alsa < 0)
        return list;
    const PaHostApiInfo* api = Pa_GetHostApiInfo(alsa);
    for (int i = 0; api && i < api->deviceCount; ++i) {
        const PaDeviceIndex device = Pa_HostApiDeviceIndexToDeviceIndex(alsa, i);
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (!info || (info->maxInputChannels <= 0 && info->maxOutputChannels <= 0))
            continue;
        // Names must fit the 32-byte buffers the program reads them into.
        list.emplace_back((PortAudioDriver::kPrefix + std::string(info->name)).substr(0, 31), device);
    }
    return list;
}

} // namespace

std::vector<std::string> PortAudioDriver::devices()
{
    std::vector<std::string> names;
    Session session;
    if (session.ok)
        for (const auto& [name, device] : listDevices())
            names.push_back(name);
    return names;
}

PortAudioDriver::PortAudioDriver(std::string name) : name_(std::move(name)) {}

int PortAudioDriver::findDevice() const
{
    for (const auto& [name, device] : listDevices())
        if (name == name_)
            return device;
    return -1;
}

bool PortAudioDriver::supportsRate(int rate) const
{
    Session session;
    const int device = device_ >= 0 ? device_ : (session.ok ? findDevice() : -1);
    const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
    if (!info)
        return false;
    PaStreamParameters out{device, std::min(2, info->maxOutputChannels), paFloat32 | paNonInterleaved,
                           info->defaultLowOutputLatency, nullptr};
    PaStreamParameters in{device, std::min(2, info->maxInputChannels), paFloat32 | paNonInterleaved,
                          info->defaultLowInputLatency, nullptr};
    return Pa_IsFormatSupported(in.channelCount > 0 ? &in : nullptr, out.channelCount > 0 ? &out : nullptr, rate) ==
           paFormatIsSupported;
}

bool PortAudioDriver::open(Engine& engine, int sampleRate, int blockSize, std::string& error)
{
    close();
    session_ = acquireSession();
    device_ = session_ ? findDevice() : -1;
    const PaDeviceInfo* info = device_ >= 0 ? Pa_GetDeviceInfo(device_) : nullptr;
    if (!info) {
        error = "The audio device \"" + name_ + "\" is not there.";
        close();
        return false;
    }
    engine_ = &engine;
    inputs_ = std::min(kPorts, info->maxInputChannels);
    outputs_ = std::min(kPorts, info->maxOutputChannels);
    PaStreamParameters in{device_, inputs_, paFloat32 | paNonInterleaved, info->defaultLowInputLatency, nullptr};
    PaStreamParameters out{device_, outputs_, paFloat32 | paNonInterleaved, info->defaultLowOutputLatency, nullptr};
    spare_.clear();
    for (int i = 0; i < 2 * kPorts; ++i)
        spare_.push_back(std::make_unique<float[]>(kMaxBlock));
    PaStream* stream = nullptr;
    const PaError result = Pa_OpenStream(&stream, inputs_ > 0 ? &in : nullptr, outputs_ > 0 ? &out : nullptr,
                                         sampleRate, static_cast<unsigned long>(blockSize), paNoFlag,
                                         &streamCallback, this);
    if (result != paNoError) {
        error = std::string("The audio device \"") + name_ + "\" did not open: " + Pa_GetErrorText(result);
        close();
        return false;
    }
    stream_ = stream;
    sampleRate_ = sampleRate;
    blockSize_ = blockSize;
    if (const PaStreamInfo* stream = Pa_GetStreamInfo(stream_)) {
        inputLatency_ = static_cast<int>(stream->inputLatency * sampleRate);
        outputLatency_ = static_cast<int>(stream->outputLatency * sampleRate);
    }
    if (Pa_StartStream(stream_) != paNoError) {
        error = "The audio device \"" + name_ + "\" did not start.";
        close();
        return false;
    }
    return true;
}

void PortAudioDriver::close()
{
    if (stream_) {
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
    }
    stream_ = nullptr;
    device_ = -1;
    if (session_)
        releaseSession();
    session_ = false;
}

void PortAudioDriver::process(const void* input, void* output, unsigned long frames)
{
    PortAudioDriver* driver = this;
    if (frames > static_cast<unsigned long>(kMaxBlock))
        return;
    const float* inputs[kPorts];
    float* outputs[kPorts];
    const auto* in = static_cast<const float* const*>(input);
    auto* out = static_cast<float**>(output);
    for (int i = 0; i < kPorts; ++i) {
        inputs[i] = in && i < driver->inputs_ ? in[i] : driver->spare_[i].get();
        outputs[i] = out && i < driver->outputs_ ? out[i] : driver->spare_[kPorts + i].get();
    }
    for (int i = driver->inputs_; i < kPorts; ++i)
        std::fill_n(driver->spare_[i].get(), frames, 0.0f);
    const double nanos = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count());
    driver->engine_->processBlock(inputs, kPorts, outputs, kPorts, static_cast<int>(frames), nanos);
}

std::string PortAudioDriver::portName(bool output, int port) const
{
    return name_.substr(std::string(kPrefix).size()) + (output ? " Out " : " In ") + std::to_string(port + 1);
}

bool PortAudioDriver::openControlPanel()
{
    // ALSA device names end in "(hw:card,device)": the mixer of that card.
    const size_t at = name_.rfind("(hw:");
    std::vector<std::string> argv = {"x-terminal-emulator", "-e", "alsamixer"};
    if (at != std::string::npos) {
        const size_t end = name_.find_first_not_of("0123456789", at + 4);
        if (end != std::string::npos && end > at + 4) {
            argv.push_back("-c");
            argv.push_back(name_.substr(at + 4, end - at - 4));
        }
    }
    return launchProgram(argv);
}

} // namespace vurovo

#endif
