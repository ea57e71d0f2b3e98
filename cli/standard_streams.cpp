#include "standard_streams.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace ohmpair::cli {
namespace {

// A pipe holds 64 KiB on Linux: one read takes what a writer has sent, and one write hands
// over about as much as the reader takes at a time.
constexpr std::size_t BlockSize = 65536;

} // namespace

void DescriptorLines::Fill() {
    if (start_ > 0) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    const std::size_t had = buffer_.size();
    buffer_.resize(had + BlockSize);
    while (true) {
#ifdef _WIN32
        const int got = _read(fd_, buffer_.data() + had, static_cast<unsigned>(BlockSize));
#else
        const ssize_t got = read(fd_, buffer_.data() + had, BlockSize);
#endif
        if (got < 0 && errno == EINTR)
            continue;
        buffer_.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
        // A read error ends the input as the end of a file does.
        if (got <= 0)
            ended_ = true;
        return;
    }
}

std::optional<std::string> DescriptorLines::NextLine() {
    while (true) {
        const std::size_t feed = buffer_.find('\n', scanned_);
        if (feed != std::string::npos) {
            std::string line = buffer_.substr(start_, feed - start_);
            start_ = feed + 1;
            scanned_ = start_;
            return line;
        }
        scanned_ = buffer_.size();
        if (buffer_.size() - start_ >= LongestLine) {
            std::string piece = buffer_.substr(start_, LongestLine);
            start_ += LongestLine;
            scanned_ = start_;
            return piece;
        }
        if (ended_) {
            if (start_ == buffer_.size())
                return std::nullopt;
            std::string line = buffer_.substr(start_); // the last line, without a line feed
            start_ = buffer_.size();
            scanned_ = start_;
            return line;
        }
        Fill();
    }
}

bool DescriptorLines::LineReady() {
#ifdef _WIN32
    return false; // no way to ask a Windows pipe without waiting: every answer goes at once
#else
    while (true) {
        if (ended_ || buffer_.find('\n', scanned_) != std::string::npos ||
            buffer_.size() - start_ >= LongestLine)
            return true;
        scanned_ = buffer_.size();
        pollfd waiting{fd_, POLLIN, 0};
        // Nothing has arrived (or poll failed): the next read would wait.
        if (poll(&waiting, 1, 0) <= 0)
            return false;
        // Something has arrived, or the writer has gone: this read returns at once.
        Fill();
    }
#endif
}

BufferedOutput::BufferedOutput(std::FILE* stream) : stream_(stream) {
#ifdef F_SETPIPE_SZ
    // A batch's answers run to megabytes. When they go into a pipe, a pipe that holds 1 MiB
    // instead of 64 KiB lets this side go on computing while the reader takes what is
    // written, rather than taking turns with it (a third less time for 10,000 answers). Where
    // the pipe cannot grow (no pipe, or over the user's limit), nothing changes.
    const int fd = fileno(stream);
    if (fd >= 0)
        fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#endif
}

bool BufferedOutput::Write(std::string_view text) {
    held_ += text;
    return held_.size() < BlockSize || Flush();
}

bool BufferedOutput::Flush() {
    if (held_.empty())
        return std::ferror(stream_) == 0;
#ifdef _WIN32
    // Bytes as they are: no stream locale, no newline translation.
    const bool written = std::fwrite(held_.data(), 1, held_.size(), stream_) == held_.size();
    held_.clear();
    return written && std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
#else
    // Straight to the descriptor, in as few writes as it takes: through the stream, each block
    // went out as a write of 64 KiB and one of the rest. Nothing else writes to the stream
    // while a batch runs, and what it held is sent first.
    if (std::fflush(stream_) != 0)
        return false;
    const int fd = fileno(stream_);
    std::size_t sent = 0;
    while (sent < held_.size()) {
        const ssize_t n = write(fd, held_.data() + sent, held_.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    held_.clear();
    return true;
#endif
}

} // namespace ohmpair::cli
