// AHostBusses: the engine's busses as the host lists them: one row per group slot in use, with its
// name, state, input kind and stereo flag. The audio deck keeps the rows in step with its group
// channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One for the process (getInstance); main thread.
class AHostBusses {
public:
    struct Row {
        std::string name;
        int32_t state = 0;
        int32_t inputKind = 0; // 0 plain, 1 instrument, 2 ReWire
        int32_t kind = 2;      // 2 group bus
        bool stereo = false;
    };

    static AHostBusses& getInstance();

    // Builds the bus list afresh from the engine (the rows stay).
    void rebuild() { ++rebuilds_; }
    void addRow(const char* name, int32_t kind);
    bool removeLastRow();
    int32_t countRows() const { return int32_t(rows_.size()); }
    // Null past the end.
    Row* getRow(int32_t index);
    // Every bus, then every row.
    void releaseAll();
    // The state flag: set while the port set must be applied again.
    bool getStateFlag() const { return stateFlag_; }
    void setStateFlag(bool on) { stateFlag_ = on; }
    // Applies the port set again without reopening the driver's ports.
    void refreshPorts() { ++refreshes_; }
    int32_t countRebuilds() const { return rebuilds_; }
    int32_t countRefreshes() const { return refreshes_; }

private:
    std::vector<Row> rows_;
    bool stateFlag_ = false;
    int32_t rebuilds_ = 0;
    int32_t refreshes_ = 0;
};
