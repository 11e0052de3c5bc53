#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "net/HSMessage.h"
#include "platform/engine/ManualClock.h"
#include "platform/io/IByteStream.h"
#include "platform/io/Zlib.h"
#include "support/LogCapture.h"

namespace
{
using HSServer::HSMessage;
using HSServer::HSMessageState;
using Bytes = std::vector<uint8_t>;

// Bytes that have "arrived": Feed adds to what the reader may take.
class ArrivingBytes final : public IO::IByteStream
{
public:
    void Feed(const Bytes& bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }
    int32_t Available() override { return static_cast<int32_t>(_bytes.size() - _offset); }
    int32_t Read(uint8_t* buffer, int32_t count) override
    {
        const auto take = std::min<std::size_t>(static_cast<std::size_t>(count), _bytes.size() - _offset);
        std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_offset), take, buffer);
        _offset += take;
        return static_cast<int32_t>(take);
    }

private:
    Bytes _bytes;
    std::size_t _offset = 0;
};

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Frame(uint8_t options, uint8_t plugin, const Bytes& payload)
{
    const auto size = static_cast<uint32_t>(payload.size());
    Bytes frame = {6,
                   options,
                   plugin,
                   plugin,
                   static_cast<uint8_t>(size >> 24),
                   static_cast<uint8_t>(size >> 16),
                   static_cast<uint8_t>(size >> 8),
                   static_cast<uint8_t>(size)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Four bytes the reader skips, then the zlib stream.
Bytes CompressedPayload(const Bytes& inflated)
{
    Bytes payload = {0xDE, 0xAD, 0xBE, 0xEF};
    const Bytes stream = IO::Zlib::Deflate(inflated.data(), inflated.size());
    payload.insert(payload.end(), stream.begin(), stream.end());
    return payload;
}

// Steps the reader as the connection does: until it fails or completes.
void Pump(HSMessage& message, IO::IByteStream& stream)
{
    while (message.Read(stream) && message.State != HSMessageState::Done)
    {
    }
}

class HSMessageTest : public testing::Test
{
protected:
    Engine::ManualClock clock;
    ArrivingBytes stream;
    TestSupport::LogCapture log;
};

TEST_F(HSMessageTest, ReadsAFrameThatArrivesOneByteAtATime)
{
    HSMessage message(clock);
    const Bytes frame = Frame(0, 6, Text("[{\"e\":\"a.b\"}]"));
    for (uint8_t byte : frame)
    {
        EXPECT_NE(message.State, HSMessageState::Done);
        stream.Feed({byte});
        Pump(message, stream);
    }
    ASSERT_EQ(message.State, HSMessageState::Done);
    EXPECT_FALSE(message.IsError);
    EXPECT_EQ(message.Sender(), 6);
    EXPECT_EQ(message.Receiver(), 6);
    EXPECT_EQ(message.Size(), 13);
    EXPECT_EQ(message.Data, Text("[{\"e\":\"a.b\"}]"));
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(HSMessageTest, StopsAtTheEndOfItsFrame)
{
    HSMessage message(clock);
    Bytes two = Frame(0, 1, Text("[]"));
    const Bytes second = Frame(0, 1, Text("{}"));
    two.insert(two.end(), second.begin(), second.end());
    stream.Feed(two);
    Pump(message, stream);
    ASSERT_EQ(message.State, HSMessageState::Done);
    EXPECT_EQ(message.Data, Text("[]"));
    EXPECT_EQ(stream.Available(), 10);
}

TEST_F(HSMessageTest, InflatesACompressedPayloadAfterItsFourByteField)
{
    HSMessage message(clock);
    stream.Feed(Frame(1, 1, CompressedPayload(Text("[]"))));
    Pump(message, stream);
    ASSERT_EQ(message.State, HSMessageState::Done);
    EXPECT_TRUE(message.IsDataCompressed());
    EXPECT_FALSE(message.IsError);
    EXPECT_EQ(message.Data, Text("[]"));
}

TEST_F(HSMessageTest, ACompressedPayloadOfFourBytesOrFewerIsFlaggedButCompletes)
{
    HSMessage message(clock);
    stream.Feed(Frame(1, 1, {1, 2, 3, 4}));
    Pump(message, stream);
    EXPECT_EQ(message.State, HSMessageState::Done);
    EXPECT_TRUE(message.IsError);
    EXPECT_EQ(message.Data, (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "HSMessage.UncompressData: data size in smaller than compressed header: 4"));
}

struct BadFrameCase
{
    const char* name;
    Bytes bytes;
    const char* logged;
};

class HSMessageBadFrameTest : public HSMessageTest, public testing::WithParamInterface<BadFrameCase>
{
};

TEST_P(HSMessageBadFrameTest, IsAnErrorAndLogged)
{
    HSMessage message(clock);
    stream.Feed(GetParam().bytes);
    Pump(message, stream);
    EXPECT_TRUE(message.IsError);
    EXPECT_NE(message.State, HSMessageState::Done);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, GetParam().logged)) << GetParam().logged;
    // Nothing of the announced size was allocated.
    EXPECT_TRUE(message.Data.empty());
}

INSTANTIATE_TEST_SUITE_P(
    HSFrames, HSMessageBadFrameTest,
    testing::Values(
        BadFrameCase{"Header7", {7, 0, 1, 1, 0, 0, 0, 2, '[', ']'}, "HSMessage.Read: bad header 7"},
        BadFrameCase{"SizeZero", {6, 0, 1, 1, 0, 0, 0, 0}, "HSMessage.Read: bad message size 0"},
        BadFrameCase{
            "SizeMinusOne", {6, 0, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF}, "HSMessage.Read: bad message size -1"},
        BadFrameCase{"SizeOverLimit",
                     {6, 0, 1, 1, 0x00, 0x10, 0x00, 0x01},
                     "HSMessage.Read: bad message size 1048577"},
        BadFrameCase{
            "SizeHuge", {6, 0, 1, 1, 0x7F, 0xFF, 0xFF, 0xFF}, "HSMessage.Read: bad message size 2147483647"}),
    [](const testing::TestParamInfo<BadFrameCase>& info) { return std::string(info.param.name); });

TEST_F(HSMessageTest, TheLargestAllowedSizeIsRead)
{
    HSMessage message(clock);
    stream.Feed({6, 0, 1, 1, 0x00, 0x10, 0x00, 0x00});
    Pump(message, stream);
    EXPECT_FALSE(message.IsError);
    EXPECT_EQ(message.State, HSMessageState::Data);
    EXPECT_EQ(message.Size(), 1048576);
}

TEST_F(HSMessageTest, ATruncatedStreamFailsToInflate)
{
    HSMessage message(clock);
    Bytes payload = CompressedPayload(Text(std::string(1000, 'x') + "[]"));
    payload.erase(payload.end() - 6, payload.end());
    stream.Feed(Frame(1, 1, payload));
    EXPECT_THROW(Pump(message, stream), IO::ZlibException);
}

TEST_F(HSMessageTest, ACorruptStreamFailsToInflate)
{
    HSMessage message(clock);
    stream.Feed(Frame(1, 1, {0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}));
    EXPECT_THROW(Pump(message, stream), IO::ZlibException);
}

TEST_F(HSMessageTest, InflatingPastTheBoundFails)
{
    // 4 MiB of zeros squeeze into a few kilobytes.
    HSMessage message(clock, 1024 * 1024);
    stream.Feed(Frame(1, 1, CompressedPayload(Bytes(4 * 1024 * 1024, 0))));
    EXPECT_THROW(Pump(message, stream), IO::ZlibException);
}

TEST_F(HSMessageTest, InflatingUpToTheBoundSucceeds)
{
    HSMessage message(clock, 1024 * 1024);
    stream.Feed(Frame(1, 1, CompressedPayload(Bytes(1024 * 1024, 'a'))));
    Pump(message, stream);
    ASSERT_EQ(message.State, HSMessageState::Done);
    EXPECT_EQ(message.Data.size(), 1024u * 1024u);
}

TEST_F(HSMessageTest, AFrameWithoutProgressForMoreThanFifteenSecondsIsAnError)
{
    HSMessage message(clock);
    stream.Feed({6, 0, 1, 1, 0, 0});
    Pump(message, stream);
    ASSERT_EQ(message.State, HSMessageState::Size);

    clock.Advance(15);
    Pump(message, stream);
    EXPECT_FALSE(message.IsError) << "exactly fifteen seconds is still in time";

    clock.Advance(0.01);
    Pump(message, stream);
    EXPECT_TRUE(message.IsError);
}

TEST_F(HSMessageTest, EveryPieceRestartsTheStallClock)
{
    HSMessage message(clock);
    const Bytes frame = Frame(0, 1, Text("[{\"e\":\"a.b\",\"v\":1}]"));
    for (std::size_t i = 0; i < frame.size(); i += 2)
    {
        stream.Feed(Bytes(frame.begin() + static_cast<std::ptrdiff_t>(i),
                          frame.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, frame.size()))));
        Pump(message, stream);
        ASSERT_FALSE(message.IsError) << "after piece at " << i;
        clock.Advance(10);
        Pump(message, stream);
        ASSERT_FALSE(message.IsError) << "waiting after piece at " << i;
    }
    EXPECT_EQ(message.State, HSMessageState::Done);
    EXPECT_EQ(message.Data, Text("[{\"e\":\"a.b\",\"v\":1}]"));
}
}  // namespace
