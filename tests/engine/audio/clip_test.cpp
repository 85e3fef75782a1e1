// Clips: the WAV reader, the synth and loading by name.
#include "engine/audio/audio.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

using namespace eng;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {

// Emits the low byte first, as RIFF files are little-endian, and drops anything above 16 bits:
// 0xFFFE becomes FE FF.
void Put16(std::string& s, unsigned v) { s += char(v & 0xff); s += char((v >> 8) & 0xff); }
void Put32(std::string& s, std::uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff); }

// The defaults describe a valid 8 kHz mono 16-bit PCM file with no samples, so a test names just
// the fields it wants different. Those designated initializers must follow the declaration order
// here, so moving a field breaks the callers that name it.
struct WavSpec {
  unsigned format = 1, channels = 1, rate = 8000, bits = 16;
  int blockAlign = -1;        // -1: the right one
  bool extensible = false;
  std::string data = {};      // raw sample bytes
  std::int64_t claimedData = -1;  // data chunk size written (-1: the real one)
  std::string before = {};    // extra chunks before "data"
  bool withFmt = true, withData = true;
};

// Builds the body first, since the RIFF size counts everything after itself, "WAVE" included. That
// outer size stays true even when claimedData makes the data chunk's own size false. No pad byte
// is added after odd-sized data.
std::string Wav(const WavSpec& w) {
  std::string body = "WAVE";
  if (w.withFmt) {
    std::string f;
    Put16(f, w.extensible ? 0xFFFE : w.format);
    Put16(f, w.channels);
    Put32(f, w.rate);
    // Bytes per second; the defaults give 8000 * 1 * 16 / 8 = 16000.
    Put32(f, w.rate * w.channels * w.bits / 8);
    Put16(f, w.blockAlign >= 0 ? unsigned(w.blockAlign) : w.channels * w.bits / 8);
    Put16(f, w.bits);
    // The extension is 22 bytes long: 2 of valid bits, 4 of channel mask, and a 16-byte subformat
    // whose first two bytes hold the real format code. With its length field it grows the format
    // chunk from 16 to 40 bytes.
    if (w.extensible) {
      Put16(f, 22);
      Put16(f, w.bits);
      Put32(f, 0);
      Put16(f, w.format);
      f += std::string(14, '\0');
    }
    body += "fmt ";
    Put32(body, std::uint32_t(f.size()));
    body += f;
  }
  body += w.before;
  if (w.withData) {
    body += "data";
    Put32(body, w.claimedData >= 0 ? std::uint32_t(w.claimedData) : std::uint32_t(w.data.size()));
    body += w.data;
  }
  std::string out = "RIFF";
  Put32(out, std::uint32_t(body.size()));
  return out + body;
}

std::optional<AudioClip> Parse(const std::string& bytes, std::string& error) {
  return ParseWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
}

// Masking keeps the two's complement pattern of negative samples: -32768 becomes 0x8000, written
// as 00 80.
std::string Int16s(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) Put16(s, unsigned(x) & 0xffff);
  return s;
}

}  // namespace

TEST(WavTest, ReadsTheEncodingsItSupports) {
  std::string e;
  {
    // Samples are scaled by 1/32768, so 16384 gives exactly 0.5 and -32768 exactly -1. The largest
    // positive value falls just short of 1, hence the tolerance on the last element.
    auto c = Parse(Wav({.data = Int16s({0, 16384, -32768, 32767})}), e);
    ASSERT_TRUE(c) << e;
    EXPECT_EQ(c->channels, 1);
    EXPECT_EQ(c->frames(), 4);
    EXPECT_FLOAT_EQ(c->length(), 4.0f / 8000);
    EXPECT_THAT(c->samples, testing::ElementsAre(0.0f, 0.5f, -1.0f, testing::FloatNear(1.0f, 1e-4)));
  }
  {
    // 8-bit WAV samples are unsigned around 128: 0xC0 is (192 - 128) / 128 = 0.5 and 0 is -1. The
    // explicit length of 3 matters, because the string would otherwise end before its zero byte.
    auto c = Parse(Wav({.bits = 8, .data = std::string("\x80\xC0\x00", 3)}), e);
    ASSERT_TRUE(c) << e;
    EXPECT_THAT(c->samples, testing::ElementsAre(0.0f, 0.5f, -1.0f));
  }
  {
    // 24-bit stereo: one frame, left +0.5, right -0.5.
    auto c = Parse(Wav({.channels = 2, .bits = 24, .data = std::string("\x00\x00\x40\x00\x00\xC0", 6)}), e);
    ASSERT_TRUE(c) << e;
    EXPECT_EQ(c->frames(), 1);
    // Little-endian 0x400000 over 0x800000 is 0.5. The right sample, 0xC00000, has its top bit set
    // and must be sign-extended to -0x400000 to give -0.5.
    EXPECT_THAT(c->samples, testing::ElementsAre(0.5f, -0.5f));
  }
  {
    float f[2] = {0.25f, -2.0f};  // out of range is clamped
    auto c = Parse(Wav({.format = 3, .bits = 32, .data = std::string(reinterpret_cast<char*>(f), 8)}), e);
    ASSERT_TRUE(c) << e;
    EXPECT_THAT(c->samples, testing::ElementsAre(0.25f, -1.0f));
  }
  {
    // The format field now says 0xFFFE, so the reader has to take PCM from the extension.
    auto c = Parse(Wav({.extensible = true, .data = Int16s({16384})}), e);
    ASSERT_TRUE(c) << e;
    EXPECT_THAT(c->samples, testing::ElementsAre(0.5f));
  }
  {
    // An odd-sized chunk before the data is padded to even; a data chunk claiming more than
    // the file holds keeps the whole frames that are there.
    std::string list = "LIST";
    // The size field says 3 although 4 bytes follow, since padding is not counted. A reader that
    // skipped only 3 bytes would look for the next chunk one byte early and miss "data".
    Put32(list, 3);
    list += std::string("abc\0", 4);
    // The data is 7 bytes: three 2-byte frames and one stray byte, which must not become a fourth
    // frame.
    auto c = Parse(Wav({.data = Int16s({1, 2, 3}) + "\x01", .claimedData = 1000, .before = list}), e);
    ASSERT_TRUE(c) << e;
    EXPECT_EQ(c->frames(), 3);
  }
}

