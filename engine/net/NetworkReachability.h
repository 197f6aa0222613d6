#pragma once

struct ifaddrs;

namespace engine {

// How the device can reach the internet.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// Desktop answer: a local area network when any non-loopback interface is up, running and has an
// IPv4 or IPv6 address; otherwise not reachable. Desktops have no carrier data network.
NetworkReachability ReachabilityFromInterfaces(const ifaddrs* interfaces);

// Asks the OS for its interface list and classifies it as above.
NetworkReachability DetectNetworkReachability();

}  // namespace engine
