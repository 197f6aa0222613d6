/*
 * Walks the linked list of interfaces that getifaddrs returns and reports a local area network as
 * soon as one entry qualifies. Detection only obtains and frees that list; classification is a
 * separate function, so it also works on a list built by hand.
 */
#include "engine/net/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

namespace {

bool CarriesTraffic(const ifaddrs& entry) {
    const unsigned required = IFF_UP | IFF_RUNNING;
    if ((entry.ifa_flags & required) != required || (entry.ifa_flags & IFF_LOOPBACK) != 0) {
        return false;
    }
    // getifaddrs may leave the address null for an interface that has none, so this check must
    // come before the family is read.
    if (entry.ifa_addr == nullptr) {
        return false;
    }
    const auto family = entry.ifa_addr->sa_family;
    return family == AF_INET || family == AF_INET6;
}

}  // namespace

NetworkReachability ReachabilityFromInterfaces(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (CarriesTraffic(*entry)) {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability DetectNetworkReachability() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return NetworkReachability::NotReachable;
    }
    const NetworkReachability answer = ReachabilityFromInterfaces(interfaces);
    freeifaddrs(interfaces);
    return answer;
}

}  // namespace engine