TEST(WavTest, RefusesDamagedOrUnsupportedFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // 12 bytes of RIFF header, 8 of chunk header, then 6 of the 16 format bytes that the chunk still
  // claims to hold.
  std::string cutFmt = Wav({});
  cutFmt.resize(12 + 8 + 6);  // the format chunk ends early
  const std::vector<Case> cases = {
      {"empty", "", "not a RIFF/WAVE file"},
      {"other RIFF", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
      {"no format", Wav({.data = Int16s({1}), .withFmt = false}), "no format chunk"},
      {"no data", Wav({.withData = false}), "no data chunk"},
      {"format cut short", cutFmt, "the format chunk is cut short"},
      {"three channels", Wav({.channels = 3, .data = Int16s({1, 2, 3})}), "3 channels"},
      {"ADPCM", Wav({.format = 2, .bits = 4, .blockAlign = 1}), "unsupported encoding 2"},
      {"12 bits", Wav({.bits = 12, .blockAlign = 2}), "12 bits per sample unsupported"},
      {"bad block size", Wav({.blockAlign = 3, .data = Int16s({1})}), "block size"},
      {"zero rate", Wav({.rate = 0, .data = Int16s({1})}), "sample rate 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string e;
    EXPECT_FALSE(Parse(c.bytes, e));
    EXPECT_THAT(e, testing::HasSubstr(c.error));
  }
}

TEST(SynthTest, RendersLayersWithEnvelopesSweepsAndSeededNoise) {
  json d = json::parse(R"({"sampleRate": 8000, "layers": [
      {"wave": "sine", "frequency": 100, "to": 400, "length": 1, "envelope": {"attack": 0.1, "release": 0.2}},
      {"wave": "noise", "start": 1, "length": 0.5, "volume": 0.5}]})");
  AudioClip c = Synthesize(d, "s");
  EXPECT_EQ(c.sampleRate, 8000);
  EXPECT_EQ(c.channels, 1);
  // The tone fills the first second and the noise runs from 1 to 1.5 s: 1.5 * 8000 = 12000 frames.
  EXPECT_EQ(c.frames(), 12000);
  EXPECT_FLOAT_EQ(c.samples[0], 0.0f);  // the attack starts from silence
  // The sweep: more zero crossings in the last tenth of the tone than in the first.
  auto crossings = [&](int from, int to) {
    // Counts sign changes, which follow the pitch and do not depend on how far the envelope has
    // faded the tone.
    int n = 0;
    for (int i = from + 1; i < to; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    return n;
  };
  // Compares 0.8-0.9 s with 0.1-0.2 s. A linear sweep averages about 355 Hz against 145 Hz there,
  // or roughly 71 crossings against 29, so a factor of two leaves some room.
  EXPECT_GT(crossings(6400, 7200), 2 * crossings(800, 1600));
  EXPECT_NEAR(c.samples[7999], 0.0f, 0.01f);  // released to silence at the tone's end
  float peak = 0;
  // From frame 8000 on only the noise layer sounds, so its volume of 0.5 caps the peak; the lower
  // bound shows that noise was really rendered.
  for (int i = 8000; i < 12000; ++i) peak = std::max(peak, std::abs(c.samples[i]));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LE(peak, 0.5f);
  // The clip name differs here, so this also shows that the default seed does not come from the
  // name.
  EXPECT_EQ(Synthesize(d, "again").samples, c.samples);  // same seed, same noise
  d["seed"] = 9;
  EXPECT_NE(Synthesize(d, "other").samples, c.samples);
}

TEST(SynthTest, RefusesBrokenDescriptions) {
  // Each description breaks one rule, and the message must name it. For example, 5000 Hz exceeds
  // half of the 8000 Hz sample rate, and a 20 s layer starting at 20 s ends at 40 s, past the 30 s
  // limit.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"layers": []})", "non-empty \"layers\""},
      {R"({"layers": [{"wave": "organ", "length": 1}]})", "wave must be"},
      {R"({"layers": [{"wave": "sine"}]})", "needs a \"length\""},
      {R"({"sampleRate": 8000, "layers": [{"frequency": 5000, "length": 1}]})", "\"frequency\" must lie"},
      {R"({"layers": [{"length": 20, "start": 20}]})", "at most 30 s"},
      {R"({"layers": [{"length": 1, "envelope": {"hold": 1}}]})", "unknown key \"hold\""},
      {R"({"layers": [{"length": 1, "sweep": "cubic"}]})", "linear or exponential"},
  };
  for (auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    try {
      // Reaching the next line means no exception was thrown. An exception of another type is not
      // caught here and fails the test as well.
      Synthesize(json::parse(text), "x");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(error));
    }
  }
}

