// The audio engine against the raw libraries in the same run: one deck's full chain rendered
// offline against FFmpeg decoding plus SoundTouch alone; the mix callback with four streams;
// loading a title until its first audio is ready; a title on the null device in real time.
#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"
#include "core/player/TSinglePlayer.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"

#include <benchmark/benchmark.h>
#include <soundtouch/SoundTouch.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

// A function-local static, so the temporary folder is made on first use and lives until the
// program ends; every benchmark in the run shares the one set of files made in it.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 30 s of music-like sound (three tones and noise) as MP3, made once.
QString TestFile(const char* name, double seconds)
{
    return MakeMusicFile(Folder().path(), QString::fromLatin1(name), seconds);
}

// The bare FFmpeg decoder of a file's audio stream, as the baselines open it.
struct RawDecoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    int index = -1;
    explicit RawDecoder(const QString& path)
    {
        avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        const AVCodec* codec = nullptr;
        // Besides returning the stream index, av_find_best_stream fills codec with the decoder for
        // that stream, which the next three calls use.
        index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, format->streams[index]->codecpar);
        avcodec_open2(context, codec, nullptr);
    }
    // Frees the codec context first and then closes the input, the reverse of the order in which
    // they were opened.
    ~RawDecoder()
    {
        avcodec_free_context(&context);
        avformat_close_input(&format);
    }
};

// FFmpeg decode to float stereo, then SoundTouch at tempo +5 %: the floor our chain is held to.
int64_t RawDecodeAndStretch(const QString& path)
{
    RawDecoder raw(path);
    AVFormatContext* format = raw.format;
    AVCodecContext* context = raw.context;
    const int index = raw.index;
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // The resampler turns whatever layout, sample format and rate the decoder delivers into
    // interleaved float stereo at 44.1 kHz, the format SoundTouch is set up for below.
    swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, 44100, &context->ch_layout,
                        context->sample_fmt, context->sample_rate, 0, nullptr);
    swr_init(swr);
    soundtouch::SoundTouch stretch;
    stretch.setSampleRate(44100);
    stretch.setChannels(2);
    // setTempoChange takes percent: +5 plays 5 % faster, so the 30 s input comes out as about 30 /
    // 1.05 ≈ 28.6 s, roughly 1.26 million frames at 44.1 kHz.
    stretch.setTempoChange(5);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // 8192 frames of two interleaved floats each; swr_convert and receiveSamples are both capped
    // at 8192 frames, so neither call writes past these buffers.
    std::vector<float> pcm(8192 * 2), out(8192 * 2);
    int64_t produced = 0;
    // drain takes every frame the decoder has ready, converts it, pushes it into SoundTouch and
    // pulls out all stretched frames available so far, adding their count to produced.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            auto* dst = reinterpret_cast<uint8_t*>(pcm.data());
            const int n =
                swr_convert(swr, &dst, 8192, const_cast<const uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            stretch.putSamples(pcm.data(), uint(n));
            while (uint got = stretch.receiveSamples(out.data(), 8192)) produced += got;
        }
    };
    // Packets of other streams are only released; drain runs after every packet so decoded frames
    // do not pile up inside the decoder.
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        drain();
    }
    // A null packet puts the decoder into draining mode so the frames it still buffers come out in
    // the following drain.
    avcodec_send_packet(context, nullptr);
    drain();
    // flush makes SoundTouch release the samples still held in its processing window, so the tail
    // of the file is counted too.
    stretch.flush();
    while (uint got = stretch.receiveSamples(out.data(), 8192)) produced += got;
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    // The count of stretched stereo frames is returned so DoNotOptimize has a result to hold and
    // the work cannot be optimised away.
    return produced;
}

