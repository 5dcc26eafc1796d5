// Audio clips: construction over files, streams and ranges, the clip's time domain, icons, texts,
// attributes and the queries the pool and the events ask.
#include "audio/clips/paudioclip.h"

#include <cstdio>
#include <cstring>

#include "audio/clips/maudioclipaccessor.h"
#include "audio/clips/paimage.h"
#include "audio/clips/paudiocommand.h"
#include "audio/clips/paudioeditdata.h"
#include "audiofile/audiofile.h"
#include "audiofile/audiofilehandler.h"
#include "audiofile/broadcastattributes.h"
#include "audiofile/cluster/audiocluster.h"
#include "frame/base/cmstring.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/skins/uskinbitmap.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"

OX_REGISTER_CLASS(PAudioClip, 3)

namespace {

UTranslatableString gMono("Mono");
UTranslatableString gStereo("Stereo");
UTranslatableString gChannels("%d Channels");

constexpr const char* kOriginTimeAttribute = "Origin Time Attribute";
constexpr const char* kRexAttribute = "RexAttribute";
constexpr const char* kInfoStringAttribute = "Info String Attribute";
constexpr const char* kThresholdKey = "HPThreshold";
constexpr const char* kLoopTempoKey = "LoopTempo";
constexpr const char* kRexDataKey = "RexData";

// The clip icons, made at start-up and released at the end.
const char* const kIconNames[] = {"AudioClip", "RexFile", "SliceFile"};
USkinBitmap* gIcons[3] = {nullptr, nullptr, nullptr};

USkinBitmap* icon(int32_t index)
{
    if (!gIcons[index])
        gIcons[index] = new USkinBitmap(kIconNames[index]);
    return gIcons[index];
}

bool makeIcons()
{
    for (int32_t i = 0; i < 3; ++i)
        (void)icon(i);
    return true;
}

bool releaseIcons()
{
    for (USkinBitmap*& bitmap : gIcons) {
        if (bitmap)
            bitmap->release();
        bitmap = nullptr;
    }
    return true;
}

FInitializer gIconsMade(makeIcons, "PAudioClip");
FTerminator gIconsReleased(releaseIcons, "PAudioClip");

} // namespace

// ---- Construction ----

PAudioClip::PAudioClip() = default;

PAudioClip::PAudioClip(FNPath* path) : PMediaDescriptor(path)
{
    domain_ = TTimeDomain::samples(44100.0);
    cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(path));
    initFromFile(fCast<AudioFile>(cluster_->getMainStream()));
}

PAudioClip::PAudioClip(AudioFile* file) : PMediaDescriptor(file ? file->getPath() : nullptr)
{
    domain_ = TTimeDomain::samples(44100.0);
    if (!file)
        return;
    cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(file));
    initFromFile(file);
}

void PAudioClip::initFromFile(AudioFile* file)
{
    if (!file)
        return;
    (void)readLoopMarkers();
    double origin = 0.0;
    if (file->getFloatAttribute(kOriginTimeAttribute, origin))
        PMediaDescriptor::setOriginTime(origin);
    domain_ = TTimeDomain::samples(file->getSampleRate());
    clearFlags(~0u);
    resetRange();
}

PAudioClip::PAudioClip(const PAudioClip& other) : PMediaDescriptor(other)
{
    if (other.cluster_)
        cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(*other.cluster_));
    domain_ = TTimeDomain::samples(cluster_ ? cluster_->getSampleRate() : 44100.0);
    if (other.image_ && cluster_)
        setImage(FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), *other.image_, 0, -1)).get());
}

PAudioClip::PAudioClip(PAudioClip& other, AudioStream* stream, int64_t start, int64_t length)
    : PMediaDescriptor(stream && stream->getPath() ? stream->getPath() : other.getFile(0))
{
    if (stream) {
        if (stream->isClass<AudioCluster>())
            cluster_ = FRef<AudioCluster>::retain(static_cast<AudioCluster*>(stream));
        else
            cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(stream));
    } else if (other.cluster_) {
        if (start != 0 || length != other.getFrameCount())
            cluster_ = FRef<AudioCluster>::adopt(other.cluster_->copyRange(start, length));
        if (!cluster_)
            cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(*other.cluster_));
    }
    domain_ = TTimeDomain::samples(cluster_ ? cluster_->getSampleRate() : 44100.0);
    if (!cluster_)
        return;
    FRef<PAudioImage> image;
    if (other.image_)
        image = FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), *other.image_, start, length));
    else
        image = FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), nullptr, false));
    setImage(image.get());
}

