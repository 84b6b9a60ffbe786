#pragma once
// Folders and files for the user alone: folders 0700, files 0600, whatever the
// umask. Every check looks at the path itself, never through a symbolic link, and
// changes modes through a descriptor opened without following one, so that a link
// planted in place of a folder or file is refused rather than followed.

#include <filesystem>
#include <string>
#include <system_error>

namespace sorrelby::PrivateFiles {

// The mode bits a private folder and a private file keep.
inline constexpr unsigned folderMode = 0700;
inline constexpr unsigned fileMode = 0600;

// Why a path is not fit to be private.
enum class Refusal {
  notAFolder = 1,     // a file, a link or anything else stands where a folder is wanted
  notAFile,           // a folder, a link, a pipe... where a regular file is wanted
  ownedByAnother,     // its owner is another user
  openToOthers,       // others may write to it (for a folder this process may not change)
};
const std::error_category& category();
std::error_code make_error_code(Refusal refusal);

// Creates `folder` (and missing parents, each 0700) or takes the one there: it must
// be a real folder owned by this user; its mode is then narrowed to 0700. A link in
// its place is refused and left as it is (the caller may still use what it points
// to, as a user who moved a folder elsewhere expects, but its mode is not ours), and
// so is a shared sticky folder such as /tmp.
std::error_code ensureFolder(const std::filesystem::path& folder);

// Checks a folder that is not ours to change ($XDG_RUNTIME_DIR): a real folder owned
// by this user that neither group nor others may write to.
std::error_code checkFolder(const std::filesystem::path& folder);

// Narrows an existing regular file's mode to 0600 (the user's own bits kept). A
// missing file is no error; a link or a file of another user is left alone and
// refused.
std::error_code tightenFile(const std::filesystem::path& file);

// Narrows every regular file directly in `folder` whose name starts with `prefix`
// (a book and its -wal and -shm files, set-aside files...). Returns the first error.
std::error_code tightenFiles(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace sorrelby::PrivateFiles

template <>
struct std::is_error_code_enum<sorrelby::PrivateFiles::Refusal> : std::true_type {};