void RawFfmpegSoundTouch(benchmark::State& state)
{
    const QString path = TestFile("music.mp3", 30);
    for (auto _ : state) benchmark::DoNotOptimize(RawDecodeAndStretch(path));
}
// Real time is the reported figure; MeasureProcessCPUTime counts CPU time of all threads in the
// process, not only the benchmark thread, which the ratio reporter compares as well.
BENCHMARK(RawFfmpegSoundTouch)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void DeckChainOffline(benchmark::State& state)
{
    const QString path = TestFile("music.mp3", 30);
    AudioEngine engine(AudioEngine::Mode::Offline);
    engine.Init(-1);
    OfflineDevice& device = *engine.Offline(-1);
    // Each round opens the file anew, so opening and decoder setup are timed, as they are in
    // RawDecodeAndStretch.
    for (auto _ : state) {
        auto stream = AudioStream::OpenFile(path);
        stream->AttachTo(&device);
        // Same +5 tempo as the baseline; volume and three equaliser gains are work the baseline
        // does not do.
        stream->SetTempo(5);
        stream->SetVolume(0.8f);
        stream->Equalizer().SetGain(0, 3);
        stream->Equalizer().SetGain(4, -2);
        stream->Equalizer().SetGain(7, 4);
        // Each RenderFrames call asks for 44100 frames; the loop repeats until the stream no
        // longer reports itself active.
        stream->Play(true);
        while (stream->IsActive()) device.RenderFrames(44100);
    }
}
BENCHMARK(DeckChainOffline)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// CPU time used by the calling thread alone, in seconds; unlike steady_clock it does not advance
// while the thread is preempted.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The mix of two decks (tempo and equaliser), jingle and monitor, one 512-frame buffer at a
// time; the decoders are let catch up outside the timed part.
void MixFourStreams512(benchmark::State& state)
{
    const QString path = TestFile("music.mp3", 30);
    AudioEngine engine(AudioEngine::Mode::Offline);
    engine.Init(-1);
    OfflineDevice& device = *engine.Offline(-1);
    std::vector<std::unique_ptr<AudioStream>> streams;
    for (int i = 0; i < 4; ++i) {
        streams.push_back(AudioStream::OpenFile(path));
        streams.back()->AttachTo(&device);
        // Only the first two streams, the decks, get tempo and the 10-band gain pattern band % 3,
        // that is 0, 1, 2, 0, 1, 2, 0, 1, 2, 0.
        if (i < 2) {
            streams.back()->SetTempo(5);
            for (int band = 0; band < 10; ++band)
                streams.back()->Equalizer().SetGain(band, float(band % 3));
        }
        streams.back()->Play(true);
    }
    std::vector<float> out(512 * 2);
    std::vector<double> shares;
    std::vector<double> cpuShares;
    // Length of one 512-frame buffer at 44.1 kHz, about 11.6 ms; a share is mix time divided by
    // this, so 0.25 means the mix took a quarter of the buffer's playing time.
    const double period = 512.0 / 44100.0;
    for (auto _ : state) {
        // 3000 buffers of 512 frames are about 34.8 s at 44.1 kHz, longer than the 30 s file, so a
        // stream that has stopped is started again here, and WaitReady lets each decoder catch up,
        // all outside the timed part.
        state.PauseTiming();
        for (auto& s : streams) {
            if (!s->IsActive()) s->Play(true);
            s->WaitReady();
        }
        state.ResumeTiming();
        // Each buffer is timed on its own around Mix alone, so the percentiles below see single
        // buffers rather than the benchmark's average.
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        device.Mix(out.data(), 512);
        const double c1 = ThreadCpuSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        shares.push_back(std::chrono::duration<double>(t1 - t0).count() / period);
        cpuShares.push_back((c1 - c0) / period);
    }
    // Wall time includes being preempted on a busy machine; thread CPU time is the mix's own work.
    const auto percentile = [](std::vector<double>& v, size_t permille) {
        // Sorts in place and picks the element at permille/1000 of the size, clamped to the last
        // index: with 3000 samples the median is element 1500 and p99 element 2970; multiplying by
        // 100 gives percent.
        std::sort(v.begin(), v.end());
        return 100 * v[std::min(v.size() - 1, v.size() * permille / 1000)];
    };
    state.counters["median_share_pct"] = percentile(shares, 500);
    state.counters["p99_share_pct"] = percentile(shares, 990);
    state.counters["cpu_median_pct"] = percentile(cpuShares, 500);
    state.counters["cpu_p99_pct"] = percentile(cpuShares, 990);
}
// A fixed 3000 iterations gives every percentile the same number of samples.
BENCHMARK(MixFourStreams512)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void RawOpenFirstFrame(benchmark::State& state)
{
    const QString path = TestFile("music.mp3", 30);
    for (auto _ : state) {
        // RawDecoder is built and destroyed inside the loop, so opening, probing and closing the
        // file are all timed.
        RawDecoder raw(path);
        AVFormatContext* format = raw.format;
        AVCodecContext* context = raw.context;
        const int index = raw.index;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // Reads until a packet of the audio stream yields the first decoded frame; packets of
        // other streams are only released.
        while (av_read_frame(format, packet) >= 0) {
            const bool ours = packet->stream_index == index;
            if (ours) avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            if (ours && avcodec_receive_frame(context, frame) == 0) break;
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
}
BENCHMARK(RawOpenFirstFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// SetTitle on a player (stream, equaliser, audio information) until the ring holds audio.
void LoadTitleFirstAudio(benchmark::State& state)
{
    const QString path = TestFile("music.mp3", 30);
    ManualClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::Offline, &clock);
    engine.Init(-1);
    TSinglePlayer player({engine, clock, system}, -1);
    player.OnTitleLoaded = [](TSinglePlayer&, TPlayerTitle*) {};
    TPlayerTitle title;
    title.FileName = path;
    for (auto _ : state) {
        // Each round sets the same title again and then spins, yielding the CPU, until the
        // channel's stream reports audio ready; that wait is part of the measured time.
        player.SetTitle(&title);
        while (!player.Channel->Stream->AudioReady()) std::this_thread::yield();
    }
}
BENCHMARK(LoadTitleFirstAudio)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A 2 s title on the null device: wall time over title time (1.0 = real time).
void NullDeviceRealTime(benchmark::State& state)
{
    const QString path = TestFile("two.mp3", 2);
    SteadyClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::Null);
    engine.Init(-1);
    TSinglePlayer player({engine, clock, system}, -1);
    TPlayerTitle title;
    title.FileName = path;
    // ended latches: once a kStopped code arrives it stays true until it is reset below.
    bool ended = false;
    int positions = 0;
    player.OnStateChange = [&](TSinglePlayer&, int code) {
        ended = ended || code == TSinglePlayer::kStopped;
    };
    player.OnPosition = [&](TSinglePlayer&, TPlayerChannel&, double, double) { ++positions; };
    for (auto _ : state) {
        player.SetTitle(&title);
        // Reset after SetTitle, so a stop reported while the title is being set cannot end the
        // wait before Play has even started.
        ended = false;
        const auto t0 = std::chrono::steady_clock::now();
        player.Play();
        while (!ended) {
            // Sleeping kPollMs between polls means the end of the title can be noticed up to one
            // poll period late, which adds to the measured wall time.
            std::this_thread::sleep_for(std::chrono::milliseconds(TSinglePlayer::kPollMs));
            player.Poll();
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // For example, 2.1 s of wall time for a 2.0 s title gives 1.05, 5 % slower than real time;
        // with Iterations(1) the counters hold that single run.
        state.counters["wall_over_title"] = wall / title.Length;
        // positions counts every OnPosition callback since the player was set up, not per round.
        state.counters["position_reports"] = positions;
    }
}
BENCHMARK(NullDeviceRealTime)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Prints the ratios of our runs against the raw ones after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Stores each run's adjusted times under its name cut at the first '/', so
    // "DeckChainOffline/process_time/real_time" is kept as "DeckChainOffline"; the table itself is
    // then printed by the base class.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name().substr(0, run.benchmark_name().find('/'));
            times_[name] = run.GetAdjustedRealTime();
            cpu_[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        // The ratios follow the finished table; each pair shares a time unit (milliseconds for the
        // deck chain, microseconds for loading), so the adjusted times divide directly.
        ConsoleReporter::Finalize();
        Ratio("DeckChainOffline", "RawFfmpegSoundTouch",
              "full deck chain vs FFmpeg+SoundTouch (goal <= 1.3)");
        Ratio("LoadTitleFirstAudio", "RawOpenFirstFrame",
              "load until first audio vs raw open+first frame");
    }

private:
    void Ratio(const std::string& ours, const std::string& raw, const char* what)
    {
        // A pair is skipped when either of its benchmarks did not run, for instance when a filter
        // left it out.
        if (!times_.count(ours) || !times_.count(raw)) return;
        std::printf("ratio %-52s wall %.2f  cpu %.2f\n", what, times_[ours] / times_[raw],
                    cpu_[ours] / cpu_[raw]);
    }
    // Last adjusted wall and CPU time per trimmed name; a later run with the same name overwrites
    // an earlier one.
    std::map<std::string, double> times_;
    std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the custom reporter replaces the default console output, so the ratio lines appear
    // after the table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
