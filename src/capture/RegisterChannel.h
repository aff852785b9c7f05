#pragma once

#include <QtGlobal>

#include <array>

// The camera's register channel: its vendor extension unit, whose control
// selector 19 takes a register address and selector 20 the register's data,
// 4 bytes little-endian each. Implemented by the UVC extension unit of a real
// camera and by the simulated camera's register bank.
class RegisterChannel
{
public:
    using Payload = std::array<quint8, 4>;

    static constexpr quint8 kAddressSelector = 19;
    static constexpr quint8 kDataSelector = 20;

    virtual ~RegisterChannel() = default;
    // One SET request; false when the request failed.
    virtual bool set(quint8 selector, const Payload &data) = 0;
    // One GET request into data (left as it is when the request fails).
    virtual bool get(quint8 selector, Payload &data) = 0;
};
