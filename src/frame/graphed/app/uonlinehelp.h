// UOnlineHelp: the program's help: "help map.txt" maps topic keys to HTML help pages and places in
// them, which the user's browser shows (xdg-open); UHelpButton shows a fixed topic when pressed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/controls/udialogcontrol.h"

class FStream;

// One global instance, made by the first loadHelpMap and kept to the end of the process
// (releaseInstance clears it). Main thread.
class UOnlineHelp : public FShared {
    OX_CLASS(UOnlineHelp, FShared)
public:
    static constexpr int32_t kMaxText = 259;

    UOnlineHelp() = default;
    UOnlineHelp(const UOnlineHelp& other) = default;

    // Reads "help map.txt" of the help folder (null: resources/help); makes the instance first.
    // False when the map cannot be opened or a target holds a second ':' (what was read stays).
    static bool loadHelpMap(const char* folder = nullptr);
    static UOnlineHelp* get();
    static void releaseInstance();

    // Reads a map from bytes: false on a second ':' inside a target.
    bool readMap(const char* data, size_t size);
    // Shows the topic's page in the browser; false when there is no document or no such topic.
    bool showHelp(const char* key);
    // Opens the PDF manual "<name>[_<language>].pdf" of the "documentation" folder beside the
    // program (the plain one when the language's is missing); false when neither exists.
    static bool openDocumentation(const char* name, const char* folder = nullptr);
    // The address showHelp would open for the key; empty when none.
    std::string resolve(const char* key) const;

    const std::string& getFolder() const { return folder_; }
    const std::vector<std::string>& getDocuments() const { return documents_; }
    const std::map<std::string, std::string>& getMap() const { return map_; }

private:
    std::string folder_; // ends with '/'
    std::map<std::string, std::string> map_;
    std::vector<std::string> documents_;
};

// A push button that shows its topic, or its window's when it has none; made by dialogs
// (UModalDialog::addHelpButton). Its topic also becomes its window's. Main thread.
class UHelpButton : public UTextButton {
    OX_CLASS(UHelpButton, UTextButton)
public:
    UHelpButton();
    // Title null: the translated "Help".
    UHelpButton(const URect& rect, int32_t commandId, const char* title, const char* topic);
    UHelpButton(const UHelpButton& other);
    ~UHelpButton() override;

    // Keeps the topic; a button already in a window gives it to the window (also an empty one).
    void setHelpTopic(const char* text);
    const char* getHelpTopic() const { return topic_.c_str(); }
    // A press asks the online help for the topic.
    void update(CmObject* sender, int32_t code) override;
    void attached(UView* parent) override;

private:
    std::string topic_;
};
