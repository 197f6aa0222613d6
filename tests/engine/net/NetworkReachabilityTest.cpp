/*
 * Tests how a list of network interfaces is classified, and how a forced reachability replaces the
 * detected one. The classification runs on hand-built ifaddrs lists, so its results do not depend
 * on the machine. The override test does query the real machine and only compares that answer with
 * a later one.
 */
#include "engine/net/NetworkReachability.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/net/Web.h"

namespace engine {
namespace {

struct InterfaceCase {
    // Becomes part of the test name, so it must be unique and use only letters, digits and
    // underscores.
    const char* label;
    unsigned flags;
    sa_family_t family;  // AF_UNSPEC: no address at all
    NetworkReachability expected;
};

class ReachabilityFromInterfacesTest : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(ReachabilityFromInterfacesTest, ClassifiesALoopbackPlusOneInterface) {
    const InterfaceCase& c = GetParam();
    sockaddr loopbackAddress{};
    loopbackAddress.sa_family = AF_INET;
    sockaddr address{};
    address.sa_family = c.family;

    // The empty initializer leaves the next pointer null, which ends the list here. Both entries
    // live on the stack, so the list must not be passed to freeifaddrs.
    ifaddrs candidate{};
    candidate.ifa_name = const_cast<char*>("eth0");
    candidate.ifa_flags = c.flags;
    // An interface may come without an address, so the classifier has to check the pointer before
    // it reads the family.
    candidate.ifa_addr = c.family == AF_UNSPEC ? nullptr : &address;

    ifaddrs loopback{};
    loopback.ifa_name = const_cast<char*>("lo");
    loopback.ifa_flags = IFF_UP | IFF_RUNNING | IFF_LOOPBACK;
    loopback.ifa_addr = &loopbackAddress;
    // Loopback comes first, so code that judged only the first entry would fail the reachable
    // cases.
    loopback.ifa_next = &candidate;

    EXPECT_EQ(ReachabilityFromInterfaces(&loopback), c.expected);
}

// The first two cases are up, running and have an IP address. Each of the others lacks one of the
// conditions: not up, not running, a link-layer address only, no address, or being a loopback
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReachabilityFromInterfacesTest,
    ::testing::Values(
        InterfaceCase{"ipv4_up", IFF_UP | IFF_RUNNING, AF_INET, NetworkReachability::ReachableViaLocalAreaNetwork},
        InterfaceCase{"ipv6_up", IFF_UP | IFF_RUNNING, AF_INET6, NetworkReachability::ReachableViaLocalAreaNetwork},
        InterfaceCase{"down", 0, AF_INET, NetworkReachability::NotReachable},
        InterfaceCase{"up_no_carrier", IFF_UP, AF_INET, NetworkReachability::NotReachable},
        InterfaceCase{"link_layer_only", IFF_UP | IFF_RUNNING, AF_PACKET, NetworkReachability::NotReachable},
        InterfaceCase{"no_address", IFF_UP | IFF_RUNNING, AF_UNSPEC, NetworkReachability::NotReachable},
        InterfaceCase{"second_loopback", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, AF_INET,
                      NetworkReachability::NotReachable}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReachabilityFromInterfaces, EmptyListIsNotReachable) {
    EXPECT_EQ(ReachabilityFromInterfaces(nullptr), NetworkReachability::NotReachable);
}

TEST(WebReachability, OverrideWinsUntilCleared) {
    // Read before any override and kept for the end, because the real answer differs between
    // machines.
    const NetworkReachability detected = DetectNetworkReachability();
    for (const auto forced : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                              NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Web::OverrideReachability(forced);
        EXPECT_EQ(Web::Reachability(), forced);
    }
    // The override is shared state, so it has to be cleared or it would reach later tests.
    Web::OverrideReachability(std::nullopt);
    EXPECT_EQ(Web::Reachability(), detected);
}

}  // namespace
}  // namespace engine
