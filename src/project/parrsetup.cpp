// PArrangeSetup: defaults, the settings section, and the binary and attribute forms.
#include "project/parrsetup.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PArrangeSetup, 1)

PArrangeSetup::PArrangeSetup(bool fromDefaults)
{
    if (fromDefaults)
        readDefaults();
}

PArrangeSetup::PArrangeSetup(const PArrangeSetup& other)
    : FShared(), start(other.start), length(other.length), frameType(other.frameType),
      timeFormat(other.timeFormat), displayOffset(other.displayOffset), sampleRate(other.sampleRate),
      sampleSize(other.sampleSize), panLaw(other.panLaw), recordFile(other.recordFile)
{
}

void PArrangeSetup::checkStoredValues()
{
    if (!(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate))
        sampleRate = kDefaultSampleRate;
    if (sampleSize != 16 && sampleSize != 24)
        sampleSize = 24;
}

void PArrangeSetup::readDefaults()
{
    FDefaults* section = FDefaultPool::get()->getSection(kDefaultsSection, 0, true);
    double rate = 0.0;
    // Without a stored rate the section was never saved whole: the built-in defaults stay.
    if (!section || !section->findDouble("Sample Rate", &rate))
        return;
    sampleRate = float(rate);
    int32_t number = 0;
    double seconds = 0.0;
    if (section->findInt("Frame Type", &number))
        frameType = number;
    if (section->findDouble("Start Time", &seconds))
        start = TTime(TTimeDomain::seconds(), seconds);
    if (section->findDouble("Length", &seconds))
        length = TTime(TTimeDomain::seconds(), seconds);
    if (section->findDouble("Display Offset", &seconds))
        displayOffset = TTime(TTimeDomain::seconds(), seconds);
    if (section->findInt("Sample Size", &number))
        sampleSize = number;
    if (section->findInt("Panlaw", &number))
        panLaw = number;
    if (section->findInt("Record Filetype", &number))
        recordFile = number;
    checkStoredValues();
}

void PArrangeSetup::saveAsDefaults() const
{
    FDefaults* section = FDefaultPool::get()->getSection(kDefaultsSection, 0, true);
    if (!section)
        return;
    section->setDouble("Sample Rate", sampleRate);
    section->setInt("Frame Type", frameType);
    section->setDouble("Start Time", start.getSeconds());
    section->setDouble("Length", length.getSeconds());
    section->setDouble("Display Offset", displayOffset.getSeconds());
    section->setInt("Sample Size", sampleSize);
    section->setInt("Panlaw", panLaw);
    section->setInt("Record Filetype", recordFile);
}

bool PArrangeSetup::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    const bool ok = stream && start.write(archive) && length.write(archive) && stream->writeInt32(frameType) &&
                    stream->writeInt32(timeFormat) && stream->writeFloat(sampleRate) &&
                    stream->writeInt32(sampleSize) && displayOffset.write(archive) && stream->writeInt32(panLaw) &&
                    stream->writeInt32(recordFile) && stream->writeInt32(0) && stream->writeInt32(0);
    return ok && archive.error == 0;
}

bool PArrangeSetup::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream || !start.read(archive) || !length.read(archive) || !stream->readInt32(&frameType) ||
        !stream->readInt32(&timeFormat) || !stream->readFloat(&sampleRate) || !stream->readInt32(&sampleSize))
        return false;
    checkStoredValues();
    if (archive.getClassVersion("PArrangeSetup") > 0) {
        int32_t reserved = 0;
        if (!displayOffset.read(archive) || !stream->readInt32(&panLaw) || !stream->readInt32(&recordFile) ||
            !stream->readInt32(&reserved) || !stream->readInt32(&reserved))
            return false;
    }
    return archive.error == 0;
}

bool PArrangeSetup::store(FAttributes& attributes)
{
    const struct {
        const char* name;
        const TTime& time;
    } times[] = {{"Start", start}, {"Length", length}, {"DisplayOffset", displayOffset}};
    for (const auto& entry : times) {
        auto* sub = new FAttributes;
        (void)entry.time.store(*sub);
        attributes.setAttributes(entry.name, sub);
    }
    attributes.setInt64("FrameType", frameType);
    attributes.setInt64("TimeFormat", timeFormat);
    attributes.setFloat("SampleRate", sampleRate);
    attributes.setInt64("SampleSize", sampleSize);
    attributes.setInt64("PanLaw", panLaw);
    attributes.setInt64("RecordFile", recordFile);
    return true;
}

bool PArrangeSetup::restore(FAttributes& attributes)
{
    const struct {
        const char* name;
        TTime& time;
    } times[] = {{"Start", start}, {"Length", length}, {"DisplayOffset", displayOffset}};
    for (const auto& entry : times)
        if (FAttributes* sub = attributes.getAttributes(entry.name))
            (void)entry.time.restore(*sub);
    // The two formats read as 0 when missing; the other values stay as they are.
    frameType = int32_t(attributes.getInt64Value("FrameType"));
    timeFormat = int32_t(attributes.getInt64Value("TimeFormat"));
    float rate = 0.0f;
    if (attributes.getFloat("SampleRate", &rate))
        sampleRate = rate;
    (void)attributes.getInt32("SampleSize", &sampleSize);
    (void)attributes.getInt32("PanLaw", &panLaw);
    (void)attributes.getInt32("RecordFile", &recordFile);
    return true;
}
