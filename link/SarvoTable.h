#pragma once
#include <cstdint>
#include <vector>

// One memory area of a device and its contents: the argument of block reads and
// writes, an entry of a radio device's table list and an area of the event-log reader.
class TSarvoTable {
public:
    TSarvoTable() = default;
    // The buffer is zero-filled.
    TSarvoTable(int32_t tableId, int32_t start, int32_t size);

    int32_t TableId() const { return tableId_; }
    int32_t Start() const { return start_; }
    int32_t Size() const { return static_cast<int32_t>(data_.size()); }
    void SetTableId(int32_t id) { tableId_ = id; }
    void SetStart(int32_t start) { start_ = start; }
    // Resizes the buffer; new bytes are zero.
    void Resize(int32_t size);

    // Checked element access: throws std::out_of_range("class TSarvoTable: index out of range")
    // when index is negative or not below Size().
    uint8_t& operator[](int32_t index);
    const uint8_t& operator[](int32_t index) const;

    uint8_t* Data() { return data_.data(); }
    const uint8_t* Data() const { return data_.data(); }
    std::vector<uint8_t>& Bytes() { return data_; }
    const std::vector<uint8_t>& Bytes() const { return data_; }

    static constexpr const char* kIndexErrorText = "class TSarvoTable: index out of range";

private:
    int32_t tableId_ = 0;
    int32_t start_ = 0;
    std::vector<uint8_t> data_;
};
