/*
 * Reads a file into memory piece by piece up to a limit, and replaces a file in one step so that
 * its name leads to the old content or the new, not a mixture. The writer must flush and close its
 * temporary file before the rename. Errors are thrown under the name meant for display, not the
 * full path.
 */
#include "files/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/errors.h"

namespace kelvaro {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path,
                                        const std::string& shownName, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GameError("Cannot open file " + shownName);
  std::vector<std::uint8_t> bytes;
  char buf[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof buf, limit - bytes.size());
    in.read(buf, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(in.gcount());
    bytes.insert(bytes.end(), buf, buf + got);
    // A short read means the end of the file or an error; the bad() test after the loop tells them
    // apart.
    if (got < want) break;
  }
  if (in.bad()) throw GameError("Cannot read file " + shownName);
  return bytes;
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const std::string& shownName) {
  // A temporary name of our own beside the file: never a name someone could
  // have planted a link at, and two writers never share it.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Shared by all calls, so threads of one process get different numbers; the process id keeps
    // separate processes apart.
    static std::atomic<unsigned> counter{0};
    tmp = path.string() + ".tmp" + std::to_string(::getpid()) + "-" +
          std::to_string(counter.fetch_add(1));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name already taken is worth another try with the next number.
    if (fd < 0 && errno != EEXIST) break;
  }
  auto fail = [&](const char* what, bool created) {
    // The reason is taken before unlink, which may change errno.
    const std::string reason = std::strerror(errno);
    if (created) ::unlink(tmp.c_str());
    throw GameError(std::string("Cannot ") + what + " file " + shownName + ": " + reason);
  };
  if (fd < 0) fail("create", false);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // The signal came before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      // close may change errno, so the write's own error is kept and put back for fail to report.
      const int e = errno;
      ::close(fd);
      errno = e;
      fail("write", true);
    }
    // write may take only part of the bytes; the next round goes on after them.
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    fail("write", true);
  }
  if (::close(fd) != 0) fail("write", true);
  if (::rename(tmp.c_str(), path.c_str()) != 0) fail("replace", true);
  // The rename itself is only on disk once the folder is.
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace kelvaro