PAudioClip::~PAudioClip()
{
    FMessenger::cancelMessages(this);
    dropImage();
}

// ---- The node ----

bool PAudioClip::isEqual(const CmObject* other) const
{
    if (!PMediaDescriptor::isEqual(other))
        return false;
    const auto* clip = fCast<PAudioClip>(other);
    if (!clip)
        return false;
    if (!cluster_ || !clip->cluster_)
        return cluster_.get() == clip->cluster_.get();
    return cluster_->isEqual(clip->cluster_.get());
}

void PAudioClip::didChange()
{
    PMediaDescriptor::didChange();
    lastChangedEvent_ = nullptr;
    severalEventsChanged_ = false;
}

int32_t PAudioClip::handleMessage(FMessage& message)
{
    if (message.isName(kLoopNotWrittenMessage)) {
        reportLoopNotWritten();
        return 1;
    }
    return PMediaDescriptor::handleMessage(message);
}

CmObject* PAudioClip::createEditor(int32_t) { return nullptr; }

UBitmap* PAudioClip::getIcon()
{
    AudioFile* file = getFirstFile();
    if (file && file->getObjectAttribute(kRexAttribute))
        return icon(1);
    if (getRexData())
        return icon(2);
    return icon(0);
}

MAccessor* PAudioClip::createAccessor(int32_t mode) { return new MAudioClipAccessor(this, mode, nullptr); }

void PAudioClip::extendRangeToEvent(MEvent* event, bool mark)
{
    if (!severalEventsChanged_) {
        if (!lastChangedEvent_)
            lastChangedEvent_ = event;
        else if (lastChangedEvent_ != event) {
            lastChangedEvent_ = nullptr;
            severalEventsChanged_ = true;
        }
    }
    setFlags(kNotifyPending);
    PMediaDescriptor::extendRangeToEvent(event, mark);
}

const TTimeDomain& PAudioClip::getDomainRef() const
{
    if (cluster_) {
        const double rate = getRoot() ? double(getRoot()->getSampleRate()) : double(cluster_->getSampleRate());
        if (domain_.getKind() != TTimeDomain::kSamples || domain_.getFactor() != 1.0 / (rate > 0.0 ? rate : 1.0))
            domain_ = TTimeDomain::samples(rate);
    } else if (domain_.getKind() != TTimeDomain::kSamples) {
        domain_ = TTimeDomain::samples(44100.0);
    }
    return domain_;
}

void PAudioClip::flushIfDirty()
{
    if (getFlags() & kNotifyPending)
        deferChanged(1);
}

// ---- Files and format ----

AudioFile* PAudioClip::getFirstFile() const { return cluster_ ? fCast<AudioFile>(cluster_->getMainStream()) : nullptr; }

bool PAudioClip::isUnedited() const
{
    if (!cluster_ || !cluster_->getMainStream())
        return false;
    const auto& segments = cluster_->getSegments();
    return segments.size() == 1 && segments.front().stream == cluster_->getMainStream() &&
           segments.front().offset == 0 && segments.front().length == cluster_->getMainStream()->getLength();
}

FNPath* PAudioClip::getFile(int32_t index) const
{
    if (index == 0)
        return PMediaDescriptor::getFile(0);
    if (!cluster_ || index < 0 || index >= int32_t(cluster_->getSubstreams().size()))
        return nullptr;
    return cluster_->getSubstreams()[size_t(index)]->getPath();
}

int32_t PAudioClip::getFileCount() const { return cluster_ ? int32_t(cluster_->getSubstreams().size()) : 1; }

bool PAudioClip::isFileAvailable(int32_t index)
{
    if (!cluster_)
        return false;
    if (index == -1)
        return cluster_->isValid();
    if (index < 0 || index >= int32_t(cluster_->getSubstreams().size()))
        return false;
    AudioStream* stream = cluster_->getSubstreams()[size_t(index)].get();
    FNPath* path = stream ? stream->getPath() : nullptr;
    return stream && (!path || gNativeFileSystem->exists(path)) && stream->isValid();
}

bool PAudioClip::isRecording()
{
    AudioFile* file = getFirstFile();
    return file && file->isRecording();
}

