#pragma once
// Whether the PC is on a network: an adapter that is up and has a gateway
// (Ethernet, Wi-Fi, a phone's hotspot). A query Windows refuses counts as on,
// so that nothing waits for a network forever on its word alone.
namespace brivan {

bool network_up();

}  // namespace brivan
