// PArrangeSetupDialog: the "Project Setup" dialog: a project's start, length, frame rate, display
// format and offset, sample rate, record format and pan law, applied to the engine on OK.
#pragma once

#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"

class PArrangement;
class TTimeDomainValue;
class TTimeValue;
class UStringListValue;

// Made by the project window for one modal run and released after it; main thread. It keeps a
// reference to its document and to the start and length values; the controls own the rest.
class PArrangeSetupDialog : public UModalDialog {
    OX_CLASS(PArrangeSetupDialog, UModalDialog)
public:
    enum Tag : int32_t {
        kDisplayFormat = 1000, kFrameRate = 1001, kSampleRate = 1002, kRecordFormat = 1003, kPanLaw = 1004,
    };

    PArrangeSetupDialog();
    explicit PArrangeSetupDialog(PArrangement& document);
    PArrangeSetupDialog(const PArrangeSetupDialog& other);
    PArrangeSetupDialog& operator=(const PArrangeSetupDialog&) = delete;
    ~PArrangeSetupDialog() override;

    // What the project window does on its setup command: the document's setup refreshed from the
    // transport and the root, the dialog run modally and released. False when cancelled.
    static bool runFor(PArrangement& document);

    // Shows the three times in the domain of the kind: 0 musical (the transport's tempo and
    // signature), 10 samples (the transport's rate), any other a linear domain of the kind.
    void setTimeDisplayKind(int32_t kind);
    // Cancel (-1) closes, OK (1) applies the values and closes, the frame rate redisplays the times
    // at once; the other menus wait for OK.
    void update(CmObject* sender, int32_t code) override;

    bool isCancelled() const { return cancelled_; }
    TTimeValue* getStartValue() const { return start_.get(); }
    TTimeValue* getLengthValue() const { return length_.get(); }
    TTimeValue* getOffsetValue() const { return offset_; }
    UStringListValue* getFrameRateValue() const { return frameRate_; }
    TTimeDomainValue* getDisplayFormatValue() const { return displayFormat_.get(); }
    UStringListValue* getDisplayFormatMenuValue() const { return formatMenu_; }
    UStringListValue* getSampleRateValue() const { return sampleRate_; }
    UStringListValue* getRecordFormatValue() const { return recordFormat_; }
    UStringListValue* getPanLawValue() const { return panLaw_; }
    // Null: there is no audio device, so there is no record file type row.
    UStringListValue* getRecordFileValue() const { return recordFile_; }

private:
    void apply();

    FRef<PArrangement> document_;
    bool cancelled_ = false;
    FRef<TTimeValue> start_, length_;
    TTimeValue* offset_ = nullptr;            // owned by its control
    UStringListValue* frameRate_ = nullptr;   // each owned by its option menu
    FRef<TTimeDomainValue> displayFormat_;    // the kind; its option menu shows formatMenu_
    UStringListValue* formatMenu_ = nullptr;
    UStringListValue* sampleRate_ = nullptr;
    std::vector<int32_t> rates_; // the audio device's, in the sample rate menu's order
    UStringListValue* recordFormat_ = nullptr;
    UStringListValue* recordFile_ = nullptr;
    UStringListValue* panLaw_ = nullptr;
};
