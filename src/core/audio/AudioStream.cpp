#include "AudioStream.h"

#include "AudioDevice.h"

#include <algorithm>
#include <chrono>
#include <thread>

AudioStream::AudioStream() : equalizer_(kRate), volume_(kRate) {}

std::unique_ptr<AudioStream> AudioStream::OpenFile(const QString& path)
{
    std::unique_ptr<AudioStream> stream(new AudioStream);
    if (!stream->feeder_.OpenFile(path) || !stream->Start()) return nullptr;
    return stream;
}

std::unique_ptr<AudioStream> AudioStream::OpenMemory(const QByteArray* image)
{
    std::unique_ptr<AudioStream> stream(new AudioStream);
    if (!stream->feeder_.OpenMemory(image) || !stream->Start()) return nullptr;
    return stream;
}

bool AudioStream::Start()
{
    length_ = feeder_.Length();
    stretch_ = std::make_unique<StretchStage>();
    block_.assign(size_t(kMaxBlock) * 2, 0.0f);
    // The first stretcher grows its buffers on the decode thread, so the load stays quick and
    // the audio thread never does.
    feeder_.Start([stage = stretch_.get()] { stage->WarmFirst(); });
    return true;
}

AudioStream::~AudioStream()
{
    if (device_ && device_->RendersOnItsOwn() && device_->Running()) {
        Stop();
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kGoingWaitMs);
        while (!quiet_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (device_) device_->Detach(this);
    // The decode thread may still be warming the first stretcher.
    feeder_.Stop();
}

bool AudioStream::AttachTo(AudioDevice* device)
{
    if (device_ == device) return device_ != nullptr;
    if (device_) device_->Detach(this);
    device_ = device && device->Attach(this) ? device : nullptr;
    return device_ != nullptr;
}

void AudioStream::DeviceClosed()
{
    device_ = nullptr;
    Stop();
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
    feeder_.Seek(seconds);
    consumedAny_.store(false);
}

double AudioStream::Position() const
{
    if (feeder_.AdoptedGeneration() != feeder_.SeekGeneration()) return feeder_.SeekTarget();
    return position_.load(std::memory_order_relaxed);
}

void AudioStream::SetPitch(float semitones)
{
    if (pitch_.exchange(semitones, std::memory_order_relaxed) != semitones)
        stretch_->Replace(semitones, rateFactor_.load(std::memory_order_relaxed));
}

void AudioStream::SetRateFactor(double factor)
{
    if (!(factor > 0)) factor = 1;
    if (rateFactor_.exchange(factor, std::memory_order_relaxed) != factor)
        stretch_->Replace(pitch_.load(std::memory_order_relaxed), factor);
}

void AudioStream::WaitReady()
{
    // What is heard fades out from the old place before a seek is taken up.
    if (heard_ && !gate_.Shut() && feeder_.Readable() >= size_t(DeclickGate::kFrames)) return;
    for (;;) {
        const uint32_t gen = feeder_.SeekGeneration();
        // Dropping the frames before a seek here lets the decode thread refill the ring.
        if (feeder_.Prepared() && AdoptSeek(gen) &&
            (feeder_.EndReached() || feeder_.Readable() >= DecodeFeeder::kReadyFrames))
            return;
        // Offline only: a short sleep leaves the core to the decode thread.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// ---- audio thread ----

bool AudioStream::AdoptSeek(uint32_t gen)
{
    if (gen == feeder_.AdoptedGeneration()) return true;
    if (!feeder_.Answered(gen)) return false;
    origin_ = feeder_.TakeAnswer();
    stretch_->Reset();
    equalizer_.Reset();
    lastPosition_ = origin_ > 0 ? origin_ : -1;
    position_.store(origin_, std::memory_order_relaxed);
    feeder_.Adopted(gen);
    return true;
}

double AudioStream::CurrentPosition() const
{
    const double frames = stretch_->TakenFrames() - stretch_->PendingFrames();
    const double position = origin_ + std::max(frames, 0.0) / kRate;
    return length_ > 0 ? std::min(position, std::max(length_, origin_)) : position;
}

int AudioStream::RenderInto(float* mix, int frames)
{
    // Until the decode thread has made the stretcher ready, the stream is silent.
    if (!feeder_.Prepared()) return 0;
    const bool playing = state_.load(std::memory_order_acquire) == kPlaying;
    const uint32_t gen = feeder_.SeekGeneration();
    // A pause, stop or seek while the title is heard: first the fade-out from where it is.
    const bool tail = heard_ && !gate_.Shut() && (!playing || gen != feeder_.AdoptedGeneration());
    // A new volume or band gain ramps only where it would jump in what is heard: not before the
    // first sound.
    const bool audible = heard_ && (playing || tail);
    volume_.TakeCommands(frames, audible);
    equalizer_.TakeChanges(frames, audible);
    stretch_->Apply(tempo_.load(std::memory_order_relaxed));
    heard_ = false;
    if (!tail) {
        if (!playing) {
            quiet_.store(true, std::memory_order_release);
            capture_.Silence();
            return 0;
        }
        // Silence until the decode thread has answered the seek.
        if (!AdoptSeek(gen)) {
            quiet_.store(true, std::memory_order_release);
            return 0;
        }
    }

    float* out = block_.data();
    const int wanted = tail ? std::min(frames, gate_.FramesToShut()) : frames;
    const bool sourceEnded = feeder_.EndReached();
    const int produced = stretch_->Produce(feeder_, sourceEnded, out, wanted);
    feeder_.WakeIfRoom();
    std::fill(out + size_t(produced) * 2, out + size_t(frames) * 2, 0.0f);
    if (produced > 0) consumedAny_.store(true, std::memory_order_relaxed);
    heard_ = produced > 0;
    if (const float gain = gain_.load(std::memory_order_relaxed); gain != 1.0f)
        for (int i = 0; i < produced * 2; ++i) out[i] *= gain;
    equalizer_.Process(out, produced);
    const bool slidOut = volume_.Apply(out, produced);
    gate_.Apply(out, produced, !tail);
    quiet_.store(!heard_ || gate_.Shut(), std::memory_order_release);
    for (int i = 0; i < frames * 2; ++i) mix[i] += out[i];
    capture_.Capture(out, frames);

    const double position = CurrentPosition();
    // The end of the old place in a fade-out before a seek is not the title's end.
    const bool ended = !tail && produced < frames && sourceEnded && feeder_.Readable() == 0;
    position_.store(ended ? std::max(position, lastPosition_) : position,
                    std::memory_order_relaxed);
    syncs_.Raise(lastPosition_, position, ended);
    lastPosition_ = position;
    if (ended || slidOut) {
        int wasPlaying = kPlaying;
        state_.compare_exchange_strong(wasPlaying, kStopped);
    }
    return produced;
}
