// Audio clips: the loop and sync markers, kept in loop 0 of the first file, and replacing the
// clip's stream or rate, which carries the markers along.
#include <cstdio>

#include "audio/clips/maudioclipaccessor.h"
#include "audio/clips/paimage.h"
#include "audio/clips/paudioclip.h"
#include "audio/clips/pcommandactions.h"
#include "audio/clips/pheaderbackup.h"
#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "engine/commands/mcommand.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/controls/ualert.h"
#include "marker/mmarkerevent.h"

namespace {

UTranslatableString gLoopLeft("Loop Left");
UTranslatableString gLoopRight("Loop Right");
UTranslatableString gLoopNotWritten("The loop of \"%s\" could not be written into its file. The file was left as "
                                    "it was; the clip keeps its loop markers.");

using pcommandactions::processorOf;

} // namespace

const char* PAudioClip::getLoopNotWrittenText() { return gLoopNotWritten.getText(); }

// ---- Markers ----

int64_t PAudioClip::getMarkerPosition(int32_t kind)
{
    auto accessor = FRef<MAudioClipAccessor>::adopt(new MAudioClipAccessor(this, MAccessor::kRead, nullptr));
    if (MMarkerEvent* marker = accessor->findMarker(kind))
        return int64_t(marker->getStart());
    return kind == kLoopEnd ? getFrameCount() : 0;
}

void PAudioClip::setMarkerPosition(int32_t kind, int64_t position)
{
    auto accessor = FRef<MAudioClipAccessor>::adopt(new MAudioClipAccessor(this, MAccessor::kWrite, nullptr));
    MMarkerEvent* marker = accessor->findMarker(kind);
    if (marker) {
        (void)accessor->moveMarker(marker, position);
        return;
    }
    marker = new MMarkerEvent;
    marker->setId(kind);
    marker->setStart(double(position));
    marker->setOthersEditable(false);
    if (kind == kLoopStart)
        marker->setName(gLoopLeft.getText());
    else if (kind == kLoopEnd)
        marker->setName(gLoopRight.getText());
    else if (kind == kSyncPoint)
        extendRange(0.0, double(position), false);
    if (!accessor->insert(marker))
        marker->release();
}

void PAudioClip::removeAllEvents(bool dropActions)
{
    GActionProcessorBase* processor = dropActions ? processorOf(getRoot()) : nullptr;
    auto accessor = FRef<MAccessor>::adopt(MListNode::createAccessor(MAccessor::kWrite));
    accessor->toFirst();
    while (MEvent* event = accessor->getCurrent()) {
        // An undo step that would bring back a removed marker or hitpoint has nothing to act on.
        if (processor) {
            pcommandactions::CommandFilter filter([event](MCommand* command) { return pcommandactions::touches(command, event); });
            while (GAction* action = processor->findTopLevelAction(filter))
                if (!processor->removeAction(action))
                    break;
        }
        if (!accessor->removeCurrent())
            break;
        event->release();
    }
}

bool PAudioClip::readLoopMarkers()
{
    removeAllEvents(true);
    AudioFile* file = getFirstFile();
    int64_t start = 0, end = 0;
    if (!file || !file->hasLoops() || !file->getLoop(0, start, end))
        return false;
    // A loop outside the audio is damaged data; the clip keeps no markers of it.
    const int64_t frames = getFrameCount();
    if (start < 0 || end < start || end > frames)
        return false;
    setMarkerPosition(kLoopStart, start);
    setMarkerPosition(kLoopEnd, end);
    return true;
}

// ---- The loop in the file ----

bool PAudioClip::loopFits(int64_t start, int64_t end) const
{
    return start >= 0 && end >= start && end <= kLargestLoopFrame;
}

