// The PortAudio driver: ALSA devices, non-interleaved float streams, the engine in the callback.
#include "vurovo/portaudiodriver.h"

#ifdef VUROVO_HAVE_PORTAUDIO

#include "vurovo/engine.h"
#include "vurovo/launcher.h"

#include <portaudio.h>

#include <chrono>
#include <mutex>

#include <alsa/asoundlib.h>

#ifdef VUROVO_HAVE_JACK
#include <jack/jack.h>
#endif

namespace vurovo {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// PortAudio is set up once per process and left so: its device list does not change afterwards.
bool initialise()
{
    static bool ready = [] {
#ifdef VUROVO_HAVE_JACK
        // PortAudio's own JACK host API would print its failed connection; the JACK driver is ours.
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
#endif
        // Nor should ALSA print every device of its configuration that this machine lacks.
        snd_lib_error_set_handler(&quietAlsa);
        return Pa_Initialize() == paNoError;
    }();
    return ready;
}

int streamCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* driver)
{
    static_cast<PortAudioDriver*>(driver)->process(input, output, frames);
    return paContinue;
}

} // namespace

std::vector<std::pair<std::string, int>> PortAudioDriver::devices()
{
    std::vector<std::pair<std::string, int>> list;
    if (!initialise())
        return list;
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
        list.emplace_back((kPrefix + std::string(info->name)).substr(0, 31), device);
    }
    return list;
}

PortAudioDriver::PortAudioDriver(int device, std::string name) : device_(device), name_(std::move(name)) {}

bool PortAudioDriver::supportsRate(int rate) const
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device_);
    if (!info)
        return false;
    PaStreamParameters out{device_, std::min(2, info->maxOutputChannels), paFloat32 | paNonInterleaved,
                           info->defaultLowOutputLatency, nullptr};
    PaStreamParameters in{device_, std::min(2, info->maxInputChannels), paFloat32 | paNonInterleaved,
                          info->defaultLowInputLatency, nullptr};
    return Pa_IsFormatSupported(in.channelCount > 0 ? &in : nullptr, out.channelCount > 0 ? &out : nullptr, rate) ==
           paFormatIsSupported;
}

bool PortAudioDriver::open(Engine& engine, int sampleRate, int blockSize, std::string& error)
{
    close();
    const PaDeviceInfo* info = initialise() ? Pa_GetDeviceInfo(device_) : nullptr;
    if (!info) {
        error = "The audio device \"" + name_ + "\" is not there.";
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