bool PAudioClip::isReady() { return getStatus() == kAvailable && !isRecording(); }

bool PAudioClip::hasEditHistory() { return cluster_ && !history_.empty(); }

int64_t PAudioClip::getFrameCount() { return cluster_ ? cluster_->getLength() : 0; }

double PAudioClip::getSampleRate() { return cluster_ ? cluster_->getSampleRate() : 0.0; }

int32_t PAudioClip::getBitsPerSample() { return cluster_ ? cluster_->getBitsPerSample() : 0; }

int32_t PAudioClip::getChannelCount() { return cluster_ ? cluster_->getChannels() : 0; }

bool PAudioClip::isFileUncompressed()
{
    AudioFile* file = getFirstFile();
    if (!cluster_ || !file)
        return true;
    return file->getHandler() && file->hasPlainData();
}

bool PAudioClip::getChangedRange(int64_t& start, int64_t& length) const
{
    double from = 0.0, to = 0.0;
    if (!getRange(from, to) || from > to)
        return false;
    start = int64_t(from);
    length = int64_t(to - from + 0.5);
    return true;
}

int64_t PAudioClip::getLastEditLengthChange() const
{
    PAudioCommand* command = history_.empty() ? nullptr : history_.back()->getCommand();
    return command && !command->isInPlace() ? command->getInsertedFrames() : 0;
}

// ---- Texts ----

bool PAudioClip::getInfoText(CmCString& text)
{
    const int32_t channels = getChannelCount();
    char channelText[64];
    if (channels == 1)
        std::snprintf(channelText, sizeof channelText, "%s", gMono.getText());
    else if (channels == 2)
        std::snprintf(channelText, sizeof channelText, "%s", gStereo.getText());
    else
        std::snprintf(channelText, sizeof channelText, gChannels.getText(), channels);
    CmCString duration;
    getDurationText(duration);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.3f kHz   %d bits   %s   %s", getSampleRate() / 1000.0, getBitsPerSample(),
                  channelText, duration.getText());
    text = buffer;
    return true;
}

bool PAudioClip::getTypeText(CmCString& text)
{
    AudioFile* file = getFirstFile();
    if (!file || !file->getPath())
        return false;
    if (file->getObjectAttribute(BroadcastAttributes::kAttributeName))
        text = "Broadcast Wave File";
    else
        text = file->getPath()->getFileType().getDescription();
    return true;
}

bool PAudioClip::getDescriptionText(CmCString& text)
{
    AudioFile* file = getFirstFile();
    if (!file)
        return false;
    if (auto* broadcast = fCast<BroadcastAttributes>(file->getObjectAttribute(BroadcastAttributes::kAttributeName))) {
        // The field is zero-filled behind its text, which may fill it to the last byte.
        text = CmCString(broadcast->description, int32_t(strnlen(broadcast->description, sizeof broadcast->description)));
        return true;
    }
    if (auto* info = fCast<CmString>(file->getObjectAttribute(kInfoStringAttribute))) {
        text = info->getText();
        return true;
    }
    return false;
}

// ---- Attributes ----

double PAudioClip::getHitpointThreshold()
{
    FStringIDAttribute* entry = getAttributes().find(kThresholdKey);
    return entry && entry->kind() == FAttributeValue::kFloat ? entry->getFloat() : -1.0;
}

void PAudioClip::setHitpointThreshold(double threshold) { getAttributes().setFloat(kThresholdKey, threshold); }

double PAudioClip::getLoopTempo()
{
    FStringIDAttribute* entry = getAttributes().find(kLoopTempoKey);
    return entry ? entry->getFloat() : 0.0;
}

void PAudioClip::setLoopTempo(double tempo)
{
    // A tempo the clip made up is not saved; one the user set keeps the entry's own flag.
    getAttributes().setFloat(kLoopTempoKey, tempo, true);
}

CmObject* PAudioClip::getRexData()
{
    if (FStringIDAttribute* entry = getAttributes().find(kRexDataKey))
        if (CmObject* data = entry->getObject())
            return data;
    AudioFile* file = getFirstFile();
    return file ? file->getObjectAttribute(kRexAttribute) : nullptr;
}

void PAudioClip::setRexData(CmObject* data)
{
    getAttributes().setObject(kRexDataKey, data, FAttributeTable::kOwned);
    setFlags(kActivationChanged);
    changed(1);
}
