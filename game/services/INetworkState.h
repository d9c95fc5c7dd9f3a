#pragma once
// Whether the machine can reach a network at all, for buttons that need one (rewarded ads).
// Answers what the machine knows locally; no request goes out.
namespace roomhop {

class INetworkState {
public:
    virtual ~INetworkState() = default;
    virtual bool IsConnected() const = 0;
};

}  // namespace roomhop
