#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Bit-wise reflected CRC-16 without final XOR. With the defaults it is CRC-16/ARC;
// with initial value 0xFFFF it is CRC-16/MODBUS. Sent on the wire low byte first.
class TCrc16 {
public:
    static constexpr uint16_t kArcInit = 0x0000;
    static constexpr uint16_t kModbusInit = 0xFFFF;
    static constexpr uint16_t kPolynomial = 0xA001;

    explicit TCrc16(uint16_t initial = kArcInit, uint16_t polynomial = kPolynomial)
        : initial_(initial), polynomial_(polynomial)
    {
    }

    uint16_t Compute(const uint8_t* data, size_t length) const { return Continue(initial_, data, length); }
    uint16_t Compute(const std::vector<uint8_t>& data) const { return Compute(data.data(), data.size()); }
    // Continues a running value over another range.
    uint16_t Continue(uint16_t running, const uint8_t* data, size_t length) const;

    uint16_t Initial() const { return initial_; }
    uint16_t Polynomial() const { return polynomial_; }

    static uint16_t Arc(const uint8_t* data, size_t length) { return TCrc16(kArcInit).Compute(data, length); }
    static uint16_t Modbus(const uint8_t* data, size_t length) { return TCrc16(kModbusInit).Compute(data, length); }

private:
    uint16_t initial_;
    uint16_t polynomial_;
};

// Little-endian helpers shared by frame builders and parsers.
inline void AppendLe16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void AppendLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
