// tumblewick: the game. Without --headless it opens a window; with it, it runs a fixed number of
// frames on a fixed clock, deterministic for tests (see docs/command-line.md).
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/resources.h"
#include "engine/platform/system.h"
#include "engine/render/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns the command line into one run of the game and an exit status: 0 for a finished run or
// --help, 1 when a file, scene or screenshot fails, 2 for a bad command line. Parse fills an Args,
// and main applies the process-wide settings (log file, folders, headless flag, clock) before it
// constructs the Runtime that works under them. The scene is then loaded and ticked frame by
// frame. Trace rows are written inside that loop, while the screenshot and the dump show the state
// after the last frame.
constexpr const char* kUsage =
    "usage: tumblewick [--headless] [--scene NAME] [--frames N] [--dt SECONDS] [--seed N]\n"
    "                  [--input FILE] [--data-dir DIR] [--assets DIR] [--dump FILE]\n"
    "                  [--trace FILE --trace-objects PATH,...] [--screenshot FILE]\n"
    "                  [--log-file FILE] [--uncapped] [--clock LOCAL_SECONDS]\n";

// Local time the headless clock stands at: 2026-01-01 12:00:00.
constexpr long long kHeadlessClock = 1767268800;

struct Args {
  bool headless = false;
  std::string scene = "save_select";
  // Stays empty when not given, because the default depends on headless, which may come later on
  // the command line.
  std::optional<long long> frames;
  float dt = 1.0f / 60.0f;
  bool fixedDt = false;  // --dt given: every frame is dt long, in a window too
  bool uncapped = false;  // no frame cap or vsync; frame times logged at exit (measuring)
  unsigned seed = 0;
  // An empty string stands for an option that was not given, so passing an empty value has the
  // same effect as leaving the option out.
  std::string input, dataDir, assets, dump, trace, screenshot, logFile;
  std::vector<std::string> traceObjects;
  std::optional<long long> clock;  // --clock: where the headless local clock stands
};

// The 2 returned here travels through Parse's optional to main, which exits with it.
int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "tumblewick: " << why << "\n";
  std::cerr << kUsage;
  return 2;
}

// An empty result means carry on; a value is the status main must exit with at once, which is 0
// for --help. A repeated option overwrites its earlier value, except --trace-objects, which adds
// to the list.
std::optional<int> Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string f = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--scene --headless"
    // asks for a scene called "--headless". It fails only at the end of the arguments, leaving out
    // unchanged.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    try {
      if (f == "--headless") a.headless = true;
      else if (f == "--uncapped") a.uncapped = true;
      else if (f == "--help" || f == "-h") { std::cout << kUsage; return 0; }
      else if (f == "--scene") { if (!value(a.scene)) return Usage("--scene needs a name"); }
      else if (f == "--frames") {
        if (!value(v)) return Usage("--frames needs a number");
        a.frames = std::stoll(v);
        if (*a.frames < 0) return Usage("--frames must not be negative");
      } else if (f == "--dt") {
        if (!value(v)) return Usage("--dt needs seconds");
        a.dt = std::stof(v);
        a.fixedDt = true;
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too; 0
        // is refused and 1 accepted.
        if (!(a.dt > 0 && a.dt <= 1)) return Usage("--dt must be above 0 and at most 1");
      } else if (f == "--seed") {
        if (!value(v)) return Usage("--seed needs a number");
        a.seed = static_cast<unsigned>(std::stoul(v));
      } else if (f == "--input") { if (!value(a.input)) return Usage("--input needs a file"); }
      else if (f == "--data-dir") { if (!value(a.dataDir)) return Usage("--data-dir needs a folder"); }
      else if (f == "--assets") { if (!value(a.assets)) return Usage("--assets needs a folder"); }
      else if (f == "--dump") { if (!value(a.dump)) return Usage("--dump needs a file"); }
      else if (f == "--trace") { if (!value(a.trace)) return Usage("--trace needs a file"); }
      else if (f == "--screenshot") { if (!value(a.screenshot)) return Usage("--screenshot needs a file"); }
      else if (f == "--log-file") { if (!value(a.logFile)) return Usage("--log-file needs a file"); }
      else if (f == "--clock") {
        if (!value(v)) return Usage("--clock needs local seconds since 1970");
        a.clock = std::stoll(v);
      }
      else if (f == "--trace-objects") {
        if (!value(v)) return Usage("--trace-objects needs paths");
        std::stringstream ss(v);
        // Empty pieces are dropped: "a,,b" gives two paths, and "," gives none, which the check
        // after the loop treats as a missing list.
        for (std::string p; std::getline(ss, p, ',');)
          if (!p.empty()) a.traceObjects.push_back(p);
      } else {
        return Usage("unknown option " + f);
      }
    } catch (const std::exception&) {
      // The number conversions throw on text without a leading number and on overflow, so
      // "--frames abc" ends here with the usage text.
      return Usage("bad value for " + f);
    }
  }
  // Checked after the loop since the two options may come in either order.
  if (!a.trace.empty() && a.traceObjects.empty()) return Usage("--trace needs --trace-objects");
  return std::nullopt;
}