TEST(SynthTest, ADescriptionAskingForTooMuchRenderingIsRefusedBeforeRendering) {
  auto layers = [](int n, double length) {
    json d;
    d["layers"] = json::array();
    for (int i = 0; i < n; ++i) d["layers"].push_back({{"length", length}, {"frequency", 100 + i}});
    return d;
  };
  // Thousands of layers stalled a load for tens of seconds.
  const std::pair<json, const char*> refused[] = {
      {layers(5000, 30), "at most 64 layers"},
      {layers(65, 0.01), "at most 64 layers"},
      {layers(5, 30), "at most 120 s together"},
  };
  for (const auto& [d, error] : refused) {
    SCOPED_TRACE(error);
    try {
      Synthesize(d, "x");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(error));
    }
  }
  // Both limits are inclusive: 64 layers pass, and so do 4 * 30 = 120 s. The layers all start
  // together, so 64 of them at 1 s each still make a 1 s clip.
  EXPECT_EQ(Synthesize(layers(64, 1), "x").length(), 1.0f);
  EXPECT_GT(Synthesize(layers(4, 30), "x").samples.size(), 0u);
}

class ClipLoadTest : public RuntimeTest {};

TEST_F(ClipLoadTest, LoadsByNameWavFirstAndLogsWhatCannotBeRead) {
  // The same name exists as WAV and as JSON. The WAV has 2 frames and the description lasts a full
  // second, so the frame count below tells which one was loaded.
  assets.Write("sounds/beep.wav", Wav({.data = Int16s({1, 2})}));
  assets.Write("sounds/beep.json", R"({"layers": [{"length": 1}]})");
  assets.Write("sounds/ui/tone.json", R"({"sampleRate": 10000, "layers": [{"length": 0.5}]})");
  assets.Write("sounds/bad.wav", "RIFF....");
  assets.Write("sounds/bad2.json", R"({"layers": 3})");
  Start(true);
  auto beep = AudioClip::Load("beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->frames(), 2);
  // Compares the pointers, not the samples: a second load must hand back the same clip.
  EXPECT_EQ(AudioClip::Load("beep"), beep);  // loaded once
  auto tone = AudioClip::Load("ui/tone");
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->name, "ui/tone");
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("bad"));
  EXPECT_FALSE(AudioClip::Load("bad2"));
  EXPECT_FALSE(AudioClip::Load("nothing"));
  // A name that climbs out of the sounds folder yields no clip.
  EXPECT_FALSE(AudioClip::Load("../secrets"));
  EXPECT_TRUE(log.Contains("sounds/bad.wav: not a RIFF/WAVE file"));
  EXPECT_TRUE(log.Contains("sounds/bad2.json:"));
  EXPECT_TRUE(log.Contains("sound \"nothing\""));

  // In scenes a clip is its name; a missing one leaves the field empty.
  auto* o = rt->CreateFromData(json::parse(R"([{"components": [{"type": "AudioSource", "clip": "ui/tone"},
                                                {"type": "AudioSource", "clip": "nothing"}]}])"), "test")[0];
  auto sources = o->GetComponents<AudioSource>();
  // The scene field shares the clip loaded above instead of holding a second copy.
  EXPECT_EQ(sources[0]->clip, tone);
  EXPECT_EQ(sources[1]->clip, nullptr);
  // Playing without a clip must leave the source stopped rather than crash.
  sources[1]->Play();
  EXPECT_FALSE(sources[1]->isPlaying());
}
