/*
 * Reads a file into memory up to a size limit, and replaces a file through a temporary one beside
 * it, so that the old content stays in place until the new one is complete. Failures are raised as
 * a GameError that carries the name to show.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <unistd.h>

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
  // A longer file is cut at limit without an error: with a limit of 100000 the reads ask for 65536
  // and then 34464 bytes.
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof buf, limit - bytes.size());
    in.read(buf, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(in.gcount());
    bytes.insert(bytes.end(), buf, buf + got);
    if (got < want) break;
  }
  // A short read ends the loop at the end of the file and on an error alike; bad() picks out the
  // error.
  if (in.bad()) throw GameError("Cannot read file " + shownName);
  return bytes;
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const std::string& shownName) {
  const std::string tmp = path.string() + ".tmp";
  auto fail = [&](const char* what) {
    // Taken before unlink, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    ::unlink(tmp.c_str());
    throw GameError(std::string("Cannot ") + what + " file " + shownName + ": " + reason);
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("create");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so done moves on only by what it took.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  // The data has to be on disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  if (::fsync(fd) != 0) {
    ::close(fd);
    fail("write");
  }
  if (::close(fd) != 0) fail("write");
  if (::rename(tmp.c_str(), path.c_str()) != 0) fail("replace");
}

}  // namespace kelvaro
