// PTimeScaleSnapValue, the list of snap entries of a time scale ("Bar", "1 frame", "100 samples" ...)
// that follows the scale's display format and remembers the entry last chosen in each format.
#pragma once

#include <cstdint>

#include "frame/values/ustringvalue.h"

class FDefaults;
class PTimeScale;

// Made and owned by its scale (one reference), shown by the toolbar's snap menu. Main thread.
class PTimeScaleSnapValue : public UStringListValue {
    OX_CLASS(PTimeScaleSnapValue, UStringListValue)
public:
    // List kinds.
    static constexpr int32_t kNoList = -1;
    static constexpr int32_t kMusicalList = 0;
    static constexpr int32_t kSecondsList = 1;
    static constexpr int32_t kFramesList = 2;
    static constexpr int32_t kFilmList = 3;
    static constexpr int32_t kSamplesList = 4;
    static constexpr int32_t kListKinds = 5;

    // The settings keys of the remembered entries, by list kind.
    static const char* getSettingsKey(int32_t listKind);
    static int32_t getDefaultEntry(int32_t listKind);
    // The list kind of a display kind; kNoList for none.
    static int32_t listKindOf(int32_t displayKind);

    explicit PTimeScaleSnapValue(PTimeScale* scale = nullptr);

    using UStringListValue::restore;
    using UStringListValue::store;
    // Rebuilds the list for the display format of the scale that sent the change; other senders
    // are ignored.
    void update(CmObject* sender, int32_t code) override;
    // Reads the remembered entries; values outside their list are ignored. The list is rebuilt by
    // the next update.
    void restore(FDefaults* settings);
    void store(FDefaults* settings) const;
    static void registerDefaults(FDefaults* settings);

    int32_t getListKind() const { return listKind_; }
    int32_t getRemembered(int32_t listKind) const;

private:
    void rebuild(const PTimeScale& scale);

    int32_t listKind_ = kNoList;
    int32_t remembered_[kListKinds] = {0, 3, 3, 3, 3};
};
