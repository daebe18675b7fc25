#include "AudioStream.h"

#include "AudioDevice.h"

#include "Stretcher.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>

namespace {
constexpr size_t kRingFrames = 1 << 17;  // about three seconds
constexpr int kDecodeChunk = 4096;
constexpr int kStretchChunk = 1024;
constexpr size_t kReadyFrames = 16384;
constexpr size_t kInputHistoryFrames = 8192;
}  // namespace

AudioStream::AudioStream() : ring_(kRingFrames), equalizer_(kRate) {}

std::unique_ptr<AudioStream> AudioStream::OpenFile(const QString& path)
{
    std::unique_ptr<AudioStream> stream(new AudioStream);
    if (!stream->decoder_.OpenFile(path) || !stream->Start()) return nullptr;
    return stream;
}

std::unique_ptr<AudioStream> AudioStream::OpenMemory(const QByteArray* image)
{
    std::unique_ptr<AudioStream> stream(new AudioStream);
    if (!stream->decoder_.OpenMemory(image) || !stream->Start()) return nullptr;
    return stream;
}

bool AudioStream::Start()
{
    length_ = decoder_.LengthSeconds();
    sourceRate_ = decoder_.SourceRate();
    stretch_ = new Stretcher(0, 0, sourceRate_);
    inputHistory_.assign(kInputHistoryFrames * 2, 0.0f);
    scratch_.assign(size_t(kStretchChunk) * 2, 0.0f);
    block_.assign(size_t(kMaxBlock) * 2, 0.0f);
    decodeThread_ = std::thread([this] { DecodeLoop(); });
    return true;
}

AudioStream::~AudioStream()
{
    if (device_) device_->Detach(this);
    {
        std::lock_guard lock(wakeLock_);
        quit_.store(true);
    }
    wake_.notify_one();
    if (decodeThread_.joinable()) decodeThread_.join();
    delete stretch_;
    delete pendingStretch_.exchange(nullptr);
    FreeRetiredStretchers();
}

void AudioStream::AttachTo(AudioDevice* device)
{
    if (device_ == device) return;
    if (device_) device_->Detach(this);
    device_ = device;
    if (device_) device_->Attach(this);
}

// ---- decode thread ----

void AudioStream::DecodeLoop()
{
    // Grow the first stretcher's buffers here, so the audio thread never does.
    stretch_->Warm(2 * kStretchChunk);
    stretchReady_.store(true, std::memory_order_release);
    std::vector<float> buffer(size_t(kDecodeChunk) * 2);
    uint32_t gen = 0;
    bool atEnd = false;
    while (!quit_.load(std::memory_order_relaxed)) {
        const uint32_t wanted = seekGen_.load(std::memory_order_acquire);
        if (wanted != gen) {
            const double target = seekTarget_.load(std::memory_order_relaxed);
            decoder_.Seek(target);
            atEnd = false;
            gen = wanted;
            ackPosition_.store(target, std::memory_order_relaxed);
            ackWriteIndex_.store(ring_.WriteIndex(), std::memory_order_relaxed);
            decodeGen_.store(gen, std::memory_order_release);
        }
        if (atEnd || ring_.WritableFrames() < size_t(kDecodeChunk)) {
            // The audio thread frees space without waking us; the UI thread wakes us for a seek
            // or the end.
            std::unique_lock lock(wakeLock_);
            wake_.wait_for(lock, std::chrono::milliseconds(1), [&] {
                return quit_.load() || seekGen_.load(std::memory_order_acquire) != gen;
            });
            continue;
        }
        const int n = decoder_.Read(buffer.data(), kDecodeChunk);
        ring_.Write(buffer.data(), size_t(n));
        if (n < kDecodeChunk) {
            atEnd = true;
            eofGen_.store(gen, std::memory_order_release);
        }
    }
}

bool AudioStream::AudioReady() const
{
    const uint32_t gen = seekGen_.load(std::memory_order_acquire);
    if (decodeGen_.load(std::memory_order_acquire) != gen ||
        !stretchReady_.load(std::memory_order_acquire))
        return false;
    // Frames written before the decode thread answered the seek will be dropped.
    const uint64_t from =
        consumedGen_.load(std::memory_order_acquire) == gen
            ? ring_.ReadIndex()
            : std::max(ring_.ReadIndex(), ackWriteIndex_.load(std::memory_order_relaxed));
    return ring_.WriteIndex() > from || eofGen_.load(std::memory_order_acquire) == gen;
}

