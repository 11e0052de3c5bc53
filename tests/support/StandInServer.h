#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport
{
// A game server stand-in on the loopback interface: it accepts connections on an ephemeral port
// of 127.0.0.1, reads the client's frames (header 6, options, sender, receiver, big-endian
// length, payload; bit 0 of the options: 4 bytes then a zlib stream), records each one, and
// answers from a script keyed by the command name ("e") of the frame's JSON text. Tests also
// drive it directly: raw bytes, frames, stopping to read, closing, resetting. Controls act on the
// newest connection. Thread-safe; the destructor ends and joins its threads.
class StandInServer
{
public:
    struct Options
    {
        // 0 for an ephemeral port.
        uint16_t Port = 0;
        // Receive buffer of accepted sockets; 0 keeps the system's.
        int32_t ReceiveBufferSize = 0;
    };

    struct Frame
    {
        // Which accepted connection sent it, from 0.
        int32_t Connection = 0;
        uint8_t Header = 0;
        uint8_t Options = 0;
        uint8_t Sender = 0;
        uint8_t Receiver = 0;
        int32_t Size = 0;
        // The frame as it came over the wire.
        std::vector<uint8_t> Raw;
        // The payload, inflated when the frame was compressed.
        std::vector<uint8_t> Payload;
        bool InflateFailed = false;
        // The "e" of the payload, or empty.
        std::string Command;

        std::string Text() const { return std::string(Payload.begin(), Payload.end()); }
    };

    // One step of a scripted answer.
    struct Action
    {
        enum class Kind
        {
            Send,
            Delay,
            Drop,
            Reset,
        };
        Kind Type = Kind::Send;
        std::string Text;
        bool Compressed = false;
        uint8_t PluginId = 1;
        int32_t Milliseconds = 0;

        static Action Reply(std::string text, bool compressed = false, uint8_t pluginId = 1);
        static Action Wait(int32_t milliseconds);
        // Closes the connection (end of stream).
        static Action Drop();
        // Aborts the connection (reset).
        static Action Abort();
    };

    StandInServer();
    explicit StandInServer(Options options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    static constexpr const char* Host = "127.0.0.1";
    uint16_t Port() const { return _port; }

    // What to do when a frame with this command arrives; replaces an earlier script for it.
    void On(const std::string& command, std::vector<Action> actions);

    std::vector<Frame> Frames() const;
    std::size_t FrameCount() const;
    int32_t ConnectionCount() const;
    // Frames that could not be read (bad header or size); the connection was dropped.
    int32_t BadFrames() const;
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForConnections(int32_t count, std::chrono::milliseconds timeout) const;
    // Waits until the client has closed the newest connection (end of stream or reset).
    bool WaitForClientClosed(std::chrono::milliseconds timeout) const;

    // Controls on the newest connection; false when there is none or it is closed.
    bool SendRaw(const std::vector<uint8_t>& bytes);
    bool SendFrame(const std::string& text, bool compressed = false, uint8_t pluginId = 1);
    void StopReading();
    void ResumeReading();
    // End of stream to the client.
    void Close();
    // Reset (SO_LINGER 0): unread data is thrown away and the client sees a connection reset.
    void Reset();

    // The frame bytes the server sends: options 0 or 1, the plugin id as sender and receiver; a
    // compressed payload is its inflated length (4 bytes, big-endian) then a zlib stream.
    static std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& payload, bool compressed,
                                            uint8_t pluginId = 1);

private:
    struct Connection
    {
        int32_t index = 0;
        int fd = -1;
        std::mutex writeMutex;
        bool reading = true;
        bool closed = false;
        bool resetRequested = false;
        bool clientClosed = false;
        std::thread thread;
    };

    void AcceptLoop();
    void ReadLoop(std::shared_ptr<Connection> connection);
    // Parses whole frames from the front of the buffer; false on a bad frame.
    bool TakeFrames(Connection& connection, std::vector<uint8_t>& buffer);
    void RunScript(Connection& connection, const std::string& command);
    bool Write(Connection& connection, const std::vector<uint8_t>& bytes);
    std::shared_ptr<Connection> Newest() const;
    // Waits up to the time unless the server stops; false when it stopped.
    bool Pause(std::chrono::milliseconds time);

    Options _options;
    int _listenFd = -1;
    uint16_t _port = 0;
    std::thread _acceptThread;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _stopping = false;
    std::vector<std::shared_ptr<Connection>> _connections;
    std::vector<Frame> _frames;
    int32_t _badFrames = 0;
    std::map<std::string, std::vector<Action>> _script;
};
}  // namespace TestSupport