bool PAudioClip::writeLoop()
{
    AudioFile* file = getFirstFile();
    if (!file || !file->hasLoops())
        return true;
    MMarkerEvent* startMarker = nullptr;
    MMarkerEvent* endMarker = nullptr;
    for (int32_t i = 0; i < countEvents(); ++i) {
        auto* marker = fCast<MMarkerEvent>(getEventAt(i));
        if (!marker)
            continue;
        if (marker->getId() == kLoopStart && !startMarker)
            startMarker = marker;
        else if (marker->getId() == kLoopEnd && !endMarker)
            endMarker = marker;
    }
    if (!startMarker || !endMarker)
        return true;
    const auto start = int64_t(startMarker->getStart());
    const auto end = int64_t(endMarker->getStart());
    if (!loopFits(start, end)) {
        FMessenger::postMessage(this, new FMessage(kLoopNotWrittenMessage));
        return false;
    }
    int64_t oldStart = 0, oldEnd = 0;
    const bool hadLoop = file->getLoop(0, oldStart, oldEnd);
    if (hadLoop && oldStart == start && oldEnd == end)
        return true;
    // The header is rewritten in place: the bytes around the samples are kept first, so that a
    // rewrite that fails halfway can be undone.
    PHeaderBackup backup;
    bool written = backup.take(*file) && (hadLoop ? file->setLoop(0, start, end) : file->addLoop(start, end));
    written = written && file->updateHeader(false);
    if (!written) {
        if (hadLoop)
            (void)file->setLoop(0, oldStart, oldEnd);
        else
            (void)file->removeLoopByValue(start, end);
        (void)backup.restore();
        FMessenger::postMessage(this, new FMessage(kLoopNotWrittenMessage));
        return false;
    }
    if (image_ && image_->hasPeakFile())
        (void)image_->requestWork(PAudioImage::kWrite);
    return true;
}

void PAudioClip::reportLoopNotWritten()
{
    char text[1024];
    std::snprintf(text, sizeof text, gLoopNotWritten.getText(), getName().getText() ? getName().getText() : "");
    (void)UAlert::show(text);
}

// ---- Replacing the stream ----

bool PAudioClip::setStream(AudioStream* stream, bool keepTiming)
{
    if (stream == cluster_.get())
        return false;
    clearEditHistory();
    extendRange(0.0, double(getFrameCount()), false);
    const double oldRate = cluster_ ? cluster_->getSampleRate() : 0.0;
    float factor = 1.0f;
    if (keepTiming && stream && cluster_) {
        factor = float(double(stream->getSampleRate()) / oldRate);
    } else {
        removeAllEvents(false);
        setFlags(kNotifyPending);
    }
    if (cluster_)
        cluster_->setDiscardAll(true);
    cluster_ = nullptr;
    if (stream && stream->isClass<AudioCluster>())
        cluster_ = FRef<AudioCluster>::retain(static_cast<AudioCluster*>(stream));
    else if (stream && stream->isClass<AudioFile>())
        cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(stream));
    // The descriptor names the new file; its status follows it.
    PMediaDescriptor::setFile(cluster_ ? cluster_->getPath() : nullptr, 0);
    if (cluster_)
        extendRange(0.0, double(cluster_->getLength()), false);
    if (!keepTiming)
        (void)readLoopMarkers();
    else if (factor != 1.0f)
        changeRate(factor);
    if (image_) {
        FRef<PAudioImage> old = image_;
        dropImage();
        if (cluster_ && keepTiming && factor == 1.0f)
            setImage(FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), *old, 0, -1)).get());
        else if (cluster_)
            createImage(nullptr);
    }
    setFlags(kAudioChanged | kStreamReplaced);
    changed(1);
    return true;
}

void PAudioClip::changeRate(float factor)
{
    if (GActionProcessorBase* processor = processorOf(getRoot()))
        processor->clear();
    clearEditHistory();
    const CmLinkedList& users = getUsers();
    for (int32_t i = 0; i < users.getCount(); ++i) {
        auto message = FRef<FMessage>::adopt(new FMessage("Clip Rate Changed"));
        message->setFloat("Factor", factor);
        (void)FMessenger::deliverMessage(users.at(i), message.get());
    }
    auto accessor = FRef<MAccessor>::adopt(MListNode::createAccessor(MAccessor::kWrite));
    if (accessor->count() == 0) {
        setFlags(kNotifyPending);
        return;
    }
    // Scaling keeps the order, so the events are changed where they stand.
    for (accessor->toFirst(); MEvent* event = accessor->getCurrent(); (void)accessor->getNext()) {
        event->setStart(event->getStart() * factor);
        if (event->getLength() > 0.0)
            event->setLength(event->getLength() * factor);
        extendRangeToEvent(event, true);
    }
}