void AudioStream::WaitReady()
{
    for (;;) {
        const uint32_t gen = seekGen_.load(std::memory_order_acquire);
        // Dropping the frames before a seek here lets the decode thread refill the ring.
        if (stretchReady_.load(std::memory_order_acquire) && AdoptSeek(gen) &&
            (eofGen_.load(std::memory_order_acquire) == gen ||
             ring_.ReadableFrames() >= kReadyFrames))
            return;
        // Offline only: a short sleep leaves the core to the decode thread.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// ---- UI thread ----

void AudioStream::Play(bool restart)
{
    if (restart && (consumedAny_.load() || Position() != 0)) SetPosition(0);
    state_.store(kPlaying, std::memory_order_release);
}

void AudioStream::Pause()
{
    int playing = kPlaying;
    state_.compare_exchange_strong(playing, kPaused);
}

void AudioStream::Stop()
{
    state_.store(kStopped, std::memory_order_release);
}

void AudioStream::SetPosition(double seconds)
{
    // A title of unknown length takes any position; the decoder stops at its end.
    seconds = length_ > 0 ? std::clamp(seconds, 0.0, length_) : std::max(seconds, 0.0);
    seekTarget_.store(seconds, std::memory_order_relaxed);
    {
        std::lock_guard lock(wakeLock_);
        seekGen_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_one();
    consumedAny_.store(false);
}

double AudioStream::Position() const
{
    const uint32_t gen = seekGen_.load(std::memory_order_acquire);
    if (consumedGen_.load(std::memory_order_acquire) != gen)
        return seekTarget_.load(std::memory_order_relaxed);
    return position_.load(std::memory_order_relaxed);
}

void AudioStream::SetVolume(float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    volumeTarget_.store(volume, std::memory_order_relaxed);
    volumeNow_.store(volume, std::memory_order_relaxed);
    volumeSeq_.store(++commandSeq_, std::memory_order_release);
}

void AudioStream::SlideToSilence(int ms)
{
    slideMs_.store(std::max(ms, 0), std::memory_order_relaxed);
    slideSeq_.store(++commandSeq_, std::memory_order_release);
}

void AudioStream::SetPitch(float semitones)
{
    if (pitch_.exchange(semitones, std::memory_order_relaxed) != semitones) ReplaceStretcher();
}

void AudioStream::SetRate(float hz)
{
    if (rate_.exchange(hz, std::memory_order_relaxed) != hz) ReplaceStretcher();
}

void AudioStream::ReplaceStretcher()
{
    FreeRetiredStretchers();
    auto* next = new Stretcher(pitch_.load(std::memory_order_relaxed),
                               rate_.load(std::memory_order_relaxed), sourceRate_);
    // Large enough for the refill on adoption and a flush at the slowest tempo.
    next->Warm(int(kInputHistoryFrames));
    delete pendingStretch_.exchange(next, std::memory_order_acq_rel);
}

void AudioStream::FreeRetiredStretchers()
{
    while (auto retired = retiredStretch_.Pop()) delete *retired;
}

uint32_t AudioStream::SetSync(double position, int user)
{
    for (int i = 0; i < kSyncSlots; ++i) {
        SyncSlot& slot = syncs_[i];
        if (slot.position.load() != -2) continue;
        const uint32_t generation = slot.generation.fetch_add(1) + 1;
        slot.user.store(user);
        slot.position.store(position);
        return (generation << 4) | uint32_t(i + 1);
    }
    return 0;
}

void AudioStream::RemoveSync(uint32_t handle)
{
    const int i = int(handle & 0xF) - 1;
    if (i < 0 || i >= kSyncSlots) return;
    SyncSlot& slot = syncs_[i];
    if ((slot.generation.load() & 0x0FFFFFFF) == (handle >> 4)) slot.position.store(-2);
}

std::array<float, AudioStream::kFftValues> AudioStream::Fft() const
{
    constexpr int n = 1024;
    static std::mutex planLock;  // FFTW planning is not thread-safe; UI thread callers only
    std::array<float, kFftValues> out{};
    float* in = fftwf_alloc_real(n);
    fftwf_complex* spectrum = fftwf_alloc_complex(n / 2 + 1);
    fftwf_plan plan;
    {
        std::lock_guard lock(planLock);
        plan = fftwf_plan_dft_r2c_1d(n, in, spectrum, FFTW_ESTIMATE);
    }
    const uint32_t at = historyAt_.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        const float window =
            0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * float(i) / (n - 1));
        in[i] = history_[(at + uint32_t(i)) % n].load(std::memory_order_relaxed) * window;
    }
    fftwf_execute(plan);
    // Bin k is k x 44100 / 1024 Hz; a full-scale sine reads about 1.
    for (int k = 0; k < kFftValues; ++k)
        out[size_t(k)] = std::hypot(spectrum[k][0], spectrum[k][1]) * (4.0f / n);
    {
        std::lock_guard lock(planLock);
        fftwf_destroy_plan(plan);
    }
    fftwf_free(spectrum);
    fftwf_free(in);
    return out;
}

// ---- audio thread ----

void AudioStream::ApplyCommands()
{
    const uint64_t volumeSeq = volumeSeq_.load(std::memory_order_acquire);
    const uint64_t slideSeq = slideSeq_.load(std::memory_order_acquire);
    const bool newVolume = volumeSeq != appliedVolumeSeq_;
    const bool newSlide = slideSeq != appliedSlideSeq_;
    if (newVolume && (!newSlide || volumeSeq < slideSeq)) {
        volume_ = volumeTarget_.load(std::memory_order_relaxed);
        sliding_ = false;
    }
    if (newSlide && (!newVolume || slideSeq > volumeSeq)) {
        const int ms = slideMs_.load(std::memory_order_relaxed);
        sliding_ = true;
        slideStep_ = ms > 0 ? volume_ / (ms * 0.001 * kRate) : volume_;
    }
    appliedVolumeSeq_ = volumeSeq;
    appliedSlideSeq_ = slideSeq;

    AdoptPendingStretcher();
    const float tempo = tempo_.load(std::memory_order_relaxed);
    if (tempo != stretch_->Tempo()) {
        stretch_->SetTempo(tempo);
        stretchRatio_ = stretch_->SourcePerOutput();
    }
}

void AudioStream::AdoptPendingStretcher()
{
    if (!pendingStretch_.load(std::memory_order_acquire)) return;
    Stretcher* old = stretch_;
    if (!retiredStretch_.Push(old)) return;  // the UI thread frees the retired ones first
    Stretcher* next = pendingStretch_.exchange(nullptr, std::memory_order_acq_rel);
    next->SetTempo(old->Tempo());
    if (stretchActive_) {
        // Give the new stretcher what the old one held, so playback goes on where it was.
        const size_t held =
            std::min(size_t(std::max(0.0, old->PendingSourceFrames())), inputHistoryFill_);
        size_t from = (inputHistoryAt_ + kInputHistoryFrames - held) % kInputHistoryFrames;
        for (size_t left = held; left > 0;) {
            const size_t n = std::min(left, kInputHistoryFrames - from);
            next->Put(inputHistory_.data() + from * 2, int(n));
            from = (from + n) % kInputHistoryFrames;
            left -= n;
        }
    }
    stretch_ = next;
    stretchFlushed_ = false;
    stretchRatio_ = next->SourcePerOutput();
}

int AudioStream::Produce(float* out, int frames)
{
    const bool neutral = stretch_->Neutral();
    const bool atEnd =
        eofGen_.load(std::memory_order_acquire) == consumedGen_.load(std::memory_order_relaxed);
    if (!neutral && !stretchActive_) {
        stretch_->Clear();
        inputHistoryFill_ = 0;
        stretchActive_ = true;
        stretchFlushed_ = false;
    }
    int produced = 0;
    while (produced < frames) {
        if (stretchActive_) {
            produced += stretch_->Receive(out + size_t(produced) * 2, frames - produced);
            if (produced == frames) break;
            if (neutral) {
                // Back to the plain path once the stretcher is drained.
                stretch_->Clear();
                stretchActive_ = false;
                continue;
            }
            const size_t n = ring_.Read(scratch_.data(), size_t(kStretchChunk));
            if (n == 0) {
                if (!atEnd || stretchFlushed_) break;
                stretch_->Flush();
                stretchFlushed_ = true;
                continue;
            }
            stretch_->Put(scratch_.data(), int(n));
            RememberInput(scratch_.data(), n);
            fed_ += double(n);
        } else {
            const size_t n = ring_.Read(out + size_t(produced) * 2, size_t(frames - produced));
            if (n == 0) break;
            fed_ += double(n);
            produced += int(n);
        }
    }
    return produced;
}

void AudioStream::RememberInput(const float* frames, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        inputHistory_[inputHistoryAt_ * 2] = frames[i * 2];
        inputHistory_[inputHistoryAt_ * 2 + 1] = frames[i * 2 + 1];
        inputHistoryAt_ = (inputHistoryAt_ + 1) % kInputHistoryFrames;
    }
    inputHistoryFill_ = std::min(inputHistoryFill_ + count, kInputHistoryFrames);
}

