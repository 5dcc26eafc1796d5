// PTimeScaleSnapValue: the snap entries of each time format and the entries remembered per format.
#include "timeedit/editors/ptimescalesnapvalue.h"

#include <algorithm>
#include <cstdio>

#include "frame/base/fclass.h"
#include "frame/base/fdefaults.h"
#include "frame/base/utranslator.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttimedomain.h"

OX_REGISTER_CLASS(PTimeScaleSnapValue, 0)

namespace {

UTranslatableString kBar("Bar");
UTranslatableString kBeat("Beat");
UTranslatableString kEighth("8th");
UTranslatableString kSixteenth("16th");
UTranslatableString kThirtySecond("32th");
UTranslatableString kSixtyFourth("64th");
UTranslatableString kUseQuantize("Use Quantize");
UTranslatableString kSubframe("Subframe");
UTranslatableString kQuarterFrame("1/4 frame");
UTranslatableString kHalfFrame("1/2 frame");
UTranslatableString kOneFrame("1 frame");
UTranslatableString kTwoFrames("2 frames");
UTranslatableString kOneSecond("1 second");
UTranslatableString kOneFoot("1 foot");
UTranslatableString kOneSample("1 sample");
UTranslatableString kTenSamples("10 samples");
UTranslatableString kHundredSamples("100 samples");
UTranslatableString kSamplesWord("samples");

const char* const kKeys[PTimeScaleSnapValue::kListKinds] = {"Scale Mode PPQ", "Scale Mode Seconds", "Scale Mode Frames",
                                                            "Scale Mode Film", "Scale Mode Samples"};
constexpr int32_t kDefaults[PTimeScaleSnapValue::kListKinds] = {0, 3, 3, 3, 3};
// The longest list of each kind (the musical one with the quantize entry has 3).
constexpr int32_t kLongest[PTimeScaleSnapValue::kListKinds] = {6, 4, 6, 5, 4};

} // namespace

const char* PTimeScaleSnapValue::getSettingsKey(int32_t listKind)
{
    return listKind >= 0 && listKind < kListKinds ? kKeys[listKind] : nullptr;
}

int32_t PTimeScaleSnapValue::getDefaultEntry(int32_t listKind)
{
    return listKind >= 0 && listKind < kListKinds ? kDefaults[listKind] : 0;
}

int32_t PTimeScaleSnapValue::listKindOf(int32_t displayKind)
{
    switch (displayKind) {
    case TTimeDomain::kMusical:
        return kMusicalList;
    case TTimeDomain::kSeconds:
        return kSecondsList;
    case TTimeDomain::kFilm16:
    case TTimeDomain::kFilm35:
        return kFilmList;
    case TTimeDomain::kSamples:
        return kSamplesList;
    default:
        return displayKind > TTimeDomain::kSeconds && displayKind < TTimeDomain::kFilm16 ? kFramesList : kNoList;
    }
}

PTimeScaleSnapValue::PTimeScaleSnapValue(PTimeScale* scale)
{
    setMin(0);
    if (scale)
        rebuild(*scale);
}

int32_t PTimeScaleSnapValue::getRemembered(int32_t listKind) const
{
    return listKind >= 0 && listKind < kListKinds ? remembered_[listKind] : 0;
}

void PTimeScaleSnapValue::update(CmObject* sender, int32_t)
{
    if (sender && sender->isKindOf<PTimeScale>())
        rebuild(static_cast<const PTimeScale&>(*sender));
}

void PTimeScaleSnapValue::rebuild(const PTimeScale& scale)
{
    const int32_t wanted = listKindOf(scale.getDisplayKind());
    if (wanted == kNoList)
        return;
    // The musical list always rebuilds: the quantize link may have come or gone.
    if (wanted == listKind_ && wanted != kMusicalList)
        return;
    if (listKind_ != kNoList)
        remembered_[listKind_] = getValue();
    silently([&] {
        removeAll();
        switch (wanted) {
        case kMusicalList:
            addString(kBar.getText());
            addString(kBeat.getText());
            if (scale.hasQuantizeLink()) {
                addString(kUseQuantize.getText());
            } else {
                for (UTranslatableString* text : {&kEighth, &kSixteenth, &kThirtySecond, &kSixtyFourth})
                    addString(text->getText());
            }
            break;
        case kSecondsList:
            for (const char* text : {"1 ms", "10 ms", "100 ms", "1000 ms"})
                addString(text);
            break;
        case kFramesList:
            for (UTranslatableString* text : {&kSubframe, &kQuarterFrame, &kHalfFrame, &kOneFrame, &kTwoFrames, &kOneSecond})
                addString(text->getText());
            break;
        case kFilmList:
            for (UTranslatableString* text : {&kQuarterFrame, &kHalfFrame, &kOneFrame, &kTwoFrames, &kOneFoot})
                addString(text->getText());
            break;
        default: {
            addString(kOneSample.getText());
            addString(kTenSamples.getText());
            addString(kHundredSamples.getText());
            const double factor = scale.getDisplayDomain().getFactor();
            char rate[64];
            std::snprintf(rate, sizeof(rate), "%.1f %s", factor > 0.0 ? 1.0 / factor : 0.0, kSamplesWord.getText());
            addString(rate);
            break;
        }
        }
        setMax(std::max(getCount() - 1, 0));
        setValue(std::clamp(remembered_[wanted], 0, std::max(getCount() - 1, 0)));
        listKind_ = wanted;
    });
    changed(1);
}

void PTimeScaleSnapValue::restore(FDefaults* settings)
{
    if (!settings)
        return;
    for (int32_t kind = 0; kind < kListKinds; ++kind) {
        int32_t entry = 0;
        // An entry from a file counts only inside its list; a larger one of the musical list stands
        // for its last entry (the quantize list is shorter).
        if (settings->findInt(kKeys[kind], &entry) && entry >= 0 && entry < kLongest[kind])
            remembered_[kind] = entry;
    }
    listKind_ = kNoList;
}

void PTimeScaleSnapValue::store(FDefaults* settings) const
{
    if (!settings)
        return;
    for (int32_t kind = 0; kind < kListKinds; ++kind)
        settings->setInt(kKeys[kind], kind == listKind_ ? getValue() : remembered_[kind]);
}

void PTimeScaleSnapValue::registerDefaults(FDefaults* settings)
{
    if (!settings)
        return;
    for (int32_t kind = 0; kind < kListKinds; ++kind)
        settings->setDefaultInt(kKeys[kind], kDefaults[kind]);
}
