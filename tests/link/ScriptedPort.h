#pragma once
#include "link/Port.h"

#include <algorithm>
#include <deque>
#include <vector>

// A port that records every write and answers reads from queued packets; a read takes
// up to `count` bytes of the head packet and leaves the rest of it for the next read.
// An empty packet stands for silence: the read that meets it delivers nothing.
class TScriptedPort : public TPort {
public:
    std::vector<std::vector<uint8_t>> Writes;
    std::deque<std::vector<uint8_t>> Packets;
    bool FailWrites = false;
    bool Opened = true;

    void Queue(std::vector<uint8_t> packet) { Packets.push_back(std::move(packet)); }
    std::vector<uint8_t> AllWritten() const
    {
        std::vector<uint8_t> all;
        for (const auto& w : Writes)
            all.insert(all.end(), w.begin(), w.end());
        return all;
    }

    int Open() override { return 1; }
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t* buffer, uint32_t count) override
    {
        read_ = 0;
        if (Packets.empty())
            return false;
        auto& head = Packets.front();
        if (head.empty()) {
            Packets.pop_front();
            return false;
        }
        read_ = std::min<uint32_t>(count, static_cast<uint32_t>(head.size()));
        std::copy_n(head.begin(), read_, buffer);
        if (read_ < head.size())
            head.erase(head.begin(), head.begin() + read_);
        else
            Packets.pop_front();
        return read_ == count;
    }
    bool Write(const uint8_t* buffer, uint32_t count) override
    {
        if (FailWrites)
            return false;
        Writes.emplace_back(buffer, buffer + count);
        written_ = count;
        return true;
    }
    void Purge() override {}
    void Close() override { Opened = false; }
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return read_; }
    uint32_t BytesWritten() override { return written_; }
    int32_t GetUserValue() override { return 0; }
    void SetUserValue(int32_t) override {}
    bool IsOpen() override { return Opened; }

private:
    uint32_t read_ = 0;
    uint32_t written_ = 0;
};
