// The path guard: it stands between the whole process and the C library's
// calls that open or change a file by its path (open, openat, creat, fopen,
// opendir; rename, unlink, rmdir, mkdir, link, symlink, truncate, chmod and
// their at-forms, in every spelling). While it is armed, a path that resolves
// outside its roots (the mapped drive roots and the resource directory) ends
// the process with a report line starting "==PATH GUARD==" and an abort, so
// a fuzzer or the soak sees it as a crash.
//
// A call that acts on a name itself (rename, unlink, rmdir, mkdir, the new
// name of link and symlink, an exclusive create, O_NOFOLLOW) is judged by the
// real path of its folder and the name; every other call by the real path it
// leads to, through every symbolic link.
//
// The fuzz targets arm it around the calls they fuzz; the soak's build of the
// program (pixwright_guarded) arms it for the program's whole life.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// The roots a path may reach; empty entries and folders that do not exist
// are left out.
void SetGuardRoots(const std::vector<std::string>& roots);
void ArmOpenGuard(bool on);

}  // namespace fuzz
