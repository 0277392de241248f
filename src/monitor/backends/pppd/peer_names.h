#pragma once

// The peers of pppd: the option files of a peers folder that may be dialled by name.

#include <string>
#include <vector>

namespace nettal::pppd {

// A name that can only mean a file of the peers folder and never an option: made of ASCII
// letters, digits, ".", "_" and "-", not starting with "." or "-", at most 255 bytes. So
// nothing else (a path, an option, a blank, a shell character) ever reaches pppd's arguments.
bool IsUsablePeerName(const std::string& name);

// The usable peers of the folder (regular files, followed through symbolic links), sorted by
// name. error receives the reason when the folder cannot be read.
std::vector<std::string> ListPeers(const std::string& peersFolder, std::string& error);

// Whether the peer file is still the distribution's sample: Debian's "provider" ships with the
// placeholder "********" for the telephone number. Such a peer can only fail to dial, so it does
// not make pppd the back end of choice.
bool IsUnconfiguredSample(const std::string& peerFile);

// Whether name is a usable peer present in the folder.
bool HasPeer(const std::string& peersFolder, const std::string& name);

} // namespace nettal::pppd