// Binary mode keeps line ends as they are in text. A failed open leaves the stream failed through
// the write, so the test at the end reports that too.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (auto rc = Parse(argc, argv, args)) return *rc;

  if (!args.logFile.empty() && !eng::log::SetFile(args.logFile)) {
    std::cerr << "tumblewick: cannot open log file " << args.logFile << "\n";
    return 1;
  }
  if (!args.dataDir.empty()) eng::DataFolder::Set(args.dataDir);
  if (!args.assets.empty()) eng::Assets::SetRoot(args.assets);
  eng::System::SetHeadless(args.headless);
  // --clock fakes the clock in a window as well; kHeadlessClock is used only by a headless run
  // without --clock.
  if (args.headless || args.clock) eng::Clock::SetFake(args.clock.value_or(kHeadlessClock));

  eng::RuntimeOptions options;
  options.headless = args.headless;
  options.seed = args.seed;
  eng::Runtime runtime(options);
  eng::Screen::SetUncapped(args.uncapped);

  // The whole script is parsed before the scene loads, so a bad one ends the run before its first
  // frame.
  if (!args.input.empty()) {
    std::ifstream in(args.input, std::ios::binary);
    if (!in) {
      eng::log::Error("cannot read input file {}", args.input);
      return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!runtime.inputScript().Parse(ss.str(), error)) {
      eng::log::Error("{}: {}", args.input, error);
      return 1;
    }
  }

  try {
    runtime.LoadSceneNow(args.scene);
  } catch (const eng::LoadError& e) {
    eng::log::Error("{}", e.what());
    return 1;
  }

  std::ofstream trace;
  if (!args.trace.empty()) {
    trace.open(args.trace, std::ios::binary);
    if (!trace) {
      eng::log::Error("cannot write trace file {}", args.trace);
      return 1;
    }
    trace << "frame,time,path,x,y,z\n";
  }

  // Headless runs stop after --frames (600 by default); a window runs until it is closed.
  const long long frames = args.frames.value_or(args.headless ? 600 : -1);
  auto last = std::chrono::steady_clock::now();
  std::vector<float> frameMs;  // wall time of each frame, --uncapped
  // Parse refuses a negative --frames, so the endless case comes only from the window default of
  // -1. With --frames 0 no frame runs, yet the screenshot and dump below are still attempted.
  for (long long f = 0; frames < 0 || f < frames; ++f) {
    const auto begin = std::chrono::steady_clock::now();
    float dt = args.dt;
    // A window follows the wall clock unless --dt fixes the step, so that a scripted run in a
    // window lands where the same headless run does.
    if (!args.headless && !args.fixedDt) {
      auto now = std::chrono::steady_clock::now();
      // The first frame has no earlier one to measure from and would get a step near zero, so it
      // takes the default of 1/60 s.
      dt = f == 0 ? args.dt : std::chrono::duration<float>(now - last).count();
      last = now;
    }
    runtime.Tick(dt);
    if (trace) {
      for (const std::string& p : args.traceObjects) {
        eng::Object* o = runtime.FindPath(p);
        // An object that is not found gets no row for this frame, so the number of rows can differ
        // from frame to frame.
        if (!o) continue;
        eng::Vec3 pos = o->transform().position();
        char row[512];
        std::snprintf(row, sizeof row, "%lld,%.6f,%s,%.6f,%.6f,%.6f\n", static_cast<long long>(runtime.frameCount() - 1),
                      eng::Time::time(), p.c_str(), pos.x, pos.y, pos.z);
        trace << row;
      }
    }
    // Recorded before the quit test so that the last frame counts too. The time covers the trace
    // rows as well as the tick.
    if (args.uncapped) frameMs.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count());
    if (runtime.quitRequested()) break;
  }
  if (!frameMs.empty()) {
    // Sorting a copy leaves frameMs in frame order. For an even count the median is the upper
    // middle value: with 4 frames, index 2, the third smallest.
    std::vector<float> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (float ms : frameMs) sum += ms;
    eng::log::Info("frames {}: median {:.2f} ms, mean {:.2f} ms, slowest {:.2f} ms", frameMs.size(),
                   sorted[sorted.size() / 2], sum / static_cast<double>(frameMs.size()), sorted.back());
  }

  // From here on a failure sets rc and does not return, so a failed screenshot does not prevent
  // the dump.
  int rc = 0;
  if (!args.screenshot.empty()) {
    bool done = false;
    for (eng::Module* s : runtime.modules())
      if (s->Screenshot(args.screenshot)) { done = true; break; }
    if (!done) {
      eng::log::Error("no renderer could write the screenshot {}", args.screenshot);
      rc = 1;
    }
  }
  if (!args.dump.empty() && !WriteText(args.dump, runtime.DumpText())) {
    eng::log::Error("cannot write dump file {}", args.dump);
    rc = 1;
  }
  return rc;
}