double AudioStream::CurrentPosition()
{
    double frames = fed_;
    if (stretchActive_) frames -= stretch_->PendingSourceFrames();
    const double position = origin_ + std::max(frames, 0.0) / kRate;
    return length_ > 0 ? std::min(position, std::max(length_, origin_)) : position;
}

void AudioStream::Capture(const float* out, int frames)
{
    float left = 0, right = 0;
    uint32_t at = historyAt_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        left = std::max(left, std::abs(out[i * 2]));
        right = std::max(right, std::abs(out[i * 2 + 1]));
        history_[at % 1024].store(0.5f * (out[i * 2] + out[i * 2 + 1]), std::memory_order_relaxed);
        at = (at + 1) % 1024;
    }
    historyAt_.store(at, std::memory_order_release);
    const auto scale = [](float peak) {
        return uint32_t(std::lround(std::min(peak, 1.0f) * 32768));
    };
    level_.store(scale(left) | (scale(right) << 16), std::memory_order_relaxed);
}

void AudioStream::RaiseSyncs(double from, double to, bool ended)
{
    for (SyncSlot& slot : syncs_) {
        const double at = slot.position.load(std::memory_order_acquire);
        if (at == -2) continue;
        const bool hit = at == kEndOfStream ? ended : (from < at && at <= to);
        if (hit) events_.Push({slot.user.load(std::memory_order_relaxed), to});
    }
}

