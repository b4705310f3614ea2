#include "save_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lab {

namespace {

std::string reasonFor(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "Den Ordner gibt es nicht.";
    case ENOSPC:
    case EDQUOT:
        return "Auf dem Datenträger ist kein Platz mehr frei.";
    case EFBIG:
        return "Die Datei wird für diesen Datenträger zu groß.";
    case EACCES:
    case EPERM:
        return "In diesen Ordner darf nicht geschrieben werden.";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt.";
    case EISDIR:
        return "Unter diesem Namen gibt es schon einen Ordner.";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang.";
    default:
        return std::string("Fehler beim Schreiben (") + std::strerror(error) + ").";
    }
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<std::string> writeFileAtomically(const std::string& path,
                                               const std::string& content) {
    if (path.empty() || nameOf(path).empty()) return reasonFor(EISDIR);
    // A file size limit would otherwise end the program with SIGXFSZ instead of failing the
    // write with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);

    std::string temporary = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return reasonFor(errno);

    int error = 0;
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno != EINTR) error = errno;
        } else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    // mkstemp makes the file readable by its owner only; a saved table is an ordinary file.
    if (error == 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), 0666 & ~mask);
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return reasonFor(error);
    }
    return std::nullopt;
}

} // namespace lab
