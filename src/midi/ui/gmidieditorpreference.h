// GMidiEditorPreference: "Default Edit Action" on the page "Event Display" / "MIDI": which of the
// registered editors opens MIDI parts, kept in the settings store under "MIDI" / "Default Editor".
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/app/gpreference.h"

class UStringListValue;

// Owned by the preference manager; main thread. Its choice value lives while the page shows it.
class GMidiEditorPreference : public GPreference {
    OX_CLASS(GMidiEditorPreference, GPreference)
public:
    static constexpr const char* kSection = "MIDI";
    static constexpr const char* kKey = "Default Editor";

    GMidiEditorPreference();
    // Shares the choice value.
    GMidiEditorPreference(const GMidiEditorPreference& other) = default;

    static GPreferenceManager::PagePath pagePath();
    // "MIDI Default Editor".
    static const char* getDialogTitle();

    bool isInline() const override { return true; }
    // The choice back on the default editor.
    void restoreDefault() override;
    // The chosen editor becomes current.
    void apply() override;
    // An option menu of the editors' names on the current one.
    UView* createView(const URect& rect) override;
    void closeView() override { choice_ = nullptr; }
    // The current editor's index from and to the settings store; an index that names no editor
    // changes nothing.
    void load() override;
    void save() override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    UStringListValue* getChoice() const { return choice_.get(); }

private:
    FRef<UStringListValue> choice_;
};