bool AudioStream::AdoptSeek(uint32_t gen)
{
    if (gen == consumedGen_.load(std::memory_order_relaxed)) return true;
    if (decodeGen_.load(std::memory_order_acquire) != gen) return false;
    ring_.DiscardUpTo(ackWriteIndex_.load(std::memory_order_relaxed));
    stretch_->Clear();
    inputHistoryFill_ = 0;
    stretchFlushed_ = false;
    equalizer_.Reset();
    origin_ = ackPosition_.load(std::memory_order_relaxed);
    fed_ = 0;
    lastPosition_ = origin_ > 0 ? origin_ : -1;
    position_.store(origin_, std::memory_order_relaxed);
    consumedGen_.store(gen, std::memory_order_release);
    return true;
}

void AudioStream::RenderInto(float* mix, int frames)
{
    // Until the decode thread has made the stretcher ready, the stream is silent.
    if (!stretchReady_.load(std::memory_order_acquire)) return;
    ApplyCommands();
    if (state_.load(std::memory_order_acquire) != kPlaying) {
        level_.store(0, std::memory_order_relaxed);
        return;
    }
    const uint32_t gen = seekGen_.load(std::memory_order_acquire);
    // Silence until the decode thread has answered the seek.
    if (!AdoptSeek(gen)) return;

    float* out = block_.data();
    const int produced = Produce(out, frames);
    std::fill(out + size_t(produced) * 2, out + size_t(frames) * 2, 0.0f);
    if (produced > 0) consumedAny_.store(true, std::memory_order_relaxed);
    equalizer_.Process(out, produced);

    bool slidOut = false;
    for (int i = 0; i < produced; ++i) {
        if (sliding_) {
            volume_ = float(std::max(0.0, volume_ - slideStep_));
            if (volume_ <= 0) slidOut = true;
        }
        out[i * 2] *= volume_;
        out[i * 2 + 1] *= volume_;
    }
    volumeNow_.store(volume_, std::memory_order_relaxed);
    for (int i = 0; i < frames * 2; ++i) mix[i] += out[i];
    Capture(out, frames);

    const double position = CurrentPosition();
    const bool atEnd = eofGen_.load(std::memory_order_acquire) == gen;
    const bool ended = produced < frames && atEnd && ring_.ReadableFrames() == 0;
    position_.store(ended ? std::max(position, lastPosition_) : position,
                    std::memory_order_relaxed);
    RaiseSyncs(lastPosition_, position, ended);
    lastPosition_ = position;
    if (ended || slidOut) {
        sliding_ = false;
        int playing = kPlaying;
        state_.compare_exchange_strong(playing, kStopped);
    }
}
