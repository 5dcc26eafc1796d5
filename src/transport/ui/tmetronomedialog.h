// TMetronomeDialog: the metronome set-up: MIDI click with its output port, channel, notes and
// velocities; audio click with its volume and its sounds; the count-in; clicking in play and in
// record; the transport's pre-roll and post-roll.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/skins/udialogcontroller.h"

class CmLinkedList;
class PMidiInput;
class TMetronomeDevice;
class TTimeValue;
class UIViewTemplate;
class UValue;

// The skin's template "MetronomeSetupDialog" asks for values by name; without one the dialog's own
// layout is installed. Each value is made on first request from the stored settings; OK stores the
// values made and reopens the metronome. Main thread.
class TMetronomeDialog : public UDialogController {
    OX_CLASS(TMetronomeDialog, UDialogController)
public:
    static constexpr const char* kTemplate = "MetronomeSetupDialog";
    static constexpr const char* kNotConnected = "Not Connected";
    // Target ids of the values that act at once.
    enum Tag : int32_t {
        kOk = 1, kCancel = -1, kOutput = 1000, kHighNote = 1002, kHighVelocity = 1003, kLowNote = 1004,
        kLowVelocity = 1005, kVolume = 1009, kBrowseHigh = 1011, kBrowseLow = 1013, kUseMaster = 1017,
        kUseSignature = 1018, kChannel = 4006, kStored = 0,
    };

    TMetronomeDialog();
    TMetronomeDialog(const TMetronomeDialog& other) : TMetronomeDialog() { (void)other; }
    ~TMetronomeDialog() override;

    // Runs the dialog for the studio's metronome.
    static void run();
    // Gives the skin the dialog's own layout when it has none of its own.
    static void installTemplate();
    // The file types a click sound may have: every audio format the program reads. The caller owns
    // the list.
    static CmLinkedList* soundFileTypes();

    UValue* onButton(const char* name, int32_t tag) override;
    // "preroll" and "postroll": the transport's shared values, shown in bars and beats from now
    // on; null for other names. The skin places them through createView.
    TTimeValue* getRollValue(const char* name);
    UView* createView(UIViewTemplate* description, void* context) override;
    void update(CmObject* sender, int32_t code) override;
    void save();

    const std::string& getOutputDevice() const { return outputDevice_; }
    const std::string& getOutputPort() const { return outputPort_; }
    // Test notes sent so far (for the set-up's own check).
    int32_t countTestNotes() const { return testNotes_; }

    // A value the dialog offers: its name, range (0..1 an on/off value), target id and stored key.
    struct Entry;

private:
    UValue* makeValue(const Entry& entry);
    // The text values of the sound files and the transport's shared pre-roll and post-roll.
    FRef<UValue> makeOtherValue(const char* name);
    // Asks for the high or low sound file; a chosen file replaces that sound's text only.
    void browseSound(bool high);
    int32_t valueOf(const char* name, int32_t fallback) const;
    void choosePort(int32_t index);
    void playTestNote(bool high);

    TMetronomeDevice* metronome_; // the studio's; not owned
    std::string section_;
    std::string outputDevice_ = kNotConnected;
    std::string outputPort_ = kNotConnected;
    std::vector<PMidiInput*> ports_; // the studio's MIDI inputs, in the port menu's order after "Not Connected"
    std::map<std::string, FRef<UValue>> values_;
    std::map<std::string, FRef<TTimeValue>> rolls_; // the transport's own: shared, targets stay theirs
    int32_t testNotes_ = 0;
};
